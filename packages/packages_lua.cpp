/*
 * Runs the four package registrations one after another and keeps no state itself.
 */
#include "packages/packages_lua.h"

#include "packages/registration.h"

namespace packages {

void RegisterLuaTypes() {
  RegisterTextRendering();
  RegisterAudioEvents();
  RegisterWebView();
  RegisterInstallTracking();
}

}  // namespace packages
