#include "tools/connection_pool.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>

#include "tools/request_head.h"
#include "tools/request_stream.h"
#include "tools/server_connection.h"

namespace tools {
namespace {

// How long a closing connection is drained before it is closed anyway.
constexpr std::chrono::milliseconds kLinger{2000};

thread_local bool answering_refused_head = false;

// TLS writes go through write(2): a peer gone away raises SIGPIPE in the
// writing thread, which these threads keep blocked.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void Signal(int event_fd) {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(event_fd, &one, sizeof one);
}

}  // namespace

struct ConnectionPool::Connection {
  enum class Phase {
    kHandshake,  // TLS, before the first request
    kIdle,       // nothing of the next request yet
    kHead,       // part of a request head
    kDraining,   // answered for the last time, its input dropped until it ends
  };

  Connection(int socket, SSL_CTX* tls) : io(socket, tls) {}

  ServerConnection io;
  Phase phase = Phase::kIdle;
  std::string received;  // of the request, not yet taken by a worker
  RequestHeadScanner head;
  size_t scanned = 0;          // bytes of received that head has seen
  Clock::time_point deadline;  // of the phase; for a request, also of its body
  size_t served = 0;
  uint32_t watched = 0;  // the events registered with epoll, 0 when none
};

ConnectionPool::ConnectionPool(ConnectionLimits limits, SSL_CTX* tls, ServeRequest serve)
    : limits_(limits), tls_(tls), serve_(std::move(serve)) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bool watching = epoll_ >= 0 && wake_ >= 0 && stop_ >= 0;
  for (const int fd : {wake_, stop_}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    watching = watching && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
  }
  if (!watching) {
    const int error = errno;
    for (const int fd : {epoll_, wake_, stop_})
      if (fd >= 0) ::close(fd);
    throw std::system_error(error, std::generic_category(), "the connection waiting room");
  }
  waiting_room_ = std::thread([this] { RunWaitingRoom(); });
  for (size_t i = 0; i < std::max<size_t>(limits_.workers, 1); ++i)
    workers_.emplace_back([this] { RunWorker(); });
}

ConnectionPool::~ConnectionPool() {
  shutdown();
  ::close(epoll_);
  ::close(wake_);
  ::close(stop_);
}

void ConnectionPool::enqueue(std::function<void()> task) {
  task();
}

void ConnectionPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  Signal(stop_);
  ready_changed_.notify_all();
  waiting_room_.join();
  for (auto& worker : workers_) worker.join();
  std::lock_guard lock(mutex_);
  arriving_.clear();
  ready_.clear();
}

void ConnectionPool::Adopt(int socket) {
  auto connection = std::make_unique<Connection>(socket, tls_);
  // A client sends its request (or TLS hello) as soon as it has connected.
  connection->phase = tls_ ? Connection::Phase::kHandshake : Connection::Phase::kIdle;
  connection->deadline = Clock::now() + (tls_ ? limits_.request : limits_.idle);
  Hand(std::move(connection));
}

bool ConnectionPool::AnsweringRefusedHead() {
  return answering_refused_head;
}

void ConnectionPool::Hand(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // closed on the way out
    arriving_.push_back(std::move(connection));
  }
  Signal(wake_);
}

void ConnectionPool::RunWaitingRoom() {
  BlockBrokenPipeSignal();
  epoll_event events[64];
  bool stopping = false;
  while (!stopping) {
    int timeout = -1;
    if (!deadlines_.empty()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - Clock::now());
      timeout = static_cast<int>(std::clamp<int64_t>(left.count(), 0, 60000));
    }
    const int ready = ::epoll_wait(epoll_, events, std::size(events), timeout);
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < ready; ++i) {
      const int fd = events[i].data.fd;
      if (fd == stop_) {
        stopping = true;
      } else if (fd == wake_) {
        uint64_t count;
        [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
        TakeArrivals();
      } else {
        // A connection closed earlier in this round may have left an event
        // behind, and its socket number may be a new connection's by now:
        // advancing that one too early only finds nothing to read.
        Advance(fd);
      }
    }
    const auto now = Clock::now();
    while (!deadlines_.empty() && deadlines_.begin()->first <= now)
      Release(deadlines_.begin()->second);
  }
  waiting_.clear();
  deadlines_.clear();
}

void ConnectionPool::TakeArrivals() {
  std::vector<std::unique_ptr<Connection>> arrivals;
  {
    std::lock_guard lock(mutex_);
    arrivals.swap(arriving_);
  }
  for (auto& connection : arrivals) {
    // When full, the connection nearest to its deadline gives way.
    if (waiting_.size() >= limits_.waiting && !deadlines_.empty())
      Release(deadlines_.begin()->second);
    const int socket = connection->io.Socket();
    deadlines_.insert({connection->deadline, socket});
    waiting_[socket] = std::move(connection);
    Advance(socket);
  }
}

void ConnectionPool::SetDeadline(Connection& connection, Clock::time_point deadline) {
  const int socket = connection.io.Socket();
  deadlines_.erase({connection.deadline, socket});
  connection.deadline = deadline;
  deadlines_.insert({deadline, socket});
}

void ConnectionPool::StartRequest(Connection& connection) {
  if (connection.phase != Connection::Phase::kIdle) return;
  connection.phase = Connection::Phase::kHead;
  SetDeadline(connection, Clock::now() + limits_.request);
}

bool ConnectionPool::Watch(Connection& connection, uint32_t events) {
  if (connection.watched == events) return true;
  epoll_event event{};
  event.events = events;
  event.data.fd = connection.io.Socket();
  const int operation = connection.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
  if (::epoll_ctl(epoll_, operation, connection.io.Socket(), &event) != 0) return false;
  connection.watched = events;
  return true;
}

void ConnectionPool::Advance(int socket) {
  using Io = ServerConnection::Io;
  using Phase = Connection::Phase;
  const auto found = waiting_.find(socket);
  if (found == waiting_.end()) return;
  Connection& connection = *found->second;
  const auto wait_for = [&](Io io) {
    if (!Watch(connection, io == Io::kWantWrite ? EPOLLOUT : EPOLLIN)) Release(socket);
  };

  if (connection.phase == Phase::kDraining) {
    const Io io = connection.io.DiscardInput();
    if (io == Io::kWantRead) return wait_for(io);
    Release(socket);
    return;
  }
  if (connection.phase == Phase::kHandshake) {
    const Io io = connection.io.Handshake();
    if (io == Io::kWantRead || io == Io::kWantWrite) return wait_for(io);
    if (io != Io::kDone) {
      Release(socket);
      return;
    }
    connection.phase = Phase::kHead;  // its deadline runs on
  }
  using State = RequestHeadScanner::State;
  if (connection.scanned < connection.received.size()) {  // bytes left by the last request
    StartRequest(connection);
    connection.head.Feed(std::string_view(connection.received).substr(connection.scanned));
    connection.scanned = connection.received.size();
  }
  while (connection.head.Current() == State::kIncomplete) {
    char chunk[16 * 1024];
    const ServerConnection::Transfer got = connection.io.Read(chunk, sizeof chunk);
    if (got.io == Io::kWantRead || got.io == Io::kWantWrite) return wait_for(got.io);
    if (got.io != Io::kDone) {  // the client left, or the connection broke
      Release(socket);
      return;
    }
    StartRequest(connection);
    connection.received.append(chunk, got.bytes);
    connection.head.Feed(std::string_view(chunk, got.bytes));
    connection.scanned = connection.received.size();
  }
  Dispatch(socket);
}

std::unique_ptr<ConnectionPool::Connection> ConnectionPool::Release(int socket) {
  auto node = waiting_.extract(socket);
  if (node.empty()) return nullptr;
  std::unique_ptr<Connection> connection = std::move(node.mapped());
  deadlines_.erase({connection->deadline, socket});
  if (connection->watched) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
  connection->watched = 0;
  return connection;  // closed here unless the caller keeps it
}

void ConnectionPool::Dispatch(int socket) {
  std::unique_ptr<Connection> connection = Release(socket);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    ready_.push_back(std::move(connection));
  }
  ready_changed_.notify_one();
}

void ConnectionPool::RunWorker() {
  BlockBrokenPipeSignal();
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(mutex_);
      ready_changed_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
      if (stopping_) return;
      connection = std::move(ready_.front());
      ready_.pop_front();
    }
    Serve(std::move(connection));
  }
}

void ConnectionPool::Serve(std::unique_ptr<Connection> connection) {
  Connection& c = *connection;
  // A refused head is given to the library only as far as the limit, where
  // the head does not end: it stops reading there and answers 400.
  const bool refused = c.head.Current() == RequestHeadScanner::State::kTooLarge;
  if (refused) c.received.resize(c.head.Length());
  const bool last = refused || ++c.served >= limits_.requests_per_connection;
  bool closed = false, answered = false, failed = true;
  {
    RequestStream stream(c.io, c.received, !refused, c.deadline, limits_.send, stop_);
    answering_refused_head = refused;
    try {
      answered = serve_(stream, last, closed);
      failed = stream.Failed();
    } catch (...) {  // the library's processing threw: this connection is done
    }
    answering_refused_head = false;
  }
  if (!answered || failed) return;
  if (last || closed) {
    c.io.ShutdownWrite();
    c.phase = Connection::Phase::kDraining;
    c.deadline = Clock::now() + kLinger;
    c.received.clear();
  } else {
    c.phase = Connection::Phase::kIdle;
    c.deadline = Clock::now() + limits_.idle;
    c.head = RequestHeadScanner();
    c.scanned = 0;
  }
  Hand(std::move(connection));
}

}  // namespace tools
