#include "boot/download_queue.h"

#include <algorithm>

namespace boot {

std::optional<size_t> DownloadQueue::Start(size_t queued) {
  if (halted_ || in_flight_ >= limit_) return std::nullopt;
  size_t index;
  if (!again_.empty()) {
    index = again_.front();
    again_.pop_front();
  } else if (next_ < queued) {
    index = next_++;
  } else {
    return std::nullopt;
  }
  ++in_flight_;
  return index;
}

bool DownloadQueue::Succeeded() {
  if (in_flight_ > 0) --in_flight_;
  return halted_ && in_flight_ == 0;
}

bool DownloadQueue::Failed(size_t index) {
  if (in_flight_ > 0) --in_flight_;
  failed_.push_back(index);
  halted_ = true;
  return in_flight_ == 0;
}

void DownloadQueue::Resume() {
  // In list order, which is the order they were queued in.
  std::sort(failed_.begin(), failed_.end());
  again_.insert(again_.begin(), failed_.begin(), failed_.end());
  failed_.clear();
  halted_ = false;
}

}  // namespace boot
