#pragma once
// The records (preferences) of stored code files, held back until their
// files are on the disk. A code file is written unflushed and renamed into
// place at once (a kill of the process loses nothing the kernel holds); its
// record is set only after a flush of the whole file system has brought
// every file written before it to the disk, so a record never names a file
// a power loss could leave short. One flush covers every file of a batch,
// instead of one flush per file.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Preferences;
}

namespace boot {

class RecordBatch {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a record may wait for its flush while downloads go on.
  static constexpr std::chrono::milliseconds kMaxWait{1000};

  void Add(std::string key, std::string value, Clock::time_point now = Clock::now());
  bool Empty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  // The oldest record has waited kMaxWait.
  bool Due(Clock::time_point now = Clock::now()) const;

  // Flushes the file system of `folder`, then sets every record in prefs
  // (saved with the preferences, which are written whole); empty after.
  // Throws std::runtime_error when the flush fails, keeping the records.
  void Commit(const std::filesystem::path& folder, engine::Preferences& prefs);

 private:
  std::vector<std::pair<std::string, std::string>> records_;
  Clock::time_point oldest_{};
};

}  // namespace boot
