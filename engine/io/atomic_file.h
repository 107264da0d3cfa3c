#pragma once
// Whole-file writes that replace the old file atomically: the content goes to
// a temporary file in the same folder, is flushed to disk, then renamed over
// the target. A crash at any moment leaves the old or the new content.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// Throws std::runtime_error (the target untouched) when any step fails.
// before_rename, when set, runs between the flush and the rename.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         void (*before_rename)() = nullptr);

// As WriteFileAtomically, without the flush before the rename: a killed
// process still leaves the old or the new content, but after a power loss
// the file may be short until FlushFileSystemOf has run. For many small files
// flushed together (one flush instead of one per file).
void WriteFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content);

// Flushes every write of the file system that holds the path (syncfs).
// Throws std::runtime_error when it cannot.
void FlushFileSystemOf(const std::filesystem::path& path);

// Removes what writes of the target left behind when their process was killed
// before the rename: regular files named <target>.tmp.<pid> whose pid is this
// process or no running process. Files of running processes (another instance
// saving right now) stay. Best effort: never throws; returns how many went.
size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target);

}  // namespace engine
