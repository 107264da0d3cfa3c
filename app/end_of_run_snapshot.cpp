/*
 * Writes the snapshot on quit; a failure becomes a log line and a flag, so quitting goes on.
 */
#include "app/end_of_run_snapshot.h"

#include <stdexcept>

#include "app/snapshot_painter.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace app {

void EndOfRunSnapshot::OnQuit() {
  try {
    WriteSnapshot(Owner().OwningEngine(), file_);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("m3shell: ") + e.what());
    failed_ = true;
  }
}

}  // namespace app
