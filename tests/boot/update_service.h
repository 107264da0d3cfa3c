#pragma once
// The game's update services on loopback, for tests: the client API (POST
// /api/catalogue, port 7784, HTTP or HTTPS) and the CDN (GET /objects/<id>,
// HTTPS), each on an address of its own in 127.0.0.0/8, with a fresh test
// certificate for both. Faults can be set per request kind.

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/boot/publication.h"
#include "tests/net/loopback_server.h"
#include "tests/net/test_certificate.h"
#include "tools/emulated_link.h"

namespace boot_test {

enum class Kind { CdnInfo, Catalogue, Manifest, CodeFile };

enum class Fault {
  None,
  Refused,       // nothing listens
  Timeout,       // the answer waits until the fault is lifted
  ResetMidBody,  // half the body, then a TCP reset
  Status404,
  Status500,
  Truncated,      // half the declared body, then an orderly close
  WrongObjectId,  // bytes that are not the object the id names
  NotJson,        // CDN information that is not JSON
  DuplicateKey,   // a published table names a key twice (a publication, not an answer)
  Held,           // no fault: the answer waits until the hold gate opens
};

const char* KindName(Kind kind);
const char* FaultName(Fault fault);

// One listening server that can be stopped and started again on its address.
class Endpoint {
 public:
  Endpoint(std::string address, int port, bool https, const net_test::TestCertificate& cert);
  ~Endpoint();

  // reset_on_close: connections end with a TCP reset instead of a FIN.
  void Start(const std::function<void(httplib::Server&)>& routes, bool reset_on_close = false);
  void Stop();
  bool Running() const { return thread_.joinable(); }

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }
  // The host as a build configuration names it: address, or address:port.
  std::string Host(bool with_port) const;

 private:
  std::string address_;
  int port_;
  bool https_;
  const net_test::TestCertificate& cert_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

class UpdateService {
 public:
  // api_https: the client API speaks HTTPS (the abroad and China environments).
  explicit UpdateService(bool api_https = false);
  ~UpdateService();

  void Publish(Publication publication);
  const Publication& Published() const;
  // The CDN-information answer; by default {"rcode":0,"id":"<cdn version>","catalogue":<id>},
  // with "statement":<id> when the publication names one.
  void SetCdnInfoAnswer(std::string json);
  void UseDefaultCdnInfoAnswer();
  static constexpr const char* kCdnVersion = "cdn-2024.7";

  // A slower link before both endpoints (for every answer, also an error's);
  // set before they start.
  void SetLink(tools::LinkProfile profile) {
    link_ = std::make_unique<tools::EmulatedLink>(profile);
  }

  void Start();  // both endpoints
  Endpoint& Api() { return *api_; }
  Endpoint& Cdn() { return *cdn_; }
  void StartApi(bool reset_on_close = false);
  void StartCdn(bool reset_on_close = false);

  // Faults take effect for requests that arrive afterwards. Refused and
  // ResetMidBody also need the endpoint stopped or started in reset mode.
  void SetFault(Kind kind, Fault fault);
  // A fault for one object only (before the fault of its kind).
  void SetObjectFault(const std::string& id, Fault fault);
  void ClearFaults();
  // Answers waiting in a Timeout go out (to clients that gave up).
  net_test::Gate& TimeoutGate() { return gate_; }
  // Answers waiting in a Held go out (whole and right).
  net_test::Gate& HoldGate() { return hold_gate_; }

  std::string ApiHost() const { return api_->Host(false); }
  std::string CdnHost() const { return cdn_->Host(true); }
  std::string CaFile() const { return cert_->CertFile(); }

  // Requests that reached the service, by kind (the warm-up GET is not counted).
  int Requests(Kind kind) const;
  // "POST /api/catalogue", "GET /objects/<id>", in arrival order.
  std::vector<std::string> Log() const;
  // The path of every request that reached the CDN, also those no route serves.
  std::vector<std::string> CdnPaths() const;
  std::string LastCdnInfoBody() const;
  std::string LastCdnInfoContentType() const;

 private:
  void ApiRoutes(httplib::Server& server);
  void CdnRoutes(httplib::Server& server);
  Fault FaultFor(Kind kind, const std::string& id = "") const;
  void Answer(Fault fault, const std::string& body, const std::string& content_type,
              httplib::Response& res);

  std::unique_ptr<net_test::TestCertificate> cert_;
  std::unique_ptr<Endpoint> api_;
  std::unique_ptr<Endpoint> cdn_;
  net_test::Gate gate_;
  net_test::Gate hold_gate_;
  std::unique_ptr<tools::EmulatedLink> link_ = std::make_unique<tools::EmulatedLink>();

  mutable std::mutex mutex_;
  Publication publication_;
  std::string cdn_info_answer_;
  Fault faults_[4] = {Fault::None, Fault::None, Fault::None, Fault::None};
  std::map<std::string, Fault> object_faults_;
  int requests_[4] = {0, 0, 0, 0};
  std::vector<std::string> log_;
  std::vector<std::string> cdn_paths_;
  std::string last_body_;
  std::string last_content_type_;
};

}  // namespace boot_test
