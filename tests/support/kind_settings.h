#pragma once
// Checks of component kinds' settings lists, shared by the tests of each
// folder's kinds. A case builds a small tree whose root carries the kind with
// every setting away from its default; the checks then ask that
//  - the tree written, read back and written again gives the same text,
//  - a copy (Instantiate) written gives the original's text, so the copy
//    kept every setting and its references point into the copy (one left
//    pointing at the original would be written as null),
//  - the written entry names every setting of the kind (and a behaviour's
//    enabled flag): the writer leaves defaults out, so a setting the fixture
//    forgot, or a new one nobody set, shows up here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_data/scene_file.h"

namespace testsupport {

// Collects the top-level keys of a settings list.
struct SettingKeys {
  std::vector<std::string> names;
  template <class C, class M>
  void operator()(std::string_view key, M C::*) {
    names.emplace_back(key);
  }
  template <class G, class S>
  void operator()(std::string_view key, G, S) {
    names.emplace_back(key);
  }
};

// The top-level keys of a kind's settings list, in order.
template <class T>
std::vector<std::string> SettingKeysOf() {
  SettingKeys keys;
  T::Settings(keys);
  return keys.names;
}

struct KindCase {
  std::string kind;               // the name files use
  std::vector<std::string> keys;  // what its written entry must name
  // Makes the tree: a root named "Root" carrying the kind.
  std::function<engine::Ref<engine::SceneObject>(engine::Engine&)> build;
};

// A case for kind T, registered by name for the reader. `set` gives the
// component (on "Root") its settings and may add objects under the root.
template <class T>
KindCase CaseOf(std::string kind,
                std::function<void(T&, const engine::Ref<engine::SceneObject>& root)> set) {
  engine::AddComponentKind(engine::ComponentKindOf<T>(kind, engine::AddingByName::Allowed));
  std::vector<std::string> keys = SettingKeysOf<T>();
  if constexpr (std::is_base_of_v<engine::Behaviour, T>) keys.emplace_back("enabled");
  return {std::move(kind), std::move(keys), [set](engine::Engine& engine) {
            auto root = engine.CreateObject("Root");
            set(*engine::AddForSettings<T>(*root), root);
            return root;
          }};
}

// Finds assets among `assets` by name and exact type.
inline engine::AssetLookup AssetsNamed(std::vector<engine::Ref<engine::Object>> assets) {
  return [assets = std::move(assets)](const std::string& name,
                                      const std::type_info& type) -> engine::Ref<engine::Object> {
    for (const auto& asset : assets)
      if (asset->Name() == name && typeid(*asset) == type) return asset;
    return nullptr;
  };
}

inline std::string WriteTree(const engine::Ref<engine::SceneObject>& root) {
  return engine::WriteSceneObjects(std::vector{root});
}

// The entry of the case's kind on the written root.
inline engine::SceneJson EntryOf(const std::string& text, const std::string& kind) {
  const auto file = engine::ParseSceneFile(text, "written");
  for (const auto& entry : file.json["objects"][0].value("components", engine::SceneJson::array()))
    if (entry.value("kind", "") == kind) return entry;
  return nullptr;
}

inline void ExpectEverySettingWritten(const KindCase& c, const std::string& text) {
  const engine::SceneJson entry = EntryOf(text, c.kind);
  ASSERT_TRUE(entry.is_object()) << c.kind << " not written:\n" << text;
  for (const auto& key : c.keys)
    EXPECT_TRUE(entry.contains(key))
        << c.kind << "." << key << " was written as its default: the case must set it";
}

inline void ExpectFileRoundTrip(engine::Engine& engine, const KindCase& c,
                                const engine::AssetLookup& assets) {
  SCOPED_TRACE(c.kind);
  const std::string written = WriteTree(c.build(engine));
  ExpectEverySettingWritten(c, written);
  auto roots = engine::BuildSceneObjects(engine, engine::ParseSceneFile(written, "written"),
                                         nullptr, assets);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(WriteTree(roots[0]), written);
}

inline void ExpectCopyKeepsEverySetting(engine::Engine& engine, const KindCase& c) {
  SCOPED_TRACE(c.kind);
  auto original = c.build(engine);
  const std::string written = WriteTree(original);
  ExpectEverySettingWritten(c, written);
  EXPECT_EQ(WriteTree(engine::Instantiate(*original, nullptr)), written);
}

}  // namespace testsupport
