// The demo's match-3 rules (demo/source/match3) in the real runner.

#include "tests/demo/demo_lua_build.h"

namespace demo_test {
namespace {

using DemoRulesTest = DemoLuaBuild;

TEST_F(DemoRulesTest, KnownBoardsSwapsCascadesAndSeeds) {
  ExpectAllPassed(Run("rules_cases.lua"), "rules cases", 70);
}

TEST_F(DemoRulesTest, TheBotPlaysFiftySeededLevelsByTheRules) {
  const testsupport::CommandOutcome run = Run("bot_levels.lua");
  // Every move of every level brings dozens of checks.
  ExpectAllPassed(run, "bot levels", 50 * 100);
  EXPECT_NE(run.output.find("bot levels: 50 levels"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace demo_test
