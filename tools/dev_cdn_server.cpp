#include "tools/dev_cdn_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/io/whole_file.h"
#include "tools/cdn_folder.h"
#include "tools/cdn_requests.h"

namespace tools {
namespace fs = std::filesystem;

struct DevCdnServer::Impl {
  DevCdnOptions options;
  std::function<void(const std::string&)> log;
  std::mutex log_mutex;
  CdnFolder folder{options.cdn};
  DevelopmentTls tls;
  std::unique_ptr<httplib::Server> api;
  std::unique_ptr<httplib::SSLServer> objects;
  std::thread api_thread, objects_thread;
  int api_port = -1, cdn_port = -1;
  int api_socket = -1, cdn_socket = -1;  // the listening sockets, once bound
  std::atomic<int> listeners_ended{0};

  Impl(DevCdnOptions o, std::function<void(const std::string&)> l)
      : options(std::move(o)), log(std::move(l)) {}

  void Log(const char* listener, const httplib::Request& req, const httplib::Response& res) {
    if (!log) return;
    std::string line = std::string(listener) + " " + req.remote_addr + " " + req.method + " " +
                       req.target + " " + std::to_string(res.status) + " " +
                       std::to_string(res.body.size());
    std::lock_guard lock(log_mutex);
    log(line);
  }

  void Configure(httplib::Server& server, const char* listener, int& listening_socket) {
    const size_t threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(1 << 20);
    server.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes: without this, delayed ACKs
    // hold every small answer back by tens of milliseconds.
    server.set_tcp_nodelay(true);
    // Without the library's default SO_REUSEPORT: a second server on a port
    // in use must fail, not share it.
    server.set_socket_options([&listening_socket](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listening_socket = sock;
    });
    server.set_logger([this, listener](const httplib::Request& req, const httplib::Response& res) {
      Log(listener, req, res);
    });
  }

  void ServeCatalogue(const httplib::Request& req, httplib::Response& res) {
    std::optional<PublishedVersion> current;
    try {
      current = folder.ReadCurrent();
    } catch (const CdnFolderError& e) {
      res.status = 500;
      res.set_content(nlohmann::json{{"error", e.what()}}.dump(), "application/json");
      return;
    }
    const ApiAnswer answer = AnswerCatalogueRequest(req.body, current);
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  }

  void ServeObject(const httplib::Request& req, httplib::Response& res) {
    const ObjectPath path = ResolveObjectPath(req.path);
    res.status = path.status;
    if (path.status != 200) return;
    std::optional<std::string> bytes;
    try {
      bytes = engine::ReadWholeFile(folder.Object(path.id));
    } catch (const std::runtime_error&) {
      res.status = 500;
      return;
    }
    if (!bytes) {
      res.status = 404;
      return;
    }
    const std::string etag = ObjectETag(path.id);
    res.set_header("ETag", etag);
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    if (req.get_header_value("If-None-Match") == etag) {
      res.status = 304;
      return;
    }
    res.set_content(std::move(*bytes), "application/octet-stream");
  }

  static int Bind(httplib::Server& server, const int& listening_socket, const std::string& host,
                  int port, const char* what) {
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
      throw std::runtime_error(std::string("cannot listen for the ") + what + " on " + host + ":" +
                               std::to_string(port));
    // The library listens with a backlog of 5: clients that connect at once
    // beyond it lose their SYN and retry a second later. Listening again
    // only enlarges the queue.
    if (listening_socket >= 0) ::listen(listening_socket, SOMAXCONN);
    return bound;
  }
};

DevCdnServer::DevCdnServer(DevCdnOptions options, std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(log))) {}

DevCdnServer::~DevCdnServer() {
  Stop();
}

void DevCdnServer::Start() {
  Impl& m = *impl_;
  if (!fs::is_directory(m.options.cdn))
    throw std::runtime_error("CDN folder " + m.options.cdn.string() + " does not exist");
  const fs::path tls_folder =
      m.options.tls_folder.empty() ? m.options.cdn / "tls" : m.options.tls_folder;
  std::vector<std::string> names = {"localhost", "127.0.0.1", "::1"};
  if (m.options.cdn_host != "0.0.0.0" && m.options.cdn_host != "::" &&
      std::find(names.begin(), names.end(), m.options.cdn_host) == names.end())
    names.insert(names.begin(), m.options.cdn_host);
  m.tls = EnsureDevelopmentTls(tls_folder, names);

  m.api = std::make_unique<httplib::Server>();
  m.Configure(*m.api, "api", m.api_socket);
  m.api->Post("/api/catalogue", [&m](const httplib::Request& req, httplib::Response& res) {
    m.ServeCatalogue(req, res);
  });

  m.objects = std::make_unique<httplib::SSLServer>(m.tls.cert_file.c_str(), m.tls.key_file.c_str());
  if (!m.objects->is_valid())
    throw std::runtime_error("the HTTPS listener does not accept the TLS files");
  m.Configure(*m.objects, "cdn", m.cdn_socket);
  m.objects->Get(
      ".*", [&m](const httplib::Request& req, httplib::Response& res) { m.ServeObject(req, res); });

  m.api_port = Impl::Bind(*m.api, m.api_socket, m.options.api_host, m.options.api_port, "API");
  m.cdn_port =
      Impl::Bind(*m.objects, m.cdn_socket, m.options.cdn_host, m.options.cdn_port, "objects");
  m.api_thread = std::thread([&m] {
    m.api->listen_after_bind();
    ++m.listeners_ended;
  });
  m.objects_thread = std::thread([&m] {
    m.objects->listen_after_bind();
    ++m.listeners_ended;
  });
  // Until both accept: a stop before that would not reach a listener.
  while (!(m.api->is_running() && m.objects->is_running()) && m.listeners_ended == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (m.listeners_ended != 0) {
    Stop();
    throw std::runtime_error("a listener of the development CDN ended at once");
  }
}

void DevCdnServer::Stop() {
  Impl& m = *impl_;
  if (m.api) m.api->stop();
  if (m.objects) m.objects->stop();
  if (m.api_thread.joinable()) m.api_thread.join();
  if (m.objects_thread.joinable()) m.objects_thread.join();
}

int DevCdnServer::ApiPort() const {
  return impl_->api_port;
}
int DevCdnServer::CdnPort() const {
  return impl_->cdn_port;
}
const DevelopmentTls& DevCdnServer::Tls() const {
  return impl_->tls;
}

}  // namespace tools
