#pragma once
// Runs independent steps of a batch on a few threads. The pipeline's work per
// file (reading, compiling, ciphering, hashing, storing) needs no order, but
// its errors and its progress do: the error of the lowest failing index is
// the one thrown, and the progress comes from one thread at a time.

#include <cstddef>
#include <functional>

namespace tools {

// Threads for a batch of n items: up to 8, never more than the cores or n.
size_t WorkerCount(size_t n);

// Calls body(worker, i) for every i below n, worker < WorkerCount(n) naming
// the thread (for per-thread state). After each item, done(items done so
// far) runs under a lock, when set. Once an item failed, the items not yet
// started are skipped; the exception of the lowest failing index is rethrown
// after every thread has stopped.
void ParallelFor(size_t n, const std::function<void(size_t worker, size_t i)>& body,
                 const std::function<void(size_t done)>& done = {});

}  // namespace tools
