#pragma once
// The records (preferences) of stored code files, held back until their
// files are on the disk. A code file is written unflushed and renamed into
// place at once (a kill of the process loses nothing the kernel holds); its
// record is set only after its content and its folder have been flushed, so
// a record never names a file a power loss could leave short. The flushes
// of a batch run back to back: the first journal commit takes the others'
// metadata along, so a batch costs about one flush instead of one per file.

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

  // The record key = value, once `file` is flushed.
  void Add(std::string key, std::string value, std::filesystem::path file,
           Clock::time_point now = Clock::now());
  bool Empty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  // The oldest record has waited kMaxWait.
  bool Due(Clock::time_point now = Clock::now()) const;

  // Flushes the files, then sets every record in prefs (saved with the
  // preferences, which are written whole); empty after. Throws
  // std::runtime_error when a flush fails, keeping the records.
  void Commit(engine::Preferences& prefs);

 private:
  std::vector<std::pair<std::string, std::string>> records_;
  std::vector<std::filesystem::path> files_;
  Clock::time_point oldest_{};
};

}  // namespace boot
