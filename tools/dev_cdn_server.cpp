#include "tools/dev_cdn_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "tools/byte_ranges.h"
#include "tools/cdn_folder.h"
#include "tools/cdn_requests.h"
#include "tools/connection_pool.h"
#include "tools/content_coding.h"
#include "tools/entity_tags.h"
#include "tools/pooled_server.h"

namespace tools {
namespace fs = std::filesystem;

struct DevCdnServer::Impl {
  DevCdnOptions options;
  std::function<void(const std::string&)> log;
  std::mutex log_mutex;
  CdnFolder folder{options.cdn};
  DevelopmentTls tls;
  std::unique_ptr<PooledServer<httplib::Server>> api;
  std::unique_ptr<PooledServer<httplib::SSLServer>> objects;
  std::thread api_thread, objects_thread;
  int api_port = -1, cdn_port = -1;
  int api_socket = -1, cdn_socket = -1;  // the listening sockets, once bound
  std::atomic<int> listeners_ended{0};
  EmulatedLink link{options.link};  // one link shared by both listeners

  Impl(DevCdnOptions o, std::function<void(const std::string&)> l)
      : options(std::move(o)), log(std::move(l)) {}

  void LogLine(const std::string& line) {
    if (!log) return;
    std::lock_guard lock(log_mutex);
    log(line);
  }

  // The method and target are the client's bytes, escaped for the log; "-"
  // stands for what a request refused early does not have.
  void Log(const char* listener, const httplib::Request& req, const httplib::Response& res) {
    if (!log) return;
    const auto field = [](const std::string& text) {
      return text.empty() ? std::string("-") : engine::Log::EscapedOneLine(text);
    };
    LogLine(std::string(listener) + " " + field(req.remote_addr) + " " + field(req.method) + " " +
            field(req.target) + " " + std::to_string(res.status) + " " +
            std::to_string(res.body.size()));
  }

  // An exception a handler let through: 500 with what it says, and a log line.
  void AnswerFailure(const char* listener, httplib::Response& res, std::exception_ptr failure) {
    std::string what = "an unknown exception";
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    LogLine(std::string(listener) + ": " + engine::Log::EscapedOneLine(what));
    res.status = 500;
    res.headers.clear();
    res.set_content(ErrorJson(what), "application/json");
  }

  void Configure(httplib::Server& server, const char* listener, int& listening_socket,
                 bool objects_listener) {
    server.set_payload_max_length(1 << 20);
    // Only what the Keep-Alive field of an answer says: the connection pool
    // keeps these limits.
    server.set_keep_alive_max_count(options.connections.requests_per_connection);
    server.set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(options.connections.idle).count());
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
    // After routing, for every answer (errors included), before it is sent.
    server.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
      link.HoldAnswer(res.body.size());
    });
    server.set_exception_handler(
        [this, listener](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
          AnswerFailure(listener, res, e);
        });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [this, objects_listener](const httplib::Request& req, httplib::Response& res) {
          return AnswerLibraryError(objects_listener, req, res);
        }));
  }

  void ServeCatalogue(const httplib::Request& req, httplib::Response& res) {
    std::optional<PublishedVersion> current;
    try {
      current = folder.ReadCurrent();
    } catch (const CdnFolderError& e) {
      LogLine(std::string("api: ") + engine::Log::EscapedOneLine(e.what()));
      res.status = 500;
      res.set_content(ErrorJson(e.what()), "application/json");
      return;
    }
    const ApiAnswer answer = AnswerCatalogueRequest(req.body, current);
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  }

  // All values of a field, joined as one list (a field may come on several lines).
  static std::string FieldValue(const httplib::Request& req, const char* name) {
    std::string joined;
    for (size_t i = 0, n = req.get_header_value_count(name); i < n; ++i)
      joined += (i ? ", " : "") + req.get_header_value(name, i);
    return joined;
  }

  // honour_range false: the library refused the Range field before routing,
  // and the object is answered as if the field were absent.
  void ServeObject(const httplib::Request& req, httplib::Response& res, bool honour_range) {
    // The library would cut the body by the ranges it parsed itself; the
    // answer below is already the part to send. The request is the
    // library's own non-const object, passed to the handler as const.
    const_cast<httplib::Request&>(req).ranges.clear();
    const ObjectPath path = ResolveObjectPath(req.path);
    res.status = path.status;
    if (path.status != 200) return;
    // The object's gzip twin, where it has one, for a client that accepts
    // gzip: a representation of its own, with its own tag, to which the
    // conditions and a range below apply.
    std::error_code ec;
    const fs::path twin = folder.CompressedTwin(path.id);
    const bool has_twin = fs::is_regular_file(twin, ec);
    const bool send_twin = has_twin && AcceptsGzip(FieldValue(req, "Accept-Encoding"));
    std::optional<std::string> bytes;
    try {
      bytes = engine::ReadWholeFile(send_twin ? twin : folder.Object(path.id));
    } catch (const std::runtime_error&) {
      res.status = 500;
      return;
    }
    if (!bytes) {
      res.status = 404;
      return;
    }
    const std::string etag = send_twin ? CompressedTwinETag(path.id) : ObjectETag(path.id);
    res.set_header("ETag", etag);
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    if (has_twin) res.set_header("Vary", "Accept-Encoding");
    if (send_twin) res.set_header("Content-Encoding", "gzip");
    if (NoneMatchNames(FieldValue(req, "If-None-Match"), etag)) {
      res.status = 304;
      return;
    }
    // Ranges are defined for GET only, and If-Range asks for the whole
    // object unless it names this one.
    const bool ranged =
        honour_range && req.method == "GET" && RangeStillApplies(FieldValue(req, "If-Range"), etag);
    const ByteRangeAnswer range =
        ChooseByteRange(ranged ? FieldValue(req, "Range") : std::string(), bytes->size());
    switch (range.kind) {
      case ByteRangeAnswer::Kind::kWhole:
        res.set_content(std::move(*bytes), "application/octet-stream");
        return;
      case ByteRangeAnswer::Kind::kPart:
        res.status = 206;
        res.set_header("Content-Range", ContentRangeValue(range, bytes->size()));
        res.set_content(bytes->substr(range.first, range.last - range.first + 1),
                        "application/octet-stream");
        return;
      case ByteRangeAnswer::Kind::kUnsatisfiable:
        res.status = 416;
        res.set_header("Content-Range", ContentRangeValue(range, bytes->size()));
        return;
    }
  }

  // Errors the library answers by itself. A head refused as too large it
  // answers 400, for it stopped reading at the limit. A Range it cannot
  // parse it refuses with a bare 416 before any handler runs; a server may
  // ignore such a field, so on the objects listener the object is served.
  httplib::Server::HandlerResponse AnswerLibraryError(bool objects_listener,
                                                      const httplib::Request& req,
                                                      httplib::Response& res) {
    using Answer = httplib::Server::HandlerResponse;
    if (res.status == 400 && ConnectionPool::AnsweringRefusedHead()) res.status = 431;
    if (!objects_listener || res.status != 416 || res.has_header("Content-Range") ||
        (req.method != "GET" && req.method != "HEAD"))
      return Answer::Unhandled;
    res.headers.clear();
    res.body.clear();
    ServeObject(req, res, false);
    return Answer::Handled;
  }

  // Returns the port really bound. Port 0 gives the one the system picked; a fixed port such as
  // 7784 gives 7784, or -1 when binding fails, which becomes the exception below.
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

  m.api = std::make_unique<PooledServer<httplib::Server>>(m.options.connections);
  m.Configure(*m.api, "api", m.api_socket, false);
  m.api->Post(
      std::string(cdn::kCatalogueApiPath),
      [&m](const httplib::Request& req, httplib::Response& res) { m.ServeCatalogue(req, res); });

  m.objects = std::make_unique<PooledServer<httplib::SSLServer>>(
      m.options.connections, m.tls.cert_file.c_str(), m.tls.key_file.c_str());
  if (!m.objects->is_valid())
    throw std::runtime_error("the HTTPS listener does not accept the TLS files");
  m.Configure(*m.objects, "cdn", m.cdn_socket, true);
  m.objects->Get(".*", [&m](const httplib::Request& req, httplib::Response& res) {
    m.ServeObject(req, res, true);
  });

  m.api_port = Impl::Bind(*m.api, m.api_socket, m.options.api_host, m.options.api_port, "API");
  m.cdn_port =
      Impl::Bind(*m.objects, m.cdn_socket, m.options.cdn_host, m.options.cdn_port, "objects");
  const auto listen = [&m](httplib::Server& server) {
    try {
      server.listen_after_bind();
    } catch (const std::exception& e) {  // its connection pool could not be made
      m.LogLine(std::string("cannot serve: ") + e.what());
    }
    ++m.listeners_ended;
  };
  m.api_thread = std::thread([&m, listen] { listen(*m.api); });
  m.objects_thread = std::thread([&m, listen] { listen(*m.objects); });
  // Until both accept: a stop before that would not reach a listener.
  while (!(m.api->is_running() && m.objects->is_running()) && m.listeners_ended == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (m.listeners_ended != 0) {
    Stop();
    throw std::runtime_error("a listener of the development CDN ended at once");
  }
}

// Both listeners are told to stop before either thread is joined, so they wind down together. The
// null and joinable checks cover a Start that was not called or threw halfway, and a second Stop,
// as when the destructor follows an explicit call.
void DevCdnServer::Stop() {
  Impl& m = *impl_;
  if (m.api) m.api->stop();
  if (m.objects) m.objects->stop();
  if (m.api_thread.joinable()) m.api_thread.join();
  if (m.objects_thread.joinable()) m.objects_thread.join();
}

// Stays -1 until Start has bound the listener.
int DevCdnServer::ApiPort() const {
  return impl_->api_port;
}
int DevCdnServer::CdnPort() const {
  return impl_->cdn_port;
}
// Refers into Impl, so the reference is good for as long as the server object; its paths are empty
// before Start.
const DevelopmentTls& DevCdnServer::Tls() const {
  return impl_->tls;
}

}  // namespace tools
