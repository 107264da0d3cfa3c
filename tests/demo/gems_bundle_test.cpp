// The demo's gem sprites as the game gets them: the streamed bundle
// a/gems.bundle, loaded by Lua in the real runner.

#include "tests/demo/demo_lua_build.h"

namespace demo_test {
namespace {

using DemoGemsBundleTest = DemoLuaBuild;

TEST_F(DemoGemsBundleTest, LuaLoadsSixGemSpritesFromTheStreamedBundle) {
  ExpectAllPassed(Run("gems_bundle.lua"), "gems bundle", 6 * 6);
}

}  // namespace
}  // namespace demo_test
