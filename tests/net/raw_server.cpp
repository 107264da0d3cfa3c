/*
 * Accepts TCP connections on loopback and runs the test's handler for each on a thread of its own.
 * The accept thread polls the listening socket together with a pipe, and the destructor writes to
 * that pipe to stop it. Once that thread is joined no connection can be added, so the destructor
 * can shut down the existing ones, which wakes blocked handlers, and join their threads.
 */
#include "tests/net/raw_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace net_test {

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RawConnection::ReadRequestHead() {
  std::string head;
  char c;
  // Reads one byte at a time so that nothing after the blank line is consumed. At end of stream,
  // on an error or at 65536 bytes it returns what it has, possibly an incomplete head.
  while (head.size() < 65536 && ::recv(fd_, &c, 1, 0) == 1) {
    head += c;
    if (head.ends_with("\r\n\r\n")) break;
  }
  return head;
}

void RawConnection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer an
    // error return instead of a SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void RawConnection::Reset() {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  // Lingering for zero seconds makes close send a reset and discard unsent data.
  linger hard{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd_);
  fd_ = -1;
}

void RawConnection::Close() {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

void RawConnection::Shutdown() {
  std::lock_guard lock(mutex_);
  // The descriptor stays open, so its number cannot be reused while a handler is still reading
  // from it.
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

RawServer::RawServer(Handler handler) : handler_(std::move(handler)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back.
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 64) != 0)
    throw std::runtime_error("bind/listen failed");
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wake_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

RawServer::~RawServer() {
  const char byte = 1;
  (void)!::write(wake_pipe_[1], &byte, 1);
  accept_thread_.join();
  {
    std::lock_guard lock(mutex_);
    for (auto& c : connections_) c->Shutdown();
  }
  for (auto& t : handlers_) t.join();
  connections_.clear();
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

std::string RawServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void RawServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted_;
    std::lock_guard lock(mutex_);
    connections_.push_back(std::make_unique<RawConnection>(fd));
    // Stays valid when the vector grows, since only the unique_ptr moves.
    RawConnection* connection = connections_.back().get();
    handlers_.emplace_back([this, connection] {
      handler_(*connection);
      connection->Close();
    });
  }
}

}  // namespace net_test
