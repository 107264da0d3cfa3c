#pragma once
// Test-only helpers: a freshly generated cipher key and a temporary folder.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace host_test {

// 64 random printable non-space ASCII characters, different on every run.
inline std::string GenerateKey() {
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<int> pick(0x21, 0x7e);
  std::string key(64, '\0');
  for (char& c : key) c = static_cast<char>(pick(random));
  return key;
}

// A new empty folder under the system temporary folder, removed with its content.
class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("m3host-" + std::to_string(device()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace host_test
