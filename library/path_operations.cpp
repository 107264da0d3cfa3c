/*
 * Works on path text alone by looking for '/' and '.', so results don't depend on what exists on
 * disk. The two extension functions first reduce the path to its last part, which keeps a dot in a
 * folder name from counting: "a.d/b" has no extension.
 */
#include "library/path_operations.h"

namespace library {

std::string PathOperations::Combine(const std::string& first, const std::string& second) {
  if (second.empty()) return first;
  if (first.empty() || second.front() == '/') return second;
  return first.back() == '/' ? first + second : first + "/" + second;
}

std::string PathOperations::GetFileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathOperations::GetExtension(const std::string& path) {
  const std::string name = GetFileName(path);
  const size_t dot = name.rfind('.');
  // "name." has no extension.
  if (dot == std::string::npos || dot + 1 == name.size()) return "";
  return name.substr(dot);
}

std::string PathOperations::GetFileNameWithoutExtension(const std::string& path) {
  const std::string name = GetFileName(path);
  const size_t dot = name.rfind('.');
  // Drops the final dot too, so "name." gives "name"; ".cfg" gives "".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string PathOperations::GetDirectoryName(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // Skips a run of separators, so "a//b" gives "a", not "a/".
  const size_t end = path.find_last_not_of('/', slash);
  if (end == std::string::npos) return "/";  // in the root
  return path.substr(0, end + 1);
}

}  // namespace library
