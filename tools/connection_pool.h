#pragma once
// The connections of one listener of the development CDN. A connection
// that waits for its client costs no thread: it waits in a waiting room (one
// thread over epoll) until its socket has something for it, and a worker
// then takes what has arrived without waiting for more, and goes back to the
// room unless a request head is complete. New connections (with their TLS
// handshake), kept-alive ones between requests, slow ones and closing ones
// (drained, so that their last answer is not lost to a reset) all wait
// there, and the room closes those that outstay their limits. A worker
// waits on a socket only for the body of a request and for its answer,
// within the request's limits.
//
// It is the HTTP library's task queue: the library's accept loop gives it
// a task per accepted socket, which calls Adopt.

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/connection_limits.h"

namespace tools {

class ConnectionPool final : public httplib::TaskQueue {
 public:
  // Reads one request from stream and answers it (the library's request
  // processing); false when the connection is of no further use.
  using ServeRequest =
      std::function<bool(httplib::Stream& stream, bool close_connection, bool& connection_closed)>;

  // tls: the listener's context, or null for plain HTTP. Throws
  // std::system_error when the waiting room cannot be made.
  ConnectionPool(ConnectionLimits limits, SSL_CTX* tls, ServeRequest serve);
  ~ConnectionPool() override;

  // Runs the library's task for an accepted socket at once: it only hands
  // the socket to the waiting room.
  void enqueue(std::function<void()> task) override;
  // Closes every connection and waits for the threads. Idempotent.
  void shutdown() override;

  // Takes an accepted socket.
  void Adopt(int socket);

  // Whether the request being answered on this thread had its head refused
  // as too large: the library answers such a request 400, the listener 431.
  static bool AnsweringRefusedHead();

 private:
  struct Connection;
  using Clock = std::chrono::steady_clock;

  // Into the waiting room until the socket has the events (EPOLLIN or
  // EPOLLOUT) or the deadline passes; any thread.
  void Park(std::unique_ptr<Connection> connection, uint32_t events, bool adopting = false);
  void RunWaitingRoom();
  std::unique_ptr<Connection> ReleaseLocked(int socket);

  void RunWorker();
  // Takes what has arrived, serves what is complete, parks the rest.
  void Continue(std::unique_ptr<Connection> connection);
  // Whether the connection is to go on after answering its request.
  bool Serve(Connection& connection);

  ConnectionLimits limits_;
  SSL_CTX* tls_;
  ServeRequest serve_;
  int epoll_ = -1;
  int wake_ = -1;  // readable when the waiting room's next deadline moved earlier
  int stop_ = -1;  // readable for good once stopping

  std::mutex mutex_;  // guards everything below
  bool stopping_ = false;
  std::unordered_map<int, std::unique_ptr<Connection>> waiting_;  // by socket
  std::set<std::pair<Clock::time_point, int>> deadlines_;         // of those waiting
  Clock::time_point room_wakes_ = Clock::time_point::max();
  std::deque<std::unique_ptr<Connection>> ready_;  // for the workers
  std::condition_variable ready_changed_;

  std::thread waiting_room_;
  std::vector<std::thread> workers_;
};

}  // namespace tools
