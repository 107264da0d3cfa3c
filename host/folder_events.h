#pragma once
// Which files in a set of watched folders were written, created, moved or
// removed since the last look, told by the kernel (inotify) rather than found
// by asking each file: a look with nothing new is one system call. A folder is
// watched alone, not its subfolders. Not active where inotify cannot be had;
// then every Watch fails and the caller asks the files itself.

#include <map>
#include <set>
#include <string>

namespace host {

class FolderEvents {
 public:
  FolderEvents();
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  bool Active() const { return fd_ >= 0; }

  // Starts watching the folder (as spelled: events name files folder + "/" +
  // name). False when it cannot: not active, no such folder, the system's
  // limit of watches reached.
  bool Watch(const std::string& folder);
  bool Watching(const std::string& folder) const { return by_folder_.count(folder) != 0; }

  struct Changes {
    std::set<std::string> files;    // folder + "/" + name of each file touched
    std::set<std::string> folders;  // folders no longer watched (removed, moved)
    bool overflow = false;          // events were lost: anything may have changed
    bool Empty() const { return files.empty() && folders.empty() && !overflow; }
  };
  // What happened since the last call; never blocks.
  Changes Take();

 private:
  int fd_ = -1;
  std::map<int, std::string> by_watch_;
  std::map<std::string, int> by_folder_;
};

}  // namespace host
