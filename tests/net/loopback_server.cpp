#include "tests/net/loopback_server.h"

#include <chrono>
#include <stdexcept>

namespace net_test {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackServer::LoopbackServer(const std::string& cert_pem_file, const std::string& key_pem_file)
    : server_(std::make_unique<httplib::SSLServer>(cert_pem_file.c_str(), key_pem_file.c_str())),
      scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("HTTPS test server could not load its key");
}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::Start() {
  // A thread per connection, kept for the keep-alive period: enough threads
  // that concurrent test connections never wait for one another.
  server_->new_task_queue = [] { return new httplib::ThreadPool(96); };
  server_->set_tcp_nodelay(true);
  int listen_fd = -1;
  server_->set_socket_options([&listen_fd](socket_t fd) {
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_fd = fd;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server could not bind");
  // The library listens with a backlog of 5; many clients connecting at once
  // would then wait a second for their SYN to be retried.
  ::listen(listen_fd, 512);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
  if (!thread_.joinable()) return;
  gate_.Open();
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void Gate::Open() {
  std::lock_guard lock(mutex_);
  open_ = true;
  changed_.notify_all();
}

void Gate::Wait() {
  std::unique_lock lock(mutex_);
  ++arrived_;
  changed_.notify_all();
  changed_.wait(lock, [this] { return open_; });
}

int Gate::Arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

bool Gate::WaitForArrivals(int n) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
    return arrived_ >= n || open_;
  }) && arrived_ >= n;
}

}  // namespace net_test
