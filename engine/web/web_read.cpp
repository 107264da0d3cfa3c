/*
 * Reads a local file on a worker thread and lets other threads poll the result. Start launches the
 * worker, which turns the URL into a path, reads the file and publishes the outcome in a State
 * that both sides own. The accessors lock that State, and the destructor waits for the worker.
 */
#include "engine/web/web_read.h"

#include <mutex>
#include <optional>
#include <utility>

#include "engine/hex.h"
#include "engine/io/whole_file.h"

namespace engine {

struct WebRead::State {
  mutable std::mutex mutex;
  bool done = false;
  std::string error;
  std::string bytes;
};

namespace {

constexpr std::string_view kFileScheme = "file://";

// The local path of a file URL; nothing for any other URL.
std::optional<std::filesystem::path> LocalPath(std::string_view url) {
  if (url.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
  std::string_view rest = url.substr(kFileScheme.size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // a host part is not local
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // An escape needs two digits after the percent sign, so "/a%4" is refused: i is 2, and 2 + 2
    // reaches the length of 4.
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = HexDigitValue(rest[i + 1]);
    const int low = HexDigitValue(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // A %00 escape decodes to a null byte, which would end the path early in system calls.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return std::filesystem::path(path);
}

// Reads into locals without the lock, so pollers do not wait on the disk, then publishes error,
// bytes and done together under it.
void ReadInto(const std::string& url, WebRead::State& state) {
  std::string error;
  std::string bytes;
  if (auto path = LocalPath(url)) {
    try {
      auto read = ReadWholeFile(*path);
      if (read)
        bytes = std::move(*read);
      else
        error = "file not found";
    } catch (const std::exception& e) {
      error = e.what();
    }
  } else {
    error = "unsupported URL";
  }
  std::lock_guard lock(state.mutex);
  state.error = std::move(error);
  state.bytes = std::move(bytes);
  state.done = true;
}

}  // namespace

std::string WebRead::FileUrl(const std::filesystem::path& absolute_path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(kFileScheme);
  // Unsigned, so that a byte such as 0xC3 shifts down to index 12 and gives %C3; a negative char
  // would index outside kHex.
  for (unsigned char c : absolute_path.string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '_' || c == '~' || c == '-';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

WebRead::WebRead(std::string url) : url_(std::move(url)), state_(std::make_shared<State>()) {}

std::shared_ptr<WebRead> WebRead::Start(std::string url, std::shared_ptr<MainThreadQueue> queue,
                                        std::function<void()> on_done) {
  std::shared_ptr<WebRead> read(new WebRead(std::move(url)));
  std::weak_ptr<MainThreadQueue> weak_queue = queue;
  // The worker shares the state but holds the queue weakly, so a pending read does not keep the
  // queue alive; with no queue, on_done is dropped.
  read->worker_ = std::thread(
      [url = read->url_, state = read->state_, weak_queue, on_done = std::move(on_done)]() mutable {
        ReadInto(url, *state);
        if (!on_done) return;
        if (auto q = weak_queue.lock()) q->Post(std::move(on_done));
      });
  return read;
}

// Destroying a thread that is still joinable would terminate the program, so this blocks until the
// read ends.
WebRead::~WebRead() {
  if (worker_.joinable()) worker_.join();
}

bool WebRead::IsDone() const {
  std::lock_guard lock(state_->mutex);
  return state_->done;
}

std::string WebRead::Error() const {
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

std::string WebRead::Bytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->done ? state_->bytes : std::string();
}

std::string WebRead::TakeBytes() {
  std::lock_guard lock(state_->mutex);
  if (!state_->done) return {};
  return std::exchange(state_->bytes, {});
}

}  // namespace engine
