/*
 * Lets the library's blocking reads and writes run on a non-blocking connection. Each transfer is
 * tried first, and only when the connection asks for readiness does Wait poll the socket together
 * with the stop descriptor. Reads share one fixed deadline, while each wait of a write gets a
 * fresh timeout.
 */
#include "tools/request_stream.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tools {

using Io = ServerConnection::Io;

RequestStream::RequestStream(ServerConnection& connection, std::string& received, bool more,
                             Clock::time_point read_deadline,
                             std::chrono::milliseconds send_timeout, int stop)
    : connection_(connection),
      received_(received),
      more_(more),
      read_deadline_(read_deadline),
      send_timeout_(send_timeout),
      stop_(stop) {}

// The string belongs to the caller and must outlive the stream. Bytes are only counted while
// reading and removed here in one go.
RequestStream::~RequestStream() {
  received_.erase(0, taken_);
}

bool RequestStream::Wait(Io io, Clock::time_point deadline) const {
  pollfd fds[2] = {
      {connection_.Socket(), static_cast<short>(io == Io::kWantWrite ? POLLOUT : POLLIN), 0},
      {stop_, POLLIN, 0}};
  while (true) {
    // Rounded up, so a remainder of 0.3 ms polls for 1 ms instead of counting as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // The cap of 60000 ms keeps the value within poll's int; a longer wait goes round the loop
    // again.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
    if (ready < 0 && errno != EINTR) return false;
    // Looked at before the socket, so a stop wins when both are ready.
    if (fds[1].revents) return false;
    if (ready > 0 && fds[0].revents) return true;
  }
}

ssize_t RequestStream::Fail() {
  failed_ = true;
  return -1;
}

bool RequestStream::is_readable() const {
  return taken_ < received_.size() || connection_.HasBufferedInput() ||
         (more_ && Wait(Io::kWantRead, read_deadline_));
}

bool RequestStream::is_writable() const {
  return Wait(Io::kWantWrite, Clock::now() + send_timeout_);
}

ssize_t RequestStream::read(char* ptr, size_t size) {
  // Received bytes go out alone, even if fewer than size, without touching the socket.
  if (taken_ < received_.size()) {
    const size_t n = std::min(size, received_.size() - taken_);
    std::memcpy(ptr, received_.data() + taken_, n);
    taken_ += n;
    return static_cast<ssize_t>(n);
  }
  if (!more_) return -1;  // the end of a refused head: not a failure of the connection
  while (true) {
    const ServerConnection::Transfer got = connection_.Read(ptr, size);
    switch (got.io) {
      case Io::kDone:
        return static_cast<ssize_t>(got.bytes);
      case Io::kClosed:
        return 0;
      case Io::kWantRead:
      case Io::kWantWrite:
        // Waits for what the connection asked for, since a TLS read may need the socket writable.
        if (!Wait(got.io, read_deadline_)) return Fail();
        break;
      case Io::kFailed:
        return Fail();
    }
  }
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
  while (true) {
    const ServerConnection::Transfer sent = connection_.Write(ptr, size);
    switch (sent.io) {
      case Io::kDone:
        return static_cast<ssize_t>(sent.bytes);
      case Io::kWantRead:
      case Io::kWantWrite:
        if (!Wait(sent.io, Clock::now() + send_timeout_)) return Fail();
        break;
      case Io::kClosed:
      case Io::kFailed:
        return Fail();
    }
  }
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  connection_.PeerAddress(ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  connection_.LocalAddress(ip, port);
}

socket_t RequestStream::socket() const {
  return connection_.Socket();
}

}  // namespace tools
