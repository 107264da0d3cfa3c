#pragma once
// The development CDN: the CDN-information API over HTTP and the objects of
// a CDN folder over HTTPS, each on its own listener. current.json is read
// again for every API request, so a publish takes effect at once; objects
// are served whole with Content-Length and their id as a strong ETag, or
// as their gzip twin (Content-Encoding: gzip, the twin's name as its tag)
// to a client that accepts gzip.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cdn/addresses.h"
#include "tools/connection_limits.h"
#include "tools/dev_certificates.h"
#include "tools/emulated_link.h"

namespace tools {

struct DevCdnOptions {
  std::filesystem::path cdn;
  std::string api_host = "127.0.0.1";
  int api_port = cdn::kClientApiPort;  // 0: any free port
  std::string cdn_host = "127.0.0.1";
  int cdn_port = 7785;
  std::filesystem::path tls_folder;  // empty: <cdn>/tls
  ConnectionLimits connections;      // per listener
  LinkProfile link;                  // every answer of both listeners goes over it
};

class DevCdnServer {
 public:
  // log receives one line per request (from the serving threads, one at a time).
  DevCdnServer(DevCdnOptions options, std::function<void(const std::string&)> log);
  ~DevCdnServer();  // stops
  DevCdnServer(const DevCdnServer&) = delete;
  DevCdnServer& operator=(const DevCdnServer&) = delete;

  // Makes the TLS material, binds both listeners and starts serving. Throws
  // std::runtime_error when the CDN folder is missing or a port cannot be bound.
  void Start();
  // Stops both listeners and waits for their threads. Idempotent.
  void Stop();

  int ApiPort() const;
  int CdnPort() const;
  const DevelopmentTls& Tls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tools
