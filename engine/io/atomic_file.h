#pragma once
// Files written whole and put in place atomically: the content goes to a
// temporary file in the same folder, is flushed to disk, then renamed over
// the target. A crash at any moment leaves the old or the new content.
//
// The temporary file of a target is named <target>.tmp.<pid>. A write killed
// before its rename leaves it behind; the first write of a process into a
// folder removes what killed processes left there (RemoveStaleTemporaryFilesIn).

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

// A file written piece by piece, for contents too large to hold in memory.
// Nothing is at the target until Commit; a writer destroyed uncommitted (an
// error on the way) removes its temporary file. Missing folders above the
// target are created. Every failure is a std::runtime_error.
class AtomicFileWriter {
 public:
  // flush: Commit flushes the file to disk before the rename (see
  // WriteFileAtomicallyUnflushed for when not to).
  explicit AtomicFileWriter(const std::filesystem::path& target, bool flush = true);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Flushes, runs before_rename when set, renames over the target. On a
  // failure the target is untouched and the temporary file gone.
  void Commit(void (*before_rename)() = nullptr);

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool flush_;
};

// Throws std::runtime_error (the target untouched) when any step fails.
// before_rename, when set, runs between the flush and the rename.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         void (*before_rename)() = nullptr);

// As WriteFileAtomically, without the flush before the rename: a killed
// process still leaves the old or the new content, but after a power loss
// the file may be short until FlushFileSystemOf has run. For many small files
// flushed together (one flush instead of one per file).
void WriteFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content);

// A file that is not there yet, put in place whole, unflushed as above: its
// bytes go to an unnamed file of the folder, which is then linked under the
// target's name, one change of the folder instead of two (a create and a
// rename), and nothing is left behind by a killed process. False, with
// nothing written, when the target is there already. Where the file system
// has no unnamed files, it is written as WriteFileAtomicallyUnflushed does.
// For folders whose files are only ever added, such as content-addressed
// objects. Throws std::runtime_error when a step fails.
bool CreateFileAtomicallyUnflushed(const std::filesystem::path& target, std::string_view content);

// Flushes every write of the file system that holds the path (syncfs).
// Throws std::runtime_error when it cannot.
void FlushFileSystemOf(const std::filesystem::path& path);

// Flushes the content of each file (fdatasync), then each of their folders
// (fsync), so their names too survive a power loss: what WriteFileAtomically
// would have flushed for each of them, for files written unflushed. Only
// these files' writes are waited for. Throws std::runtime_error when any
// cannot be flushed.
void FlushFiles(const std::vector<std::filesystem::path>& files);

// Removes what writes of the target left behind when their process was killed
// before the rename: regular files named <target>.tmp.<pid> whose pid is this
// process or no running process. Files of running processes (another instance
// saving right now) stay. For a file about to be read (it is not being
// written by this process). Best effort: never throws; returns how many went.
size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// The same for every target in the folder: regular files named
// <name>.tmp.<pid> whose pid is no running process. Those of this process stay
// (another thread may be writing one). Best effort: never throws; returns how
// many went. Writers call it once per folder and process.
size_t RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder);

}  // namespace engine
