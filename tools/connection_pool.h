#pragma once
// The connections of one listener of the development CDN. A waiting room,
// one thread over epoll, holds every connection until the head of its next
// request has arrived whole: new ones (with their TLS handshake), kept-alive
// ones between requests, slow ones, and closing ones, drained so that their
// last answer is not lost to a reset. Workers serve one request each and
// hand the connection back. Connections that outstay their limits are
// closed by the waiting room, so no client holds a worker while it waits.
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

  // To the waiting room, from any thread.
  void Hand(std::unique_ptr<Connection> connection);

  // The waiting room's thread, and what it does.
  void RunWaitingRoom();
  void TakeArrivals();
  void Advance(int socket);
  void StartRequest(Connection& connection);
  void SetDeadline(Connection& connection, Clock::time_point deadline);
  bool Watch(Connection& connection, uint32_t events);
  std::unique_ptr<Connection> Release(int socket);
  void Dispatch(int socket);

  // A worker's thread, and what it does.
  void RunWorker();
  void Serve(std::unique_ptr<Connection> connection);

  ConnectionLimits limits_;
  SSL_CTX* tls_;
  ServeRequest serve_;
  int epoll_ = -1;
  int wake_ = -1;  // readable when connections arrive
  int stop_ = -1;  // readable for good once stopping

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Connection>> arriving_;
  std::deque<std::unique_ptr<Connection>> ready_;
  std::condition_variable ready_changed_;

  // The waiting room's own, by socket, and their deadlines.
  std::unordered_map<int, std::unique_ptr<Connection>> waiting_;
  std::set<std::pair<Clock::time_point, int>> deadlines_;

  std::thread waiting_room_;
  std::vector<std::thread> workers_;
};

}  // namespace tools
