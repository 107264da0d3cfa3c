#pragma once
// A freshly generated cipher key for tests: no key is written into the source.

#include <random>
#include <string>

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

}  // namespace host_test
