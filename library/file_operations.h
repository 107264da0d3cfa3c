#pragma once
// Whole-file operations on paths the game names. Reads go through the tree's
// whole-file reader; whole-file writes replace the file atomically (written
// whole beside it, then renamed over it), creating missing folders. Every
// failure is a std::runtime_error naming the path and the reason. Paths from
// Lua arrive checked (no NUL byte: scripting's conversion to a path).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/file_stream.h"

namespace library {

struct FileOperations {
  // A file is there (a folder is not a file).
  static bool Exists(const std::filesystem::path& path);

  // The bytes of an existing file; text and bytes are the same to Lua.
  static std::string ReadAllBytes(const std::filesystem::path& path);
  // The file's lines without their "\n" or "\r\n"; a final line break ends
  // the last line rather than starting an empty one.
  static std::vector<std::string> ReadAllLines(const std::filesystem::path& path);

  static void WriteAllBytes(const std::filesystem::path& path, const std::string& bytes);
  // Adds to the end of the file, created when absent. Not atomic: it extends
  // the file in place.
  static void AppendAllText(const std::filesystem::path& path, const std::string& text);

  // Nothing happens when no file is there; a folder is refused.
  static void Delete(const std::filesystem::path& path);
  // The copy is written whole and atomically; an existing target is replaced
  // only with `overwrite`.
  static void Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                   bool overwrite);
  // Renames the file; the target must not exist.
  static void Move(const std::filesystem::path& from, const std::filesystem::path& to);
  // Seconds since 1970-01-01 UTC, with the fraction the file system keeps.
  static double GetLastWriteTime(const std::filesystem::path& path);

  // A stream on the file; see engine/io/file_stream.h for modes and access.
  static std::shared_ptr<engine::FileStream> Open(const std::filesystem::path& path,
                                                  engine::FileOpenMode mode,
                                                  engine::FileAccess access);
  static std::shared_ptr<engine::FileStream> Open(const std::filesystem::path& path,
                                                  engine::FileOpenMode mode);
};

}  // namespace library
