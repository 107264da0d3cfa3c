#pragma once
// An HTTP library server (httplib::Server, or httplib::SSLServer for HTTPS)
// whose connections a ConnectionPool holds: the library accepts sockets and
// processes requests, the pool decides when a request has arrived and how
// long anyone may wait. It replaces the library's thread per connection by
// taking over the library's handling of an accepted socket.

#include <httplib.h>

#include <type_traits>
#include <utility>

#include "tools/connection_limits.h"
#include "tools/connection_pool.h"

namespace tools {

template <class Library>
class PooledServer final : public Library {
 public:
  template <class... LibraryArguments>
  explicit PooledServer(ConnectionLimits limits, LibraryArguments&&... arguments)
      : Library(std::forward<LibraryArguments>(arguments)...) {
    // A pool for each listen, which the library deletes when it ends.
    this->new_task_queue = [this, limits] {
      pool_ = new ConnectionPool(limits, TlsContext(),
                                 [this](httplib::Stream& stream, bool close, bool& closed) {
                                   return this->process_request(stream, close, closed, nullptr);
                                 });
      return pool_;
    };
  }

 private:
  SSL_CTX* TlsContext() const {
    if constexpr (std::is_base_of_v<httplib::SSLServer, Library>)
      return this->ssl_context();
    else
      return nullptr;
  }

  // Called by the library's task for each accepted socket, on the listening
  // thread (the pool runs that task at once).
  bool process_and_close_socket(socket_t socket) override {
    pool_->Adopt(socket);
    return true;
  }

  ConnectionPool* pool_ = nullptr;  // the library's, while it listens
};

}  // namespace tools
