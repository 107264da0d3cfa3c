#pragma once
// Work that finishes on a later frame: scene loads, asset loads from bundles,
// web reads. An operation is stepped once per frame through the engine's
// main-thread queue, the first step in the frame after it starts, so nothing
// started during a frame completes in that frame. Operations that complete in
// the same frame do so in the order they were started.
//
// The priority is kept for reading back; the headless engine steps every
// operation every frame, in start order.

#include <functional>
#include <memory>

#include "engine/object.h"

namespace engine {

class Engine;

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  using Completed = std::function<void(const Ref<AsyncOperation>&)>;

  virtual ~AsyncOperation() = default;

  bool IsDone() const { return done_; }
  // 0 to 1; a scene load waits at kActivationProgress until it may activate.
  float Progress() const { return progress_; }
  static constexpr float kActivationProgress = 0.9f;

  // Scene loads only: false holds the load at kActivationProgress.
  bool AllowSceneActivation() const { return allow_activation_; }
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // Called once, with the operation, when it completes; then let go of. Set
  // on an operation that is already done, it is called at once.
  const Completed& CompletedCallback() const { return completed_; }
  void SetCompleted(Completed completed);

  // Steps the operation on the engine's frame loop, from the next frame on,
  // until a step reports it done. An error a step raises ends the operation
  // (it completes) and is logged by the queue.
  static void Start(const Ref<AsyncOperation>& operation, Engine& engine);

 protected:
  // One frame's work; true when the operation is done.
  virtual bool Step() = 0;
  void SetProgress(float progress) { progress_ = progress; }

 private:
  void RunStep();
  void Finish();

  bool done_ = false;
  float progress_ = 0;
  bool allow_activation_ = true;
  int priority_ = 0;
  Completed completed_;
  std::weak_ptr<class MainThreadQueue> queue_;
};

}  // namespace engine
