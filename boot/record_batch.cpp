/*
 * Collects records together with the files they depend on, and writes the records to the
 * preferences only after those files are flushed.
 */
#include "boot/record_batch.h"

#include "engine/io/atomic_file.h"
#include "engine/preferences.h"

namespace boot {

void RecordBatch::Add(std::string key, std::string value, std::filesystem::path file,
                      Clock::time_point now) {
  // Only the first record of a batch starts the clock: records added at 0 ms and 900 ms are both
  // due at 1000 ms.
  if (records_.empty()) oldest_ = now;
  records_.emplace_back(std::move(key), std::move(value));
  files_.push_back(std::move(file));
}

bool RecordBatch::Due(Clock::time_point now) const {
  return !records_.empty() && now - oldest_ >= kMaxWait;
}

void RecordBatch::Commit(engine::Preferences& prefs) {
  if (records_.empty()) return;
  engine::FlushFiles(files_);
  for (auto& [key, value] : records_) prefs.SetString(key, std::move(value));
  records_.clear();
  files_.clear();
}

}  // namespace boot
