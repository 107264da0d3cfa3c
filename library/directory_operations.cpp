/*
 * Checks, lists, creates, deletes and moves folders through std::filesystem. The calls that take
 * an error_code have their failures turned into exceptions by Fail, so callers see one message
 * form of action, path and reason. Both listing methods share List and differ just in the kind of
 * entry they keep. No state is held between calls.
 */
#include "library/directory_operations.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "library/wildcard.h"

namespace library {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& why) {
  throw std::runtime_error(what + " " + path.string() + ": " + why);
}

// The missing folder is tested before ec because status() may set ec for it too, and the plain "no
// such folder" would then be lost.
void RequireFolder(const std::string& what, const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) Fail(what, path, "no such folder");
  if (ec) Fail(what, path, ec.message());
  if (!fs::is_directory(status)) Fail(what, path, "not a folder");
}

enum class Kind { Files, Folders };

std::vector<std::string> List(const fs::path& path, const std::string& pattern, bool recursive,
                              Kind kind) {
  RequireFolder("cannot list", path);
  std::vector<std::string> found;
  // is_directory and is_regular_file look through links, so a link counts as its target's kind. A
  // broken link is neither and is left out, as is an entry whose kind cannot be read. The pattern
  // is matched against the last path component, not the whole path.
  const auto take = [&](const fs::directory_entry& entry) {
    std::error_code ec;
    const bool folder = entry.is_directory(ec);
    const bool file = !folder && entry.is_regular_file(ec);
    if ((kind == Kind::Folders ? folder : file) &&
        MatchesWildcard(entry.path().filename().string(), pattern))
      found.push_back(entry.path().string());
  };
  std::error_code ec;
  if (recursive) {
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
      take(*it);
  } else {
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  // An error ends either loop through ec. The entries found so far are then dropped, so a caller
  // gets a full listing or an exception.
  if (ec) Fail("cannot list", path, ec.message());
  // Iteration order is unspecified. The sort compares whole paths byte by byte, so "B.txt" comes
  // before "a.txt".
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool DirectoryOperations::Exists(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

void DirectoryOperations::CreateDirectory(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Fail("cannot create the folder", path, ec.message());
  if (!Exists(path)) Fail("cannot create the folder", path, "a file is in the way");
}

void DirectoryOperations::Delete(const fs::path& path, bool recursive) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is refused as "not a folder" and
  // its target stays untouched.
  const auto status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) Fail("cannot delete", path, "no such folder");
  if (!fs::is_directory(status)) Fail("cannot delete", path, "not a folder");
  if (recursive) {
    fs::remove_all(path, ec);
  } else if (!fs::is_empty(path, ec) && !ec) {
    Fail("cannot delete", path, "the folder is not empty");
  } else if (!ec) {
    fs::remove(path, ec);
  }
  if (ec) Fail("cannot delete", path, ec.message());
}

std::vector<std::string> DirectoryOperations::GetFiles(const fs::path& path,
                                                       const std::string& pattern, bool recursive) {
  return List(path, pattern, recursive, Kind::Files);
}

std::vector<std::string> DirectoryOperations::GetDirectories(const fs::path& path,
                                                             const std::string& pattern,
                                                             bool recursive) {
  return List(path, pattern, recursive, Kind::Folders);
}

void DirectoryOperations::Move(const fs::path& from, const fs::path& to) {
  RequireFolder("cannot move", from);
  std::error_code ec;
  // rename() may replace an existing empty folder without complaint, hence the test first.
  // symlink_status makes a broken link at the target count as existing too.
  if (fs::exists(fs::symlink_status(to, ec))) Fail("cannot move to", to, "it exists");
  fs::rename(from, to, ec);
  if (ec) Fail("cannot move " + from.string() + " to", to, ec.message());
}

std::string DirectoryOperations::GetCurrentDirectory() {
  // Can throw std::filesystem::filesystem_error, which is itself a std::runtime_error.
  return fs::current_path().string();
}

}  // namespace library
