#pragma once
// Path texts taken apart and put together, without touching the file system.
// '/' separates folders.

#include <string>

namespace library {

struct PathOperations {
  // `second` appended to `first` with one separator; a rooted `second`
  // stands alone. An empty part is skipped.
  static std::string Combine(const std::string& first, const std::string& second);
  // The last part: "a/b.txt" -> "b.txt"; "a/" -> "".
  static std::string GetFileName(const std::string& path);
  // The file name's extension with its dot: "a/b.tar.gz" -> ".gz"; "" without one.
  static std::string GetExtension(const std::string& path);
  // "a/b.tar.gz" -> "b.tar".
  static std::string GetFileNameWithoutExtension(const std::string& path);
  // Everything before the last separator: "a/b/c.txt" -> "a/b"; "c.txt" -> "";
  // "/c" -> "/".
  static std::string GetDirectoryName(const std::string& path);
};

}  // namespace library
