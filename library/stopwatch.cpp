/*
 * Splits elapsed time into banked_, the sum of finished runs, and the current run since started_,
 * which counts only while running_ is set. Stop moves the current run into the bank.
 */
#include "library/stopwatch.h"

namespace library {

std::shared_ptr<Stopwatch> Stopwatch::StartNew() {
  auto watch = std::make_shared<Stopwatch>();
  watch->Start();
  return watch;
}

void Stopwatch::Start() {
  // Setting started_ again here would lose the time of the current run.
  if (running_) return;
  started_ = Clock::now();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  banked_ += Clock::now() - started_;
  running_ = false;
}

void Stopwatch::Reset() {
  banked_ = {};
  running_ = false;
}

void Stopwatch::Restart() {
  banked_ = {};
  started_ = Clock::now();
  running_ = true;
}

Stopwatch::Clock::duration Stopwatch::Elapsed() const {
  return running_ ? banked_ + (Clock::now() - started_) : banked_;
}

int64_t Stopwatch::ElapsedTicks() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Elapsed()).count();
}

}  // namespace library
