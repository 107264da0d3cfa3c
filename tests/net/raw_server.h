#pragma once
// A TCP server on 127.0.0.1 that hands each accepted connection to a test's
// own function, for answers a well-behaved HTTP server would not give
// (no Content-Type, a reset in the middle of the body, silence).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace net_test {

class RawConnection {
 public:
  explicit RawConnection(int fd) : fd_(fd) {}
  ~RawConnection();

  // The request line and headers, up to and including the blank line.
  std::string ReadRequestHead();
  void Write(std::string_view bytes);
  // Ends the connection with a TCP reset instead of an orderly close.
  void Reset();
  // Wakes a handler blocked in a read (server shutdown).
  void Shutdown();
  // Orderly close; the server does it when the handler returns.
  void Close();

 private:
  std::mutex mutex_;
  int fd_;
};

class RawServer {
 public:
  using Handler = std::function<void(RawConnection&)>;

  explicit RawServer(Handler handler);
  ~RawServer();  // stops accepting, shuts every connection down, joins
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path) const;
  int Accepted() const { return accepted_; }

 private:
  void AcceptLoop();

  Handler handler_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  int port_ = -1;
  std::atomic<int> accepted_{0};
  std::thread accept_thread_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RawConnection>> connections_;
  std::vector<std::thread> handlers_;
};

}  // namespace net_test
