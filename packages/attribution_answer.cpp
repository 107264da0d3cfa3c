#include "packages/attribution_answer.h"

#include "engine/engine.h"

namespace packages {

void AttributionAnswer::Schedule(scripting::LuaFunction<void(TextMap)> callback, TextMap answer) {
  callback_ = std::move(callback);
  answer_ = std::move(answer);
  due_frame_ = engine::Engine::Current().Clock().frame_count + 1;
}

void AttributionAnswer::OnFrame() {
  if (!callback_ || engine::Engine::Current().Clock().frame_count < due_frame_) return;
  auto callback = std::move(callback_);
  callback_.Reset();
  callback(answer_);  // a Lua error is the frame moment's, logged by the engine
}

}  // namespace packages
