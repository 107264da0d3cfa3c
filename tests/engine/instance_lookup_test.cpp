/*
 * Tests a lookup that finds a component on the object of a given name and remembers it in a weak
 * pointer. Lookup() passes the fixture's cache_ each time, so the calls within a test build on
 * each other. A live cached instance wins; otherwise the current engine is searched again, and
 * null is the answer when it has no match or there is no engine.
 */
#include "engine/instance_lookup.h"

#include "tests/engine/engine_fixture.h"

namespace {

using engine::CachedInstance;

class Service : public engine::Behaviour {};
class Other : public engine::Behaviour {};

class InstanceLookupTest : public enginetest::EngineTest {
 protected:
  std::weak_ptr<Service> cache_;
  engine::Ref<Service> Lookup() { return CachedInstance(cache_, "Service"); }
};

TEST_F(InstanceLookupTest, FindsTheComponentOnTheNamedObjectAndKeepsIt) {
  auto first = engine_->CreateObject("Service")->AddComponent<Service>();
  EXPECT_EQ(Lookup(), first);
  // While it lives the cached one is kept, though a lookup by name would find
  // the first (a component may register itself when it is created).
  auto registered = engine_->CreateObject("Service")->AddComponent<Service>();
  cache_ = registered;
  EXPECT_EQ(Lookup(), registered);
  EXPECT_EQ(Lookup(), registered);
}

TEST_F(InstanceLookupTest, DestroyedInstanceIsReplacedByTheOneFoundNow) {
  auto object = engine_->CreateObject("Service");
  auto first = object->AddComponent<Service>();
  auto second = object->AddComponent<Service>();
  ASSERT_EQ(Lookup(), first);
  engine_->Destroy(*first);  // the component alone; the object stays
  // first still holds the destroyed component in memory, so the weak pointer alone has not
  // expired; the lookup has to notice the destruction itself.
  EXPECT_EQ(Lookup(), second);
  engine_->Destroy(*object);
  EXPECT_EQ(Lookup(), nullptr);
  // second is still held here too, so the cache is empty because the failed lookup cleared it.
  EXPECT_TRUE(cache_.expired());
  auto third = engine_->CreateObject("Service")->AddComponent<Service>();
  EXPECT_EQ(Lookup(), third);
}

TEST_F(InstanceLookupTest, NothingToFindIsNullAndALaterCallLooksAgain) {
  EXPECT_EQ(Lookup(), nullptr) << "no such object";
  auto object = engine_->CreateObject("Service");
  object->AddComponent<Other>();
  EXPECT_EQ(Lookup(), nullptr) << "an object without the component";
  object->SetActive(false);
  // Added while its object is inactive, the service is found once the object is active again; the
  // null in between is not remembered.
  auto service = object->AddComponent<Service>();
  EXPECT_EQ(Lookup(), nullptr) << "an inactive object";
  object->SetActive(true);
  EXPECT_EQ(Lookup(), service);
}

TEST_F(InstanceLookupTest, WithoutAnEngineTheResultIsNull) {
  auto service = engine_->CreateObject("Service")->AddComponent<Service>();
  ASSERT_EQ(Lookup(), service);
  engine_.Reset();  // destroys every object, the cached one too
  ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);
  EXPECT_EQ(Lookup(), nullptr);
  EXPECT_TRUE(cache_.expired());
  std::weak_ptr<Service> empty;
  EXPECT_EQ(CachedInstance(empty, "Service"), nullptr);
}

}  // namespace
