#pragma once
// The HTTP library's view of one request on a connection: first the bytes
// already received (its head, perhaps part of its body), then the socket,
// until the request's deadline; answers go out with a timeout per stalled
// send. Any wait ends early when the listener stops.

#include <httplib.h>

#include <chrono>
#include <string>

#include "tools/server_connection.h"

namespace tools {

class RequestStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // received: what the connection holds of the request; the stream takes
  // bytes from its front and erases them when destroyed, leaving what
  // belongs to the next request. more: whether the request goes on beyond
  // received (false for a head refused as too large, which ends there).
  // stop: a file descriptor that becomes readable when the listener stops.
  RequestStream(ServerConnection& connection, std::string& received, bool more,
                Clock::time_point read_deadline, std::chrono::milliseconds send_timeout, int stop);
  ~RequestStream() override;

  // Whether a read or write failed or ran out of time; the connection is
  // then of no further use.
  bool Failed() const { return failed_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

 private:
  // Until the socket is ready for io (kWantRead or kWantWrite) or the
  // deadline passes or the listener stops.
  bool Wait(ServerConnection::Io io, Clock::time_point deadline) const;
  ssize_t Fail();

  ServerConnection& connection_;
  std::string& received_;
  size_t taken_ = 0;
  bool more_;
  Clock::time_point read_deadline_;
  std::chrono::milliseconds send_timeout_;
  int stop_;
  bool failed_ = false;
};

}  // namespace tools
