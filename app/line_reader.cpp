/*
 * A background thread polls the descriptor, gathers bytes until a line feed and posts each line as
 * a job to the main thread's queue. The jobs share the handler, so one left after the reader's
 * destruction can still call it.
 */
#include "app/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace app {

// thread_ is declared last, so the fields Read() uses are set before it starts.
LineReader::LineReader(int fd, std::shared_ptr<engine::MainThreadQueue> queue, Handler on_line)
    : fd_(fd),
      queue_(std::move(queue)),
      on_line_(std::make_shared<Handler>(std::move(on_line))),
      thread_([this] { Read(); }) {}

LineReader::~LineReader() {
  stop_ = true;
  thread_.join();
}

void LineReader::Post(std::optional<std::string> line) {
  if (line && line->ends_with('\r')) line->pop_back();
  queue_->Post(
      [handler = on_line_, line = std::move(line)]() mutable { (*handler)(std::move(line)); });
}

void LineReader::Read() {
  std::string pending;
  char buffer[4096];
  while (!stop_) {
    pollfd watch{fd_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, kPollMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    const ssize_t got = ready < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {  // the end of the input, or it cannot be read
      if (!pending.empty()) Post(std::move(pending));
      Post(std::nullopt);
      return;
    }
    pending.append(buffer, static_cast<size_t>(got));
    // With "a\nb" pending, "a" is posted and "b" waits for the next read.
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      Post(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
}

}  // namespace app
