/*
 * Tells RuntimeManager when this listener is enabled or disabled, for its listener count.
 */
#include "packages/audio_listener.h"

#include "packages/runtime_manager.h"

namespace packages {

void AudioListener::OnEnable() {
  RuntimeManager::ListenerEnabled();
}
void AudioListener::OnDisable() {
  RuntimeManager::ListenerDisabled();
}

}  // namespace packages
