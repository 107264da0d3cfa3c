#include "app/boot_scene.h"

namespace app {

void BuildBootScene(engine::Engine& /*engine*/, const std::filesystem::path& /*build_folder*/) {
  // Empty until the host and its subsystems bring their scene objects.
}

}  // namespace app
