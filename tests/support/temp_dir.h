/*
 * Gives each test a private path, named from the process id and a per-process counter, so fixtures
 * and parallel test processes do not share files.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed on destruction.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("m3test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids recur, so leftovers of an earlier process are cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which would end the process here.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
