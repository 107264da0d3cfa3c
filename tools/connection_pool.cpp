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

uint32_t EventsFor(ServerConnection::Io io) {
  return io == ServerConnection::Io::kWantWrite ? EPOLLOUT : EPOLLIN;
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

  // The next request has begun: from now on it must arrive within its limit.
  void StartRequest(std::chrono::milliseconds limit) {
    if (phase != Phase::kIdle) return;
    phase = Phase::kHead;
    deadline = Clock::now() + limit;
  }

  // Takes what has arrived of a request head: kDone once it is complete or
  // too large, else what the socket waits for or how it ended.
  ServerConnection::Io ReadHead(std::chrono::milliseconds limit) {
    if (scanned < received.size()) {  // bytes left by the last request
      StartRequest(limit);
      head.Feed(std::string_view(received).substr(scanned));
      scanned = received.size();
    }
    while (head.Current() == RequestHeadScanner::State::kIncomplete) {
      char chunk[16 * 1024];
      const ServerConnection::Transfer got = io.Read(chunk, sizeof chunk);
      if (got.io != ServerConnection::Io::kDone) return got.io;
      StartRequest(limit);
      received.append(chunk, got.bytes);
      head.Feed(std::string_view(chunk, got.bytes));
      scanned = received.size();
    }
    return ServerConnection::Io::kDone;
  }

  ServerConnection io;
  Phase phase = Phase::kIdle;
  std::string received;  // of the request, not yet taken by the library
  RequestHeadScanner head;
  size_t scanned = 0;          // bytes of received that head has seen
  Clock::time_point deadline;  // of the phase; for a request, also of its body
  size_t served = 0;
  bool registered = false;  // with epoll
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
  waiting_.clear();
  deadlines_.clear();
  ready_.clear();
}

void ConnectionPool::Adopt(int socket) {
  auto connection = std::make_unique<Connection>(socket, tls_);
  // A client sends its request (or TLS hello) as soon as it has connected.
  connection->phase = tls_ ? Connection::Phase::kHandshake : Connection::Phase::kIdle;
  connection->deadline = Clock::now() + (tls_ ? limits_.request : limits_.idle);
  Park(std::move(connection), EPOLLIN, true);
}

bool ConnectionPool::AnsweringRefusedHead() {
  return answering_refused_head;
}

void ConnectionPool::Park(std::unique_ptr<Connection> connection, uint32_t events, bool adopting) {
  std::unique_ptr<Connection> made_way;  // closed once the lock is let go
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // When full, the connection nearest to its deadline gives way.
    if (adopting && waiting_.size() >= limits_.waiting && !deadlines_.empty())
      made_way = ReleaseLocked(deadlines_.begin()->second);
    // Armed for one event, and under the lock: the room cannot see that
    // event before the connection is among the waiting.
    const int socket = connection->io.Socket();
    epoll_event event{};
    event.events = events | EPOLLONESHOT;
    event.data.fd = socket;
    const int operation = connection->registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    if (::epoll_ctl(epoll_, operation, socket, &event) != 0) return;
    connection->registered = true;
    wake = connection->deadline < room_wakes_;
    deadlines_.insert({connection->deadline, socket});
    waiting_[socket] = std::move(connection);
  }
  if (wake) Signal(wake_);
}

std::unique_ptr<ConnectionPool::Connection> ConnectionPool::ReleaseLocked(int socket) {
  auto node = waiting_.extract(socket);
  if (node.empty()) return nullptr;
  deadlines_.erase({node.mapped()->deadline, socket});
  return std::move(node.mapped());
}

void ConnectionPool::RunWaitingRoom() {
  BlockBrokenPipeSignal();
  epoll_event events[64];
  std::vector<std::unique_ptr<Connection>> expired;
  while (true) {
    int timeout = -1;
    {
      std::lock_guard lock(mutex_);
      room_wakes_ = deadlines_.empty() ? Clock::time_point::max() : deadlines_.begin()->first;
      if (!deadlines_.empty()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(room_wakes_ - Clock::now()).count();
        timeout = static_cast<int>(std::clamp<int64_t>(left, 0, 60000));
      }
    }
    const int ready = ::epoll_wait(epoll_, events, std::size(events), timeout);
    if (ready < 0 && errno != EINTR) return;
    size_t dispatched = 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (int i = 0; i < ready; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wake_) {
          uint64_t count;
          [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
          continue;
        }
        // An event left behind by a connection closed meanwhile may name a
        // socket number that is a new connection's by now: a worker taking
        // that one too early only finds nothing to read yet.
        if (auto connection = ReleaseLocked(fd)) {
          ready_.push_back(std::move(connection));
          ++dispatched;
        }
      }
      const auto now = Clock::now();
      while (!deadlines_.empty() && deadlines_.begin()->first <= now)
        expired.push_back(ReleaseLocked(deadlines_.begin()->second));
    }
    for (size_t i = 0; i < dispatched; ++i) ready_changed_.notify_one();
    expired.clear();  // closes them
  }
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
    Continue(std::move(connection));
  }
}

void ConnectionPool::Continue(std::unique_ptr<Connection> connection) {
  using Io = ServerConnection::Io;
  using Phase = Connection::Phase;
  Connection& c = *connection;
  const auto waits = [](Io io) { return io == Io::kWantRead || io == Io::kWantWrite; };
  while (true) {
    if (c.phase == Phase::kDraining) {
      const Io io = c.io.DiscardInput();
      if (waits(io)) Park(std::move(connection), EventsFor(io));
      return;  // else closed here
    }
    if (c.phase == Phase::kHandshake) {
      const Io io = c.io.Handshake();
      if (waits(io)) Park(std::move(connection), EventsFor(io));
      if (io != Io::kDone) return;
      c.phase = Phase::kHead;  // its deadline runs on
    }
    const Io io = c.ReadHead(limits_.request);
    if (waits(io)) Park(std::move(connection), EventsFor(io));
    if (io != Io::kDone || !Serve(c)) return;
    // The next request may have come with this one, or be held by TLS,
    // where the socket shows nothing of it.
    if (c.phase == Phase::kIdle && c.received.empty() && !c.io.HasBufferedInput()) {
      Park(std::move(connection), EPOLLIN);
      return;
    }
  }
}

bool ConnectionPool::Serve(Connection& c) {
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
  if (!answered || failed) return false;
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
  return true;
}

}  // namespace tools
