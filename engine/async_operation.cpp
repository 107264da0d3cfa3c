#include "engine/async_operation.h"

#include <utility>

#include "engine/engine.h"
#include "engine/main_thread_queue.h"

namespace engine {

void AsyncOperation::SetCompleted(Completed completed) {
  completed_ = std::move(completed);
  if (done_ && completed_) std::exchange(completed_, nullptr)(shared_from_this());
}

void AsyncOperation::Start(const Ref<AsyncOperation>& operation, Engine& engine) {
  operation->queue_ = engine.Queue();
  engine.Queue()->Post([operation] { operation->RunStep(); });
}

void AsyncOperation::RunStep() {
  if (done_) return;
  bool finished = false;
  try {
    finished = Step();
  } catch (...) {
    Finish();
    throw;
  }
  if (finished) return Finish();
  // Posted while the queue runs, the job waits for the next frame.
  if (auto queue = queue_.lock()) queue->Post([self = shared_from_this()] { self->RunStep(); });
}

void AsyncOperation::Finish() {
  done_ = true;
  progress_ = 1;
  // Let go of the callback (and what it holds) once it has run.
  if (auto completed = std::exchange(completed_, nullptr)) completed(shared_from_this());
}

}  // namespace engine
