// The event system and the standalone input module as settings: written,
// read back and copied with every setting, the first selection pointing into
// the copy.
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/instantiate.h"
#include "tests/support/kind_settings.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::EventSystem;
using engine::Ref;
using engine::SceneObject;
using engine::StandaloneInputModule;

// The order matters: the last test takes the event system as Cases()[0].
std::vector<testsupport::KindCase> Cases() {
  return {
      testsupport::CaseOf<EventSystem>("Engine.Events.EventSystem",
                                       [](EventSystem& s, const Ref<SceneObject>& root) {
                                         s.SetEnabled(false);
                                         // The inner call runs first and puts Menu under the root,
                                         // then Play goes under Menu. The selected object thus
                                         // lies two levels down inside the tree that is copied,
                                         // which is what lets a copy point at its own Play.
                                         s.firstSelectedObject = root->OwningEngine().CreateObject(
                                             "Play",
                                             root->OwningEngine().CreateObject("Menu", root));
                                         s.pixelDragThreshold = 4;
                                         s.sendNavigationEvents = false;
                                       }),
      testsupport::CaseOf<StandaloneInputModule>("Engine.Events.StandaloneInputModule",
                                                 [](StandaloneInputModule& m, const auto&) {
                                                   m.SetEnabled(false);
                                                   m.horizontalAxis = "Steer";
                                                   m.verticalAxis = "Climb";
                                                   m.submitButton = "Fire";
                                                   m.cancelButton = "Back";
                                                   m.inputActionsPerSecond = 4;
                                                   m.repeatDelay = 0.25f;
                                                 }),
  };
}

class EventsSettingsTest : public ::testing::Test {
 protected:
  testsupport::TempEngine engine_;
};

TEST_F(EventsSettingsTest, EveryKindWrittenAndReadBackWritesTheSameText) {
  // Neither filler sets an asset, so null is passed where the audio source's test hands over its
  // clip.
  for (const auto& c : Cases()) testsupport::ExpectFileRoundTrip(*engine_, c, nullptr);
}

TEST_F(EventsSettingsTest, CopiesKeepEverySetting) {
  for (const auto& c : Cases()) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

TEST_F(EventsSettingsTest, TheCopysFirstSelectionIsItsOwnObject) {
  // The filler has run on this tree, so Menu and Play exist in the original before it is copied.
  auto root = Cases()[0].build(*engine_);
  auto copy = engine::Instantiate(*root, nullptr);
  const auto selected = copy->GetComponent<EventSystem>()->firstSelectedObject;
  ASSERT_TRUE(selected);
  // Looked up by path from the copy's root, because the original has a Menu and a Play of the same
  // names. A reference copied as it stands would still point at the original's Play and fail this
  // comparison.
  EXPECT_EQ(selected, copy->FindChild("Menu")->FindChild("Play"));
}

}  // namespace
