// Named scenes and operations that complete on a later frame (a web request
// among them), on a virtual-clock engine.

#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/scene_directory.h"
#include "engine/web/web_request.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::SceneLoadMode;

class SceneDirectoryTest : public enginetest::EngineTest {
 protected:
  engine::SceneDirectory& Scenes() { return engine_->Scenes(); }
  // Keeps the order given by RootsOf, so comparing the result checks the order of the roots as
  // well as which ones belong to the scene.
  std::vector<std::string> RootNames(engine::Scene scene) {
    std::vector<std::string> names;
    for (auto& root : Scenes().RootsOf(scene)) names.push_back(root->Name());
    return names;
  }
};

TEST_F(SceneDirectoryTest, ScenesLoadByNameAndOwnTheRootsTheyMake) {
  engine_->CreateObject("BootThing");
  auto kept = engine_->CreateObject("Kept");
  // Taken out of its scene before any load, so the single load below has one object to destroy and
  // one to spare.
  engine_->KeepAcrossScenes(*kept);
  Scenes().AddScene("Menu", [](engine::Engine& e) { e.CreateObject("MenuRoot"); });
  // The builder uses plain CreateObject, yet its root must land in Overlay although Menu stays
  // active. MadeLater, created by the same call once the load is over, must go to Menu.
  Scenes().AddScene("Overlay", [](engine::Engine& e) { e.CreateObject("OverlayRoot"); });
  std::vector<std::string> heard;
  // The listener looks the name up from the handle, so the scene must already be known to the
  // directory when the event fires.
  Scenes().SceneLoaded().AddListener([&](engine::Scene s, SceneLoadMode mode) {
    heard.push_back(Scenes().NameOf(s) + (mode == SceneLoadMode::Single ? ":single" : ":additive"));
  });
  // This handle is kept past the unload on purpose: asking about a stale one must give false or an
  // empty name, not an error.
  const engine::Scene boot = Scenes().ActiveScene();
  EXPECT_EQ(RootNames(boot), (std::vector<std::string>{"BootThing"}))
      << "kept objects are in no scene";

  const engine::Scene menu = Scenes().LoadScene("Menu", SceneLoadMode::Single);
  // No Step comes between the load and this lookup, so the old objects must be out of reach as
  // soon as LoadScene returns.
  EXPECT_EQ(engine_->Find("BootThing"), nullptr) << "a single load destroys what is not kept";
  EXPECT_NE(engine_->Find("Kept"), nullptr);
  EXPECT_FALSE(Scenes().IsValid(boot)) << "an unloaded scene is forgotten";
  EXPECT_EQ(Scenes().NameOf(boot), "");
  EXPECT_EQ(Scenes().ActiveScene(), menu);

  const engine::Scene overlay = Scenes().LoadScene("Overlay", SceneLoadMode::Additive);
  engine_->CreateObject("MadeLater");
  EXPECT_EQ(Scenes().ActiveScene(), menu) << "an additive load leaves the active scene";
  EXPECT_EQ(Scenes().LoadedCount(), 2);
  // The index is not a place among the loaded scenes, since only two are loaded here.
  EXPECT_EQ(Scenes().BuildIndexOf(overlay), 3);
  EXPECT_EQ(RootNames(overlay), (std::vector<std::string>{"OverlayRoot"}));
  EXPECT_EQ(RootNames(menu), (std::vector<std::string>{"MenuRoot", "MadeLater"}))
      << "objects made later belong to the active scene";
  EXPECT_EQ(heard, (std::vector<std::string>{"Menu:single", "Overlay:additive"}));
}

TEST_F(SceneDirectoryTest, NamesThatCannotLoadAreErrorsNamingThem) {
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {{"Nowhere", "no scene is named \"Nowhere\""},
                        {"Boot", "\"Boot\" is built by the app"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one braced list.
    for (auto load : {+[](engine::SceneDirectory&d, const std::string&n) {
                        d.LoadScene(n, SceneLoadMode::Single);
                      },
                      +[](engine::SceneDirectory&d, const std::string&n) {
                        // The asynchronous form must refuse a bad name in the call itself; no
                        // frame is stepped here that could report it later.
                        d.LoadSceneAsync(n, SceneLoadMode::Single);
                      }}) {
      try {
        load(Scenes(), c.name);
        ADD_FAILURE() << "loaded";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_THROW(Scenes().AddScene("Empty", nullptr), std::invalid_argument);
  EXPECT_THROW(Scenes().AddScene("", nullptr), std::invalid_argument);
  EXPECT_EQ(Scenes().LoadedCount(), 1);
}

TEST_F(SceneDirectoryTest, OperationsCompleteOnLaterFramesInStartOrder) {
  // Brings the clock to frame 1, so operations started below can complete in frame 2 at the
  // earliest.
  engine_->Step();
  std::vector<std::string> done;
  // Makes a callback that records the name and the frame, such as "first@2". If the operation did
  // not yet count as done when its callback ran, the entry would be "first@2!" and the comparison
  // would fail.
  auto note = [&](const char* name) {
    return [&done, name](const engine::Ref<engine::AsyncOperation>& op) {
      done.push_back(std::string(name) + "@" +
                     std::to_string(engine::Engine::Current().Clock().frame_count) +
                     (op->IsDone() ? "" : "!"));
    };
  };
  // Started before the others but held back, so the test also shows that a waiting load does not
  // block those started after it.
  auto held = Scenes().LoadSceneAsync("Empty", SceneLoadMode::Additive);
  held->SetAllowSceneActivation(false);
  held->SetCompleted(note("held"));
  auto first = Scenes().LoadSceneAsync("Empty", SceneLoadMode::Additive);
  first->SetCompleted(note("first"));
  auto web = engine::WebRequest::Get("https://example.invalid/");
  // The request needs no network: it ends in an error because of its kind of URL. A failed request
  // still completes and calls back like a successful one.
  auto request = web->Send(*engine_);
  request->SetCompleted(note("web"));
  EXPECT_FALSE(first->IsDone());
  EXPECT_EQ(Scenes().LoadedCount(), 1) << "nothing loads in the frame the load starts";

  engine_->Step();  // frame 2
  EXPECT_EQ(done, (std::vector<std::string>{"first@2", "web@2"}));
  EXPECT_EQ(held->Progress(), engine::AsyncOperation::kActivationProgress);
  EXPECT_EQ(web->Result(), engine::WebRequestResult::ConnectionError);
  EXPECT_NE(web->Error().find("only file URLs"), std::string::npos) << web->Error();

  // Runs frames 3 to 5, in which the held load must stay where it is.
  for (int i = 0; i < 3; ++i) engine_->Step();
  EXPECT_FALSE(held->IsDone()) << "held until activation is allowed";
  held->SetAllowSceneActivation(true);
  engine_->Step();  // frame 6
  EXPECT_EQ(done.back(), "held@6");
  // The starting scene plus Empty twice: an additive load of a name already loaded adds another
  // scene.
  EXPECT_EQ(Scenes().LoadedCount(), 3);
  // A stored callback would keep alive whatever it captured for as long as the operation lives.
  EXPECT_FALSE(held->CompletedCallback()) << "the callback is let go of once called";
}

TEST_F(SceneDirectoryTest, AFailedStepCompletesTheOperationAndIsLogged) {
  Scenes().AddScene("Broken", [](engine::Engine&) { throw std::runtime_error("builder broke"); });
  engine::LogCapture log;
  // Unlike a bad name, a builder that throws does not make this call fail, because the builder
  // runs in a later Step. The error goes to the log, and the operation still completes so that
  // nobody waits on it for ever.
  auto op = Scenes().LoadSceneAsync("Broken", SceneLoadMode::Additive);
  bool called = false;
  op->SetCompleted([&](const engine::Ref<engine::AsyncOperation>&) { called = true; });
  engine_->Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(called);
  EXPECT_TRUE(log.Contains("builder broke"));
}

}  // namespace
