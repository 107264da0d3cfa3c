#include "boot/record_batch.h"

#include "engine/io/atomic_file.h"
#include "engine/preferences.h"

namespace boot {

void RecordBatch::Add(std::string key, std::string value, Clock::time_point now) {
  if (records_.empty()) oldest_ = now;
  records_.emplace_back(std::move(key), std::move(value));
}

bool RecordBatch::Due(Clock::time_point now) const {
  return !records_.empty() && now - oldest_ >= kMaxWait;
}

void RecordBatch::Commit(const std::filesystem::path& folder, engine::Preferences& prefs) {
  if (records_.empty()) return;
  engine::FlushFileSystemOf(folder);
  for (auto& [key, value] : records_) prefs.SetString(key, std::move(value));
  records_.clear();
}

}  // namespace boot
