#pragma once
// A plain TCP connection to a loopback port that sends bytes exactly as
// given and reads whatever comes back: requests no HTTP client would send,
// clients that stall, idle connections.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

namespace tools_test {

class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Hang guard only: a read that waits this long has failed.
    timeval guard{60, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }

  // False once the server no longer takes bytes (closed or reset).
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // What arrives until the end of an answer's head ("\r\n\r\n"), or until
  // the server closes the connection.
  std::string ReadHead() {
    std::string received;
    char byte;
    while (received.find("\r\n\r\n") == std::string::npos && ::recv(fd_, &byte, 1, 0) == 1)
      received += byte;
    return received;
  }

  // Exactly size bytes, or fewer when the server closes the connection first.
  std::string Read(size_t size) {
    std::string received(size, '\0');
    size_t got = 0;
    while (got < size) {
      const ssize_t n = ::recv(fd_, received.data() + got, size - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    received.resize(got);
    return received;
  }

  // Sends one byte at a time, a pause after each, for as long as the server
  // keeps the connection; whether it ended it before the hang guard ran out.
  bool TrickleUntilEnded(std::string_view bytes, std::chrono::milliseconds pause) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (size_t i = 0; std::chrono::steady_clock::now() < guard; ++i) {
      if (!Send(bytes.substr(i % bytes.size(), 1))) return true;
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(pause.count())) > 0) return EndedByServer();
    }
    return false;
  }

  // Whether the server ends the connection (end of stream or reset), taking
  // whatever else it sends; false when the hang guard ran out first.
  bool EndedByServer() {
    char buffer[4096];
    while (true) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) continue;
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

}  // namespace tools_test
