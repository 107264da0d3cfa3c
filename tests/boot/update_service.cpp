/*
 * Plays the update API and the CDN for tests, as two HTTP servers on loopback addresses. The
 * handlers look up the current publication, note the request for later checks, and pass the body
 * to one function that sends it whole or spoils it as the chosen fault says. Server threads and
 * the test share the publication, faults and logs under one mutex. Publications and faults can be
 * changed while the servers run, and either server can be stopped and started again on the same
 * address.
 */
#include "tests/boot/update_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>

namespace boot_test {
namespace {

constexpr int kClientApiPort = 7784;

// The port address:port binds to now (port 0: one the system picks); 0 when
// it cannot be bound.
int BindablePort(const std::string& address, int port) {
  // The socket only probes the address and is closed before returning, so the port is not
  // reserved; Endpoint::Start has to check its own bind.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
  int bound = 0;
  // With port 0 the number is known only after the bind, so it is read back from the socket. If
  // either call fails, the result stays 0.
  socklen_t length = sizeof sa;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length) == 0)
    bound = ntohs(sa.sin_port);
  ::close(fd);
  return bound;
}

// A loopback address of its own (127.0.0.0/8 reaches the loopback interface
// whole), so tests running side by side never share the fixed API port.
// The port is fixed once, so a stopped endpoint starts again where the
// build configuration points.
std::pair<std::string, int> FreeLoopbackEndpoint(int port) {
  std::random_device device;
  std::mt19937 random(device());
  // Leaving out 0 and 255 keeps every octet an ordinary host value; draws of 12, 200 and 7 give
  // 127.12.200.7.
  std::uniform_int_distribution<int> octet(1, 254);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string address = "127." + std::to_string(octet(random)) + "." +
                                std::to_string(octet(random)) + "." + std::to_string(octet(random));
    if (address == "127.0.0.1") continue;
    // A result of 0 means the address is taken or unusable, and the loop draws another. The bound
    // port is returned, not the requested one, which may be 0.
    if (int bound = BindablePort(address, port)) return {address, bound};
  }
  throw std::runtime_error("no free loopback address for the test service");
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::CdnInfo:
      return "CdnInfo";
    case Kind::Catalogue:
      return "Catalogue";
    case Kind::Manifest:
      return "Manifest";
    case Kind::CodeFile:
      return "CodeFile";
  }
  return "?";
}

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "None";
    case Fault::Refused:
      return "Refused";
    case Fault::Timeout:
      return "Timeout";
    case Fault::ResetMidBody:
      return "ResetMidBody";
    case Fault::Status404:
      return "Status404";
    case Fault::Status500:
      return "Status500";
    case Fault::Truncated:
      return "Truncated";
    case Fault::WrongObjectId:
      return "WrongObjectId";
    case Fault::NotJson:
      return "NotJson";
    case Fault::DuplicateKey:
      return "DuplicateKey";
    case Fault::Held:
      return "Held";
  }
  return "?";
}

// ------------------------------------------------------------- Endpoint

Endpoint::Endpoint(std::string address, int port, bool https, const net_test::TestCertificate& cert)
    : address_(std::move(address)), port_(port), https_(https), cert_(cert) {}

Endpoint::~Endpoint() {
  Stop();
}

// Each start builds a new server and registers its routes again, because Stop destroys the old
// one. It returns only when the server is running, so a test may connect at once, and throws if
// the server cannot be set up or bound.
void Endpoint::Start(const std::function<void(httplib::Server&)>& routes, bool reset_on_close) {
  Stop();
  if (https_) {
    server_ =
        std::make_unique<httplib::SSLServer>(cert_.CertFile().c_str(), cert_.KeyFile().c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // An HTTPS server is invalid when its certificate or key could not be loaded.
  if (!server_->is_valid()) throw std::runtime_error("test service: the server cannot start");
  // A handler waiting at a gate keeps its pool thread, so several threads are needed for other
  // requests to be answered meanwhile.
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  server_->set_keep_alive_max_count(1000);
  server_->set_tcp_nodelay(true);
  // Accepted connections take the listening socket's options, so a zero
  // linger time there makes every close a reset.
  auto listening = std::make_shared<int>(-1);
  // This callback replaces the library's default socket options, so address reuse is set here; it
  // lets a restarted endpoint bind while old connections still linger. The server keeps the
  // callback after Start returns, hence the shared pointer rather than a reference to a local.
  server_->set_socket_options([reset_on_close, listening](socket_t fd) {
    *listening = fd;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (reset_on_close) {
      linger l{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
  });
  routes(*server_);
  // Binding on the calling thread lets a failure reach the test as an exception; thrown inside the
  // server thread it would end the process.
  if (!server_->bind_to_port(address_, port_))
    throw std::runtime_error("test service: cannot bind " + Host(true));
  // The library listens with a backlog of 5: several connections at once
  // (concurrent downloads) beyond it would wait for retransmissions while
  // the accepting thread is busy. Listening again only enlarges the queue.
  if (*listening >= 0) ::listen(*listening, SOMAXCONN);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Harmless when nothing runs, as a joinable thread marks a running server. The thread is joined
// before the server is destroyed because it is still executing inside that server. Joining also
// waits for handlers in progress.
void Endpoint::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
  server_.reset();
}

std::string Endpoint::Host(bool with_port) const {
  return with_port ? address_ + ":" + std::to_string(port_) : address_;
}

// ------------------------------------------------------------- UpdateService

UpdateService::UpdateService(bool api_https) {
  // Both addresses must be known before the certificate is made, since clients connect by IP
  // address and the certificate has to name each one. Only the API needs the fixed port; the CDN
  // takes whichever port the system picks.
  const auto [api_address, api_port] = FreeLoopbackEndpoint(kClientApiPort);
  const auto [cdn_address, cdn_port] = FreeLoopbackEndpoint(0);
  cert_ = std::make_unique<net_test::TestCertificate>("IP:" + api_address + ",IP:" + cdn_address);
  api_ = std::make_unique<Endpoint>(api_address, api_port, api_https, *cert_);
  cdn_ = std::make_unique<Endpoint>(cdn_address, cdn_port, true, *cert_);
}

// The gates open first: a handler still waiting at one would never finish, and Stop would wait for
// it forever.
UpdateService::~UpdateService() {
  gate_.Open();
  hold_gate_.Open();
  api_->Stop();
  cdn_->Stop();
}

// Faults, counters and logs are left as they were, so a fault set earlier also applies to the new
// publication.
void UpdateService::Publish(Publication publication) {
  std::lock_guard lock(mutex_);
  publication_ = std::move(publication);
}

const Publication& UpdateService::Published() const {
  return publication_;
}

void UpdateService::SetCdnInfoAnswer(std::string json) {
  std::lock_guard lock(mutex_);
  cdn_info_answer_ = std::move(json);
}

void UpdateService::UseDefaultCdnInfoAnswer() {
  SetCdnInfoAnswer("");
}

void UpdateService::Start() {
  StartApi();
  StartCdn();
}

void UpdateService::StartApi(bool reset_on_close) {
  api_->Start([this](httplib::Server& s) { ApiRoutes(s); }, reset_on_close);
}

void UpdateService::StartCdn(bool reset_on_close) {
  cdn_->Start([this](httplib::Server& s) { CdnRoutes(s); }, reset_on_close);
}

void UpdateService::SetFault(Kind kind, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[static_cast<int>(kind)] = fault;
}

void UpdateService::SetObjectFault(const std::string& id, Fault fault) {
  std::lock_guard lock(mutex_);
  object_faults_[id] = fault;
}

void UpdateService::ClearFaults() {
  std::lock_guard lock(mutex_);
  for (Fault& f : faults_) f = Fault::None;
  object_faults_.clear();
}

// A fault set for one object wins over the fault of its kind. An entry of Fault::None therefore
// exempts that object while the rest of its kind still fails.
Fault UpdateService::FaultFor(Kind kind, const std::string& id) const {
  std::lock_guard lock(mutex_);
  if (auto it = object_faults_.find(id); it != object_faults_.end()) return it->second;
  return faults_[static_cast<int>(kind)];
}

// Requests answered with an error or a 404 count too, and ClearFaults does not reset the numbers.
// The warm-up GET is not counted.
int UpdateService::Requests(Kind kind) const {
  std::lock_guard lock(mutex_);
  return requests_[static_cast<int>(kind)];
}

std::vector<std::string> UpdateService::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::string> UpdateService::CdnPaths() const {
  std::lock_guard lock(mutex_);
  return cdn_paths_;
}

std::string UpdateService::LastCdnInfoBody() const {
  std::lock_guard lock(mutex_);
  return last_body_;
}

std::string UpdateService::LastCdnInfoContentType() const {
  std::lock_guard lock(mutex_);
  return last_content_type_;
}

void UpdateService::ApiRoutes(httplib::Server& server) {
  // Runs once the handler has filled the response but before it is sent, so the body size is known
  // and the delay comes ahead of the first byte.
  server.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    link_->HoldAnswer(res.body.size());
  });
  // The network client's warm-up request; its answer is dropped.
  server.Get("/api/catalogue", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  server.Post("/api/catalogue", [this](const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    {
      std::lock_guard lock(mutex_);
      ++requests_[static_cast<int>(Kind::CdnInfo)];
      log_.push_back("POST /api/catalogue");
      last_body_ = req.body;
      last_content_type_ = req.get_header_value("Content-Type");
      // An unsigned publication gets no statement field at all, rather than an empty one.
      const std::string statement =
          publication_.statement_id.empty()
              ? ""
              : std::string(",\"statement\":\"") + publication_.statement_id + "\"";
      answer = cdn_info_answer_.empty()
                   ? std::string("{\"rcode\":0,\"id\":\"") + kCdnVersion + "\",\"catalogue\":\"" +
                         publication_.catalogue_id + "\"" + statement + "}"
                   : cdn_info_answer_;
    }
    // FaultFor takes the mutex itself and Answer may wait at a gate, so both run after the lock is
    // released. Held any longer, it would block the other handlers and the test's own calls.
    Answer(FaultFor(Kind::CdnInfo), answer, "application/json", res);
  });
}

void UpdateService::CdnRoutes(httplib::Server& server) {
  server.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    link_->HoldAnswer(res.body.size());
  });
  // Records every path the CDN is asked for, including those no route matches. Unhandled lets
  // normal routing go on.
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(mutex_);
    cdn_paths_.push_back(req.path);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Get(R"(/objects/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    // Whatever is neither catalogue nor manifest counts as a code file, so a signed statement and
    // unknown ids do too, and a CodeFile fault also hits the statement's download.
    Kind kind = Kind::CodeFile;
    std::string body;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      log_.push_back("GET /objects/" + id);
      if (id == publication_.catalogue_id) kind = Kind::Catalogue;
      if (id == publication_.manifest_id) kind = Kind::Manifest;
      ++requests_[static_cast<int>(kind)];
      if (auto it = publication_.objects.find(id); it != publication_.objects.end()) {
        body = it->second;
        found = true;
      }
    }
    // An id that is not published gets its 404 before any fault is looked up.
    if (!found) {
      res.status = 404;
      res.set_content("no such object", "text/plain");
      return;
    }
    Answer(FaultFor(kind, id), body,
           kind == Kind::Catalogue ? "text/plain" : "application/octet-stream", res);
  });
}

// Cases that return have filled the response themselves; those that break go on to send the full,
// correct body.
void UpdateService::Answer(Fault fault, const std::string& body, const std::string& content_type,
                           httplib::Response& res) {
  switch (fault) {
    // Timeout and Held wait at separate gates, so one can be released without the other. After the
    // wait the answer is still complete.
    case Fault::Timeout:
      gate_.Wait();
      break;
    case Fault::Held:
      hold_gate_.Wait();
      break;
    case Fault::Status404:
    case Fault::Status500:
      res.status = fault == Fault::Status404 ? 404 : 500;
      res.set_content(body, content_type);  // an error page that looks like the object
      return;
    case Fault::WrongObjectId:
      // The status stays 200, but the extra bytes no longer hash to the requested id.
      res.set_content(body + "\n-- tampered", content_type);
      return;
    case Fault::NotJson:
      res.set_content("<html>gateway busy</html>", "text/html");
      return;
    case Fault::Truncated:
    case Fault::ResetMidBody: {
      // The full size is declared but half is sent: for 1001 bytes, 500 go out. The body is
      // captured by value because the provider runs after this function has returned. ResetMidBody
      // differs only in its pause; the close becomes a real reset only if the endpoint was started
      // with reset_on_close.
      const bool reset = fault == Fault::ResetMidBody;
      // Half the declared body, then the connection ends.
      res.set_content_provider(body.size(), content_type,
                               [body, reset](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write(body.data(), body.size() / 2);
                                 if (reset)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                 // Returning false makes the library give up the response and
                                 // close the connection.
                                 return false;
                               });
      return;
    }
    case Fault::None:
    case Fault::Refused:
    case Fault::DuplicateKey:
      break;
  }
  res.set_content(body, content_type);
}

}  // namespace boot_test
