/*
 * Checks the queue that carries jobs from any thread to the engine's main thread. Post adds a job
 * through a shared handle, and Step runs the waiting ones in order. A job posted by a running job
 * waits for the next Step, and a handle that outlives the engine refuses new jobs.
 */
#include <thread>

#include "engine/main_thread_queue.h"
#include "tests/engine/engine_fixture.h"

namespace {

using QueueTest = enginetest::EngineTest;

TEST_F(QueueTest, JobsFromManyThreadsRunOnceOnTheMainThreadInPostingOrder) {
  constexpr int kThreads = 8, kJobs = 500;
  const auto main_id = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  int off_main = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t, queue = engine_->Queue()] {
      for (int i = 0; i < kJobs; ++i)
        queue->Post([&, t, i] {
          if (std::this_thread::get_id() != main_id) ++off_main;
          // Needs no lock, because jobs and the loop that sums the sizes share the main thread.
          seen[t].push_back(i);
        });
    });
  }
  // Steps while the workers are still posting, until all 8 * 500 = 4000 jobs have run.
  while (true) {
    engine_->Step();
    size_t total = 0;
    for (auto& s : seen) total += s.size();
    bool done = total == size_t(kThreads) * kJobs;
    if (done) break;
    std::this_thread::yield();
  }
  for (auto& w : workers) w.join();
  // One more frame would expose a job that runs twice.
  engine_->Step();
  EXPECT_EQ(off_main, 0);
  for (auto& s : seen) {
    ASSERT_EQ(s.size(), size_t(kJobs));                  // each job exactly once
    for (int i = 0; i < kJobs; ++i) ASSERT_EQ(s[i], i);  // posting order per thread
  }
}

TEST_F(QueueTest, JobPostedByAJobRunsInTheNextFrameAndErrorsAreContained) {
  engine::LogCapture log;
  std::vector<std::string> order;
  auto queue = engine_->Queue();
  queue->Post([&] {
    order.push_back("first");
    queue->Post([&] { order.push_back("posted by first"); });
    // Thrown after the nested post, so both that job and the second one must survive the failure.
    throw std::runtime_error("job failed");
  });
  queue->Post([&] { order.push_back("second"); });
  engine_->Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  engine_->Step();
  EXPECT_EQ(order.back(), "posted by first");
  EXPECT_TRUE(log.Contains("job failed"));
}

TEST_F(QueueTest, PostingAfterTheEngineIsGoneIsDropped) {
  auto queue = engine_->Queue();
  engine_.Reset();
  bool ran = false;
  EXPECT_FALSE(queue->Post([&] { ran = true; }));
  EXPECT_EQ(queue->RunPending(), 0u);
  EXPECT_FALSE(ran);
}

}  // namespace
