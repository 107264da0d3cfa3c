/*
 * Drives an engine through frames, activation, scene loads and quitting, and checks which
 * component callbacks arrive and in what order. Recorder components append "tag:moment" strings to
 * a journal, so a whole run can be compared with a list. Plain sequences sit in a table of scripts
 * that one parameterised test runs; cases that need their own component type, the clock or the log
 * are separate tests. In a Step a component gets first (once), physics, frame and late, and the
 * fixture's timing puts two physics steps of 0.05 s into each 0.1 s frame.
 */
#include <functional>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// One row of the table. The comparison with expected is exact, so an extra, missing or reordered
// entry fails the case.
struct LifecycleCase {
  const char* name;
  std::function<void(Engine&, Journal&)> script;
  Journal expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LifecycleCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
  *os << c.name;
}

// The component is given the journal's address and writes to it in later callbacks, so the journal
// must outlive those calls.
Ref<Recorder> Add(Ref<SceneObject> o, const char* tag, Journal& j) {
  return o->AddComponent<Recorder>(tag, &j);
}

class LifecycleOrder : public enginetest::EngineTest,
                       public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, MomentsArriveInOrder) {
  GetParam().script(*engine_, journal_);
  EXPECT_EQ(journal_, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveObject",
     [](Engine& e, Journal& j) {
       // create and enable are logged at once, inside AddComponent; first waits for the Step.
       Add(e.CreateObject("a"), "A", j);
       e.Step();
     },
     {"A:create", "A:enable", "A:first", "A:physics", "A:physics", "A:frame", "A:late"}},
    {"AddToInactiveObjectThenActivate",
     [](Engine& e, Journal& j) {
       auto o = e.CreateObject("a");
       o->SetActive(false);
       Add(o, "A", j);
       e.Step();
       // The marker splits the journal: nothing stands between "A:create" and "--", so the Step on
       // the inactive object called nothing.
       j.push_back("--");
       o->SetActive(true);
       e.Step();
     },
     {"A:create", "--", "A:enable", "A:first", "A:physics", "A:physics", "A:frame", "A:late"}},
    {"DisableAndEnableBehaviour",
     [](Engine&, Journal& j) {
       auto o = Engine::Current().CreateObject("a");
       auto a = Add(o, "A", j);
       a->SetEnabled(false);
       // Repeating the current state is not a change, so only one "A:disable" is expected.
       a->SetEnabled(false);
       a->SetEnabled(true);
     },
     {"A:create", "A:enable", "A:disable", "A:enable"}},
    {"DeactivateParentDisablesChildren",
     [](Engine& e, Journal& j) {
       auto parent = e.CreateObject("p");
       auto child = e.CreateObject("c", parent);
       Add(parent, "P", j);
       Add(child, "C", j);
       parent->SetActive(false);
       // Only the parent was switched off, yet the child reports inactive because its state
       // depends on its ancestors. Parent entries come before child entries in both directions.
       j.push_back(child->ActiveInHierarchy() ? "child active" : "child inactive");
       parent->SetActive(true);
     },
     {"P:create", "P:enable", "C:create", "C:enable", "P:disable", "C:disable", "child inactive",
      "P:enable", "C:enable"}},
    {"DestroyActiveObjectDisablesAllThenDestroys",
     [](Engine& e, Journal& j) {
       auto o = e.CreateObject("a");
       Add(o, "A", j);
       Add(o, "B", j);
       // Destruction takes two passes over the components: A and B are both disabled before either
       // is destroyed.
       e.Destroy(*o);
     },
     {"A:create", "A:enable", "B:create", "B:enable", "A:disable", "B:disable", "A:destroy",
      "B:destroy"}},
    {"DestroyInactiveObjectOnlyDestroys",
     [](Engine& e, Journal& j) {
       auto o = e.CreateObject("a");
       Add(o, "A", j);
       o->SetActive(false);
       // Drops the create, enable and disable entries, leaving only what Destroy adds. An inactive
       // object's component is already disabled, so no second disable comes.
       j.clear();
       e.Destroy(*o);
     },
     {"A:destroy"}},
    {"DestroyAtEndOfFrameRunsAfterLateFrame",
     [](Engine& e, Journal& j) {
       auto o = e.CreateObject("a");
       Add(o, "A", j);
       e.Step();
       j.clear();
       e.DestroyAtEndOfFrame(o);
       e.Step();
       // This further Step adds no entries, which shows that the object went at the end of the
       // previous one.
       e.Step();
     },
     {"A:physics", "A:physics", "A:frame", "A:late", "A:disable", "A:destroy"}},
    {"SceneLoadKeepsKeptObjects",
     [](Engine& e, Journal& j) {
       auto kept = e.CreateObject("kept");
       Add(kept, "K", j);
       e.KeepAcrossScenes(*kept);
       Add(e.CreateObject("gone"), "G", j);
       j.clear();
       // The callback fills the new scene after the old one is gone, so "G:destroy" comes before
       // "N:create". K logs nothing, as a kept object is neither disabled nor destroyed.
       e.LoadScene([&](Engine& e2) { Add(e2.CreateObject("new"), "N", j); });
       j.push_back(e.Find("kept") ? "kept found" : "kept missing");
       j.push_back(e.Find("gone") ? "gone found" : "gone missing");
     },
     {"G:disable", "G:destroy", "N:create", "N:enable", "kept found", "gone missing"}},
    {"PauseAndResume",
     [](Engine& e, Journal& j) {
       Add(e.CreateObject("a"), "A", j);
       j.clear();
       e.SetPaused(true);
       e.SetPaused(true);
       e.SetPaused(false);
     },
     {"A:pause", "A:resume"}},
    {"QuitDisablesAndDestroysEverything",
     [](Engine& e, Journal& j) {
       Add(e.CreateObject("a"), "A", j);
       // A detached object's component is never enabled, so at Quit it gets neither quit nor
       // disable, only destroy.
       Add(e.CreateDetachedObject("d"), "D", j);
       j.clear();
       e.Quit();
       e.Quit();
     },
     {"A:quit", "A:disable", "A:destroy", "D:destroy"}},
};

// The generator turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LifecycleTest = enginetest::EngineTest;

TEST_F(LifecycleTest, ErrorInOneMomentIsLoggedAndOthersGoOn) {
  engine::LogCapture log;
  auto o = engine_->CreateObject("a");
  auto a = Add(o, "A", journal_);
  Add(o, "B", journal_);
  // Makes A throw from its frame callback. B's frame and A's own late must still arrive, so one
  // error ends only that single call.
  a->throw_in = "frame";
  engine_->Step();
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "B:frame"), journal_.end());
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "A:late"), journal_.end());
  // An ASSERT, because the lines below index Errors()[0] and must not run on an empty list.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("A failed in frame"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("Recorder.OnFrame"), std::string::npos) << log.Errors()[0];
}

TEST_F(LifecycleTest, DestroyedObjectStaysValidAndReportsDestroyed) {
  auto o = engine_->CreateObject("a");
  auto a = Add(o, "A", journal_);
  engine_->Destroy(*o);
  EXPECT_TRUE(o->IsDestroyed());
  EXPECT_TRUE(a->IsDestroyed());
  // The Refs held here keep both objects in memory, so the owner and its name can still be read
  // after destruction, while lookups through the object or the engine return null.
  EXPECT_EQ(a->Owner().Name(), "a");
  EXPECT_TRUE(engine::IsNullOrDestroyed(a.get()));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine_->Find("a"), nullptr);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsAndFindChildOnlyDirectChildren) {
  auto root = engine_->CreateObject("root");
  auto child = engine_->CreateObject("child", root);
  engine_->CreateObject("grandchild", child);
  EXPECT_EQ(engine_->Find("grandchild")->Name(), "grandchild");
  EXPECT_EQ(root->FindChild("grandchild"), nullptr);
  EXPECT_EQ(root->FindChild("child"), child);
  // Switching off the middle object hides it and everything below it from Find, though grandchild
  // itself was not touched.
  child->SetActive(false);
  EXPECT_EQ(engine_->Find("grandchild"), nullptr);
  EXPECT_EQ(engine_->Find("child"), nullptr);
}

TEST_F(LifecycleTest, FindAllComponentsListsInactiveAndDetachedInCreationOrder) {
  auto active = Add(engine_->CreateObject("a"), "A", journal_);
  auto inactive_object = engine_->CreateObject("b");
  auto inactive = Add(inactive_object, "B", journal_);
  inactive_object->SetActive(false);
  auto detached = Add(engine_->CreateDetachedObject("d"), "D", journal_);
  auto gone = engine_->CreateObject("g");
  Add(gone, "G", journal_);
  // G is the only component left out: being inactive or detached does not remove a component from
  // the list, being destroyed does.
  engine_->Destroy(*gone);
  auto all = engine_->FindAllComponents<Recorder>();
  EXPECT_EQ(all, (std::vector<Ref<Recorder>>{active, inactive, detached}));
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrame) {
  struct Spawner : engine::Behaviour {
    Journal* j;
    explicit Spawner(Journal* journal) : j(journal) {}
    void OnFrame() override {
      // frame_count is already 1 during the first Step, so exactly one N is added. It is created
      // and enabled at once, but even the late call of that same frame passes it by.
      if (Engine::Current().Clock().frame_count == 1) Owner().AddComponent<Recorder>("N", j);
    }
  };
  engine_->CreateObject("a")->AddComponent<Spawner>(&journal_);
  engine_->Step();
  journal_.push_back("--");
  engine_->Step();
  EXPECT_EQ(journal_, (Journal{"N:create", "N:enable", "--", "N:first", "N:physics", "N:physics",
                               "N:frame", "N:late"}));
}

// A component added to an object that is being destroyed is never enabled
// and gets no frames.
TEST_F(LifecycleTest, ComponentAddedWhileItsObjectIsDestroyedStaysOff) {
  struct Adder : engine::Behaviour {
    Journal* j;
    explicit Adder(Journal* journal) : j(journal) {}
    void OnDestroy() override { Owner().AddComponent<Recorder>("late", j); }
  };
  auto o = engine_->CreateObject("a");
  o->AddComponent<Adder>(&journal_);
  engine_->Destroy(*o);
  engine_->Step();
  engine_->Step();
  EXPECT_EQ(journal_, Journal{"late:create"});
}

// Quit and LoadScene destroy the roots in order; while they do, a root is
// found and listed until its own destruction is over, and not after.
TEST_F(LifecycleTest, RootsDestroyedTogetherStayFindableUntilTheirTurn) {
  struct Looker : engine::Behaviour {
    Journal* j;
    explicit Looker(Journal* journal) : j(journal) {}
    void OnDestroy() override {
      auto& e = Engine::Current();
      j->push_back(Owner().Name() + " sees b: " + (e.Find("b") ? "yes" : "no") + ", roots " +
                   std::to_string(e.RootObjects().size()));
    }
  };
  for (const char* name : {"a", "b", "c"})
    engine_->CreateObject(name)->AddComponent<Looker>(&journal_);
  // With no callback nothing new is built, so the engine ends up with no roots.
  engine_->LoadScene(nullptr);
  EXPECT_EQ(journal_,
            (Journal{"a sees b: yes, roots 3", "b sees b: yes, roots 2", "c sees b: no, roots 1"}));
  EXPECT_TRUE(engine_->RootObjects().empty());
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsForTheClock) {
  auto o = engine_->CreateObject("a");
  // After three Steps the latest frame started at 0.2, before the 0.25 limit; the fourth starts at
  // 0.3 and destroys the object.
  engine_->DestroyAfter(o, 0.25);  // frames start at 0.0, 0.1, 0.2, 0.3
  for (int i = 0; i < 3; ++i) engine_->Step();
  EXPECT_FALSE(o->IsDestroyed());
  engine_->Step();
  EXPECT_TRUE(o->IsDestroyed());
}

TEST_F(LifecycleTest, ClockAdvancesByFixedDeltaAndPhysicsStepsFollowIt) {
  int physics = 0;
  struct Counter : engine::Behaviour {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void OnPhysicsStep() override { ++*n; }
  };
  engine_->CreateObject("a")->AddComponent<Counter>(&physics);
  for (int i = 0; i < 10; ++i) engine_->Step();
  EXPECT_EQ(engine_->Clock().frame_count, 10u);
  // time is the start of the latest frame: ten frames start at 0.0 to 0.9, so it is not 1.0.
  EXPECT_DOUBLE_EQ(engine_->Clock().time, 0.9);
  EXPECT_NEAR(engine_->Clock().delta, 0.1, 1e-12);
  EXPECT_EQ(physics, 20);  // 1.0 s of deltas / 0.05 s
}

TEST_F(LifecycleTest, RunStopsAtFrameLimitOrQuitRequest) {
  struct Quitter : engine::Behaviour {
    void OnFrame() override {
      // Asked for in frame 3, the quit takes effect before a fourth frame begins, and Run leaves
      // the engine fully quit.
      if (Engine::Current().Clock().frame_count == 3) Engine::Current().RequestQuit();
    }
  };
  engine_->CreateObject("q")->AddComponent<Quitter>();
  engine_->Run({.frames = 100, .seconds = {}});
  EXPECT_EQ(engine_->Clock().frame_count, 3u);
  EXPECT_TRUE(engine_->HasQuit());

  auto second = std::make_unique<Engine>(Options());
  second->Run({.frames = 5, .seconds = {}});
  EXPECT_EQ(second->Clock().frame_count, 5u);
}

// What the steps of AddQuitStep see: the objects already gone, the engine
// not yet marked as quit.
Journal quit_steps;
// A step receives only the engine, so it reports through the global journal.
void NoteQuitStep(Engine& e) {
  quit_steps.push_back(std::string(e.Find("survivor") ? "objects left" : "objects gone") +
                       (e.HasQuit() ? ", quit" : ", quitting"));
}

TEST_F(LifecycleTest, QuitStepsRunOnceAtEveryEnginesQuitAfterItsObjects) {
  // Registration belongs to the Engine class, not to one engine, so a step stays in force for
  // engines made later; clearing drops what earlier quits may have noted.
  quit_steps.clear();
  Engine::AddQuitStep(&NoteQuitStep);
  Engine::AddQuitStep(&NoteQuitStep);  // once is enough
  engine_->CreateObject("survivor");
  engine_->Quit();
  engine_->Quit();  // Quit is done once
  EXPECT_EQ(quit_steps, (Journal{"objects gone, quitting"}));
  {
    // Quit is not called here: the destructor at the closing brace performs it and runs the same
    // step, which adds the second entry.
    Engine second(Options());
    second.CreateObject("survivor");
  }
  EXPECT_EQ(quit_steps, (Journal{"objects gone, quitting", "objects gone, quitting"}));
}

}  // namespace
