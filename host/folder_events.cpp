#include "host/folder_events.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

// Saves land as writes, or as a new file moved over the old one (editors that
// save atomically); removals and renames away count as changes too.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderEvents::FolderEvents() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderEvents::~FolderEvents() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderEvents::Watch(const std::string& folder) {
  if (fd_ < 0) return false;
  if (Watching(folder)) return true;
  const int watch = ::inotify_add_watch(fd_, folder.c_str(), kEvents | IN_ONLYDIR);
  if (watch < 0) return false;
  // One folder spelled two ways gives one watch; the later spelling names it.
  if (auto old = by_watch_.find(watch); old != by_watch_.end()) by_folder_.erase(old->second);
  by_watch_[watch] = folder;
  by_folder_[folder] = watch;
  return true;
}

FolderEvents::Changes FolderEvents::Take() {
  Changes changes;
  if (fd_ < 0) return changes;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EAGAIN: nothing more
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) {
        changes.overflow = true;
        continue;
      }
      auto folder = by_watch_.find(event.wd);
      if (folder == by_watch_.end()) continue;
      if (event.mask & IN_IGNORED) {  // the watch is gone with its folder
        changes.folders.insert(folder->second);
        by_folder_.erase(folder->second);
        by_watch_.erase(folder);
        continue;
      }
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        // A moved folder's watch would follow it under another name.
        changes.folders.insert(folder->second);
        ::inotify_rm_watch(fd_, folder->first);
        by_folder_.erase(folder->second);
        by_watch_.erase(folder);
        continue;
      }
      if (event.len > 0) changes.files.insert(folder->second + "/" + name);
    }
  }
  return changes;
}

}  // namespace host
