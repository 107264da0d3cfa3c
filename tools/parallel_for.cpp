/*
 * Spreads a batch over threads that take the next index from a shared counter, with the caller
 * working as worker 0.
 */
#include "tools/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tools {

size_t WorkerCount(size_t n) {
  // hardware_concurrency may return 0 when unknown, hence the lower limit of 1. Four cores and 100
  // items give 4; no items give 1.
  return std::max<size_t>(1, std::min<size_t>({8, std::thread::hardware_concurrency(), n}));
}

void ParallelFor(size_t n, const std::function<void(size_t, size_t)>& body,
                 const std::function<void(size_t)>& done) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;  // the fields below
  size_t finished = 0;
  size_t failed_index = n;
  std::exception_ptr failure;
  auto work = [&](size_t worker) {
    // Indexes are handed out in rising order and a claimed one is always run, so every index below
    // a failing one gets its chance to fail too.
    for (size_t i; !failed && (i = next++) < n;) {
      try {
        body(worker, i);
        std::lock_guard lock(mutex);
        ++finished;
        if (done) done(finished);
      } catch (...) {
        std::lock_guard lock(mutex);
        failed = true;
        if (i < failed_index) {
          failed_index = i;
          failure = std::current_exception();
        }
      }
    }
  };
  const size_t workers = WorkerCount(n);
  std::vector<std::thread> threads;
  for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
  work(0);
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tools
