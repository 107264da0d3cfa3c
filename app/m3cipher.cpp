// m3cipher: ciphers Lua files with a build's key, for its resources.
//   m3cipher --build DIR SOURCE_DIR   every *.lua under SOURCE_DIR into DIR/resources
//   m3cipher --build DIR IN OUT       one file (also deciphers: the cipher is symmetric)

#include <filesystem>
#include <iostream>
#include <string>

#include "app/cipher_tool.h"

namespace {
constexpr const char* kUsage =
    "usage: m3cipher --build DIR SOURCE_DIR\n"
    "       m3cipher --build DIR IN OUT";
}

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 5) || std::string(argv[1]) != "--build") {
    std::cerr << kUsage << "\n";
    return 2;
  }
  const std::filesystem::path build = argv[2];
  try {
    app::UseKeyOfBuild(build);
    if (argc == 4) {
      for (const auto& name : app::CipherTree(argv[3], build / "resources"))
        std::cout << "ciphered " << name << "\n";
    } else {
      app::CipherFile(argv[3], argv[4]);
    }
  } catch (const std::exception& e) {
    std::cerr << "m3cipher: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
