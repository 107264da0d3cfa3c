#pragma once
// Folder operations on paths the game names. Listings give the paths of what
// they find (the folder given, joined with the names below it), sorted, so
// the same tree lists the same way everywhere. Links are listed as what they
// point to and never followed into. Failures are std::runtime_error naming
// the path and the reason.

#include <filesystem>
#include <string>
#include <vector>

namespace library {

struct DirectoryOperations {
  static bool Exists(const std::filesystem::path& path);
  // The folder and every missing folder above it; an existing one is fine.
  static void CreateDirectory(const std::filesystem::path& path);
  // Only an empty folder, unless `recursive`. A missing folder is an error.
  static void Delete(const std::filesystem::path& path, bool recursive);
  // Files (or folders) whose names match `pattern` ('*' and '?', see
  // wildcard.h), in the folder or, with `recursive`, anywhere below it.
  static std::vector<std::string> GetFiles(const std::filesystem::path& path,
                                           const std::string& pattern, bool recursive);
  static std::vector<std::string> GetDirectories(const std::filesystem::path& path,
                                                 const std::string& pattern, bool recursive);
  // Renames the folder; the target must not exist.
  static void Move(const std::filesystem::path& from, const std::filesystem::path& to);
  static std::string GetCurrentDirectory();
};

}  // namespace library
