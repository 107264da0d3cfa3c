#pragma once
// How long and how much a client of the development CDN may take of it. A
// connection that waits for its client costs no thread, only its socket; a
// thread waits on a client only for the body of a request and for its
// answer, so slow or idle clients cannot hold the threads that answer the
// others.

#include <chrono>
#include <cstddef>

namespace tools {

struct ConnectionLimits {
  // A connection waiting for a request (its first or the next) with nothing
  // of it received is closed after this.
  std::chrono::milliseconds idle{5000};
  // A request must arrive whole, head and body, within this from its first
  // byte; for a new HTTPS connection from its acceptance, so the TLS
  // handshake counts. A slower one ends the connection.
  std::chrono::milliseconds request{10000};
  // A send that makes no progress for this long ends the connection.
  std::chrono::milliseconds send{10000};
  // Then the answer says Connection: close.
  size_t requests_per_connection = 1000;
  // Threads that take what clients have sent and answer complete requests,
  // per listener.
  size_t workers = 16;
  // Connections waiting at once, per listener; when full, the one nearest
  // to its deadline gives way to a new one.
  size_t waiting = 1000;
};

}  // namespace tools
