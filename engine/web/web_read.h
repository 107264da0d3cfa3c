#pragma once
// The engine's web read, for local file URLs ("file://" and an absolute,
// percent-escaped path): the file is read whole on a worker thread of its
// own. The read's state may be polled from the main thread, also while that
// thread blocks waiting for it; a completion callback, when given, is posted
// to the main-thread queue once the read has ended.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/main_thread_queue.h"

namespace engine {

class WebRead {
 public:
  // "file://" + the absolute path, with bytes outside [A-Za-z0-9/._~-] escaped.
  static std::string FileUrl(const std::filesystem::path& absolute_path);

  // Starts the read at once. on_done, when set, runs on the main thread
  // through `queue` after the read has ended (dropped when the queue has closed).
  static std::shared_ptr<WebRead> Start(std::string url,
                                        std::shared_ptr<MainThreadQueue> queue = nullptr,
                                        std::function<void()> on_done = nullptr);

  // Waits for the worker thread.
  ~WebRead();
  WebRead(const WebRead&) = delete;
  WebRead& operator=(const WebRead&) = delete;

  const std::string& Url() const { return url_; }
  // True once the read has ended, with the bytes or with an error.
  bool IsDone() const;
  // Empty unless the read failed: "unsupported URL", "file not found", or why
  // the file could not be read.
  std::string Error() const;
  // The bytes read; empty before the end and after a failure.
  std::string Bytes() const;
  // Moves the bytes out; later calls give nothing.
  std::string TakeBytes();

  struct State;  // shared with the worker thread

 private:
  explicit WebRead(std::string url);
  std::string url_;
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace engine
