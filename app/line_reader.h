#pragma once
// Reads lines from a file descriptor (the runner's standard input) on a
// thread of its own and hands each to the main thread through the engine's
// queue: the job calls on_line(line) with the line without its line feed (or
// "\r\n"), and on_line(std::nullopt) once at the end of the input (or when it
// cannot be read). Only the main thread runs the handler, so it may enter Lua.
// A last line without a line feed is still a line.
//
// The thread waits for input at most kPollMilliseconds at a time, so the
// destructor stops and joins it promptly even while nothing is typed.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/main_thread_queue.h"

namespace app {

class LineReader {
 public:
  using Handler = std::function<void(std::optional<std::string> line)>;
  static constexpr int kPollMilliseconds = 50;

  LineReader(int fd, std::shared_ptr<engine::MainThreadQueue> queue, Handler on_line);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

 private:
  void Read();
  void Post(std::optional<std::string> line);

  int fd_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
  std::shared_ptr<Handler> on_line_;  // shared with the posted jobs
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace app
