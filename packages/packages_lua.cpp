/*
 * Runs the four registration functions and returns the component kinds gathered by the three that
 * take the list.
 */
#include "packages/packages_lua.h"

#include "packages/registration.h"

namespace packages {

std::vector<ComponentKind> RegisterTypes() {
  std::vector<ComponentKind> kinds;
  RegisterTextRendering(kinds);
  RegisterAudioEvents(kinds);
  RegisterWebView(kinds);
  RegisterInstallTracking();
  return kinds;
}

}  // namespace packages
