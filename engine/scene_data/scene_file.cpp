/*
 * Turns scene file text into object trees and object trees back into text. Reading has two stages:
 * ParseSceneFile checks the outer shape once, and TreeBuilder then checks and builds the objects
 * at each BuildSceneObjects call, leaving references and Lua components until all trees exist.
 * Writing runs TreeWriter over the live objects and leaves out what a newly made object or
 * component has anyway. Both directions rely on the component kinds for names and on each
 * component's CodeSettings for its fields, and both go to the installed ScriptedComponents for Lua
 * components.
 */
#include "engine/scene_data/scene_file.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/bounded_json.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/scene_data/scene_json_text.h"

namespace engine {
namespace {

ScriptedComponents* g_scripted = nullptr;

const std::vector<std::string_view> kObjectKeys = {"name",     "active", "layer",      "position",
                                                   "rotation", "scale",  "components", "children"};

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // "engine::ui::Image" reads as the kind's short name.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// ---------------------------------------------------------------- reading

struct Reference {
  std::string object_path;
  size_t root;  // index of the tree the referring object is in
  PendingReference pending;
};

struct Placement {
  Ref<SceneObject> object;
  std::string module;
};

// Builds the trees of one file. Its lists are filled and never cleared, so an instance serves a
// single Build.
class TreeBuilder {
 public:
  TreeBuilder(Engine& engine, const SceneFile& file, const AssetLookup& assets)
      : engine_(engine), file_(file), assets_(assets) {}

  // The order matters: all roots are built inactive, references are resolved across the finished
  // trees, then the roots are activated, and Lua components come last. Activated roots thus have
  // their references already set.
  std::vector<Ref<SceneObject>> Build(const Ref<SceneObject>& parent) {
    const SceneJson& objects = file_.json["objects"];
    try {
      for (size_t i = 0; i < objects.size(); ++i) {
        root_ = i;
        BuildObject(objects[i], parent, "", true);
      }
      ResolveReferences();
    } catch (...) {
      // Every object made so far is a root or hangs below one, and BuildObject records a root
      // before reading its components, so this list covers a half-built tree too.
      for (auto& root : roots_)
        if (!root->IsDestroyed()) engine_.Destroy(*root);
      throw;
    }
    for (size_t i = 0; i < roots_.size(); ++i) {
      // find, not [], on a const object: [] of a missing key is undefined.
      const auto active = objects[i].find("active");
      roots_[i]->SetActive(active == objects[i].end() || !active->is_boolean() ||
                           active->get<bool>());
    }
    // Activation can run component code that destroys objects, so each is checked again. Entries
    // exist only if g_scripted was set during reading, and it must stay set until this loop ends.
    for (auto& placement : placements_)
      if (!placement.object->IsDestroyed()) g_scripted->Place(*placement.object, placement.module);
    return roots_;
  }

 private:
  [[noreturn]] void Fail(const std::string& path, const std::string& key,
                         const std::string& what) const {
    throw SceneDataError(path, key, what);
  }

  // Null means the key is absent and the caller keeps the default. A key that is present must pass
  // the check, so "layer": null is an error and not a way to ask for the default.
  template <class T, class Check>
  const SceneJson* Get(const SceneJson& json, const char* key, const std::string& path, Check check,
                       const char* expected) const {
    auto it = json.find(key);
    if (it == json.end()) return nullptr;
    if (!check(*it)) Fail(path, key, std::string(expected) + " expected, got " + it->dump());
    return &*it;
  }

  static bool IsNumbers(const SceneJson& j, size_t n) {
    return j.is_array() && j.size() == n &&
           std::all_of(j.begin(), j.end(), [](auto& x) { return x.is_number(); });
  }

  // Depth first: the object itself, its components, then its children. The path grows by one name
  // per level, so a child "Title" under "Menu/Panel" reports errors as "Menu/Panel/Title". Until
  // the name is read, errors carry the parent's path, which is empty for a root.
  void BuildObject(const SceneJson& json, const Ref<SceneObject>& parent,
                   const std::string& parent_path, bool is_root) {
    if (!json.is_object()) Fail(parent_path, "children", "an object expected, got " + json.dump());
    auto name_it = json.find("name");
    if (name_it == json.end() || !name_it->is_string())
      Fail(parent_path, "name", "every object needs a name (a string)");
    const std::string name = name_it->get<std::string>();
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    // Unknown keys are refused before the object is created, so a misspelt "postion" fails the
    // load and is not silently dropped.
    for (auto it = json.begin(); it != json.end(); ++it)
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
        Fail(path, it.key(), "no such key of an object");

    auto object = engine_.CreateObject(name, parent);
    if (is_root) {
      // Nothing in the tree is enabled before the whole tree is read.
      object->SetActive(false);
      roots_.push_back(object);
    } else if (auto* active = Get<bool>(
                   json, "active", path, [](auto& j) { return j.is_boolean(); }, "true or false")) {
      // Applied at once for a child: its root is still inactive, so this enables nothing yet.
      object->SetActive(active->get<bool>());
    }
    // For a root only the type is checked here; Build applies the value after references are
    // resolved.
    if (is_root)
      Get<bool>(
          json, "active", path, [](auto& j) { return j.is_boolean(); }, "true or false");
    if (auto* layer = Get<int>(
            json, "layer", path, [](auto& j) { return j.is_number_integer(); },
            "a layer number (0 to 31)")) {
      // Compared as 64 bits before narrowing: 4294967297 cast to a 32-bit int first would become 1
      // and pass as a layer.
      const int64_t n = layer->get<int64_t>();
      if (n < 0 || n >= kLayerCount) Fail(path, "layer", "a layer number (0 to 31) expected");
      SetLayer(*object, static_cast<int>(n));
    }
    Transform& transform = object->GetTransform();
    auto numbers = [&](const char* key, size_t n) -> const SceneJson* {
      const std::string expected = "an array of " + std::to_string(n) + " numbers";
      return Get<float>(
          json, key, path, [n](auto& j) { return IsNumbers(j, n); }, expected.c_str());
    };
    if (auto* r = numbers("rotation", 4))
      transform.SetLocalRotation(
          {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()});
    if (auto* s = numbers("scale", 3))
      transform.SetLocalScale({(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>()});
    if (auto* p = numbers("position", 3))
      transform.SetLocalPosition(
          {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()});

    if (auto* components = Get<int>(
            json, "components", path, [](auto& j) { return j.is_array(); }, "an array"))
      for (size_t i = 0; i < components->size(); ++i)
        AddComponent((*components)[i], *object, path, i);
    if (auto* children = Get<int>(
            json, "children", path, [](auto& j) { return j.is_array(); }, "an array"))
      for (const auto& child : *children) BuildObject(child, object, path, false);
  }

  // Creates the component, then lets it read its own settings from the entry. Errors in the
  // entry's form are keyed by position, such as "components[2].kind"; errors in the settings are
  // keyed by the kind's full name.
  void AddComponent(const SceneJson& entry, SceneObject& object, const std::string& path,
                    size_t index) {
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!entry.is_object()) Fail(path, where, "an object expected, got " + entry.dump());
    const bool scripted = entry.contains("lua");
    // Equal means both keys or neither. Past this test exactly one is present, which the const []
    // lookups below need.
    if (scripted == entry.contains("kind"))
      Fail(path, where, "a component names either its \"kind\" or its \"lua\" module");
    if (scripted) return PlaceScripted(entry, object, path, where);

    const SceneJson& kind_name = entry["kind"];
    if (!kind_name.is_string()) Fail(path, where + ".kind", "a kind name (a string) expected");
    const ComponentKind* kind = FindComponentKind(kind_name.get<std::string>());
    if (kind == nullptr)
      Fail(path, where + ".kind", "no component kind named " + kind_name.get<std::string>());
    if (kind->add == nullptr)
      Fail(path, where + ".kind", kind->full_name + " cannot be placed by a scene file");
    auto component = kind->add(object);
    std::vector<PendingReference> references;
    JsonSettingsReader reader(entry, path, references);
    reader.Skip("kind");
    if (entry.contains("enabled")) {
      reader.Skip("enabled");
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (!entry["enabled"].is_boolean() || behaviour == nullptr)
        Fail(path, where + ".enabled",
             behaviour ? "true or false expected" : kind->full_name + " has no enabled flag");
      behaviour->SetEnabled(entry["enabled"].get<bool>());
    }
    // SceneDataError is itself a std::exception and must be caught first, or its object path and
    // key would be lost. A key "options[2].text" leaves here with the kind's full name and a dot
    // in front.
    try {
      component->CodeSettings(reader);
      reader.CheckAllRead();
    } catch (const SceneDataError& e) {
      throw SceneDataError(e.ObjectPath(), kind->full_name + "." + e.Key(), e.what());
    } catch (const std::exception& e) {
      // A setter that refuses its value (a font size below 1).
      Fail(path, kind->full_name, e.what());
    }
    // Keys get the same prefix as above, so an error found later in ResolveReferences names the
    // field the same way. root_ records which tree the path is to be followed in.
    for (auto& r : references) {
      r.key = kind->full_name + "." + r.key;
      references_.push_back({path, root_, std::move(r)});
    }
  }

  // Only checks the entry and prepares the module; Build adds the component at the end. Preparing
  // now makes a module that cannot load fail while Build can still destroy the trees.
  void PlaceScripted(const SceneJson& entry, SceneObject& object, const std::string& path,
                     const std::string& where) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "lua") Fail(path, where + "." + it.key(), "no such key of a Lua component");
    if (!entry["lua"].is_string()) Fail(path, where + ".lua", "a module name (a string) expected");
    const std::string module = entry["lua"].get<std::string>();
    if (g_scripted == nullptr)
      Fail(path, where + ".lua", "Lua components cannot be placed here: no Lua environment");
    try {
      g_scripted->Prepare(module);
    } catch (const std::exception& e) {
      Fail(path, where + ".lua", e.what());
    }
    placements_.push_back(
        {std::static_pointer_cast<SceneObject>(object.shared_from_this()), module});
  }

  // Follows child names down from the root, whose own name is not part of the path: "Panel/Title"
  // is the child Title of the root's child Panel. An empty part gives null. For "a/" start becomes
  // 2, equal to the size, so the <= lets the loop run once more and refuse the empty last part.
  Ref<SceneObject> FindPath(const Ref<SceneObject>& root, const std::string& path) const {
    if (path == ".") return root;
    Ref<SceneObject> at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
      const size_t slash = path.find('/', start);
      const std::string part =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      at = part.empty() ? nullptr : at->FindChild(part);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at;
  }

  // Runs when all objects exist, so their order in the file does not matter. Paths start at the
  // root of the referring object's own tree and so do not lead into another root's tree. A Fail
  // here still reaches Build's cleanup.
  void ResolveReferences() {
    for (auto& [object_path, root, pending] : references_) {
      const ReferenceField& field = pending.field;
      Ref<Object> target;
      if (field.target == ReferenceTarget::Asset) {
        try {
          target = assets_ ? assets_(pending.name, *field.type) : nullptr;
        } catch (const std::exception& e) {
          Fail(object_path, pending.key, "cannot load " + pending.name + ": " + e.what());
        }
        if (!target)
          Fail(object_path, pending.key, "no " + TypeName(*field.type) + " named " + pending.name);
      } else {
        auto object = FindPath(roots_[root], pending.name);
        if (!object)
          Fail(object_path, pending.key, "no object at the path " + pending.name + " in the tree");
        target = object;
        if (field.target == ReferenceTarget::Component) {
          target = field.find_on(*object);
          if (!target)
            Fail(object_path, pending.key, pending.name + " has no " + TypeName(*field.type));
        }
      }
      if (!field.assign(target))
        Fail(object_path, pending.key, pending.name + " is not a " + TypeName(*field.type));
    }
  }

  Engine& engine_;
  const SceneFile& file_;
  const AssetLookup& assets_;
  size_t root_ = 0;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<Reference> references_;
  std::vector<Placement> placements_;
};

// ---------------------------------------------------------------- writing

class TreeWriter {
 public:
  // Removes the sample objects DefaultsOf made, also when writing ends by an exception.
  ~TreeWriter() {
    for (auto& [name, prototype] : prototypes_)
      if (prototype.object && !prototype.object->IsDestroyed())
        prototype.object->OwningEngine().Destroy(*prototype.object);
  }

  // Omits values equal to what BuildObject leaves when a key is absent, so the two must agree on
  // the defaults: active, layer 0, zero position, default rotation, scale 1. The root stays the
  // same through the recursion, as reference paths start there.
  SceneJson Object(const SceneObject& object, const SceneObject& root) {
    root_ = &root;
    SceneJson out = SceneJson::object();
    out["name"] = object.Name();
    if (!object.ActiveSelf()) out["active"] = false;
    if (const int layer = LayerOf(object); layer != 0) out["layer"] = layer;
    const Transform& t = object.GetTransform();
    const bool laid_out = object.GetTransform().HasLayout();
    const Vector3 p = t.LocalPosition();
    // With a layout only z decides: (12, 30, 0) is left out, while (12, 30, 5) is written with all
    // three numbers.
    if (laid_out ? p.z != 0 : !(p == Vector3{})) out["position"] = Numbers(p);
    if (!(t.LocalRotation() == Quaternion{})) out["rotation"] = Numbers(t.LocalRotation());
    if (!(t.LocalScale() == Vector3{1, 1, 1})) out["scale"] = Numbers(t.LocalScale());
    SceneJson components = SceneJson::array();
    const std::set<std::string> implied = ImpliedKinds(object);
    for (const auto& component : object.Components())
      if (!component->IsDestroyed()) {
        if (g_scripted != nullptr)
          if (auto modules = g_scripted->ModulesOf(*component)) {
            for (auto& module : *modules) components.push_back(SceneJson{{"lua", module}});
            continue;
          }
        // Null stands for a component that cannot be written. An entry of size 1 holds just its
        // kind; a disabled implied component also has "enabled" and is therefore kept.
        if (auto entry = Component(*component, object); !entry.is_null()) {
          // What another component of the object adds by itself is left out
          // while it has nothing of its own to say (a graphic's renderer).
          if (entry.size() == 1 && implied.count(entry["kind"].get<std::string>())) continue;
          components.push_back(std::move(entry));
        }
      }
    if (!components.empty()) out["components"] = std::move(components);
    SceneJson children = SceneJson::array();
    for (const auto& child : object.Children())
      if (!child->IsDestroyed()) children.push_back(Object(*child, root));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
  }

 private:
  struct Prototype {
    Ref<SceneObject> object;
    SceneJson settings;          // the settings of a new component of the kind
    std::set<std::string> adds;  // kinds a new component adds to its object by itself
  };

  std::set<std::string> ImpliedKinds(const SceneObject& object) {
    std::set<std::string> implied;
    for (const auto& component : object.Components())
      if (!component->IsDestroyed())
        if (const ComponentKind* kind = FindComponentKindOf(*component)) {
          // Called to fill the prototype's adds, not for the settings it returns.
          DefaultsOf(*kind);
          const auto& adds = prototypes_[kind->full_name].adds;
          implied.insert(adds.begin(), adds.end());
        }
    return implied;
  }

  template <class T>
  static SceneJson Numbers(T value) {
    SceneJson out;
    JsonSettingsWriter writer(out, nullptr, nullptr);
    writer.Numbers("v", settings_detail::NumbersOf(value));
    return out["v"];
  }

  SceneJson Component(const engine::Component& component, const SceneObject& object) {
    const ComponentKind* kind = FindComponentKindOf(component);
    if (kind == nullptr) {
      Log::Line("scene file: left out a " + component.KindName() + " of \"" + object.Name() +
                "\": its kind has no name files know");
      return nullptr;
    }
    SceneJson entry = SceneJson::object();
    entry["kind"] = kind->full_name;
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        behaviour && !behaviour->Enabled())
      entry["enabled"] = false;
    SceneJson settings = Settings(const_cast<engine::Component&>(component), object);
    const SceneJson& defaults = DefaultsOf(*kind);
    // Only differences from a new component are written: if a new one has size 14, then 14 is left
    // out and 20 is written. Files thus rely on new components keeping these values.
    for (auto it = settings.begin(); it != settings.end(); ++it)
      if (!defaults.contains(it.key()) || defaults[it.key()] != it.value())
        entry[it.key()] = it.value();
    return entry;
  }

  SceneJson Settings(engine::Component& component, const SceneObject& object) {
    SceneJson settings = SceneJson::object();
    JsonSettingsWriter writer(
        settings, [this](const engine::Object& target) { return PathOf(target); },
        [&](const std::string& key, const std::string& why) {
          Log::Line("scene file: \"" + object.Name() + "\" " + key + " is written as null: " + why);
        });
    component.CodeSettings(writer);
    return settings;
  }

  // Makes one sample component per kind, on a detached object, and remembers its settings and the
  // kinds that arrived with it. A kind without an add function keeps null settings, which contain
  // no key, so Component writes every setting. The returned reference stays valid as prototypes_
  // grows, since map entries do not move.
  const SceneJson& DefaultsOf(const ComponentKind& kind) {
    auto [it, added] = prototypes_.try_emplace(kind.full_name);
    if (added && kind.add != nullptr && root_ != nullptr) {
      it->second.object =
          root_->OwningEngine().CreateDetachedObject("defaults of " + kind.full_name);
      auto prototype = kind.add(*it->second.object);
      for (const auto& other : it->second.object->Components())
        if (other != prototype)
          if (const ComponentKind* added = FindComponentKindOf(*other))
            it->second.adds.insert(added->full_name);
      JsonSettingsWriter writer(
          it->second.settings, [](const engine::Object&) { return std::string(); },
          [](const std::string&, const std::string&) {});
      prototype->CodeSettings(writer);
    }
    return it->second.settings;
  }

  // The reverse of FindPath: climbs from the target and puts each name in front, giving "Title",
  // then "Panel/Title", until it meets root_. Reaching the top without meeting it means the target
  // is outside the tree, and the path is empty.
  std::string PathOf(const engine::Object& target) const {
    const auto* object = dynamic_cast<const SceneObject*>(&target);
    if (object == nullptr) return {};
    if (object == root_) return ".";
    std::string path;
    for (const SceneObject* at = object; at != nullptr; at = at->Parent()) {
      if (at == root_) return path;
      path = path.empty() ? at->Name() : at->Name() + "/" + path;
    }
    return {};
  }

  const SceneObject* root_ = nullptr;
  std::map<std::string, Prototype> prototypes_;
};

}  // namespace

// A name must be longer than the ending: ".prefab.json" alone gives an empty result. The view
// returned is of the constant, not of file_name, so it outlives the argument.
std::string_view SceneFileEnding(std::string_view file_name) {
  for (std::string_view ending : {kPrefabFileEnding, kSceneFileEnding}) {
    if (file_name.size() <= ending.size()) continue;
    const std::string_view tail = file_name.substr(file_name.size() - ending.size());
    // Just the file name's letters are lowered, so the ending constants must be lower case. The
    // cast is needed because tolower is undefined for most negative char values.
    if (std::equal(tail.begin(), tail.end(), ending.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
      return ending;
  }
  return {};
}

void SetScriptedComponents(ScriptedComponents* scripted) {
  g_scripted = scripted;
}

ScriptedComponents* GetScriptedComponents() {
  return g_scripted;
}

// Checks only the outer object: its keys, the format and that "objects" is an array. What the
// array holds, even an element that is no object, is checked by BuildObject, and an empty array
// passes.
SceneFile ParseSceneFile(std::string_view text, std::string source) {
  SceneFile file{std::move(source), {}};
  try {
    file.json = ParseBoundedJson<SceneJson>(text, nullptr, RepeatedKeys::Refused);
  } catch (const JsonRepeatedKey& e) {
    throw SceneDataError("", e.Key(), "a key given twice");
  } catch (const std::exception& e) {
    throw SceneDataError("", "", std::string("not JSON: ") + e.what());
  }
  if (!file.json.is_object()) throw SceneDataError("", "", "a scene file is a JSON object");
  for (auto it = file.json.begin(); it != file.json.end(); ++it)
    if (it.key() != "format" && it.key() != "objects")
      throw SceneDataError("", it.key(), "no such key of a scene file");
  auto format = file.json.find("format");
  if (format == file.json.end() || *format != kSceneFormat)
    throw SceneDataError(
        "", "format", "a scene file starts with \"format\": \"" + std::string(kSceneFormat) + "\"");
  auto objects = file.json.find("objects");
  if (objects == file.json.end() || !objects->is_array())
    throw SceneDataError("", "objects", "an array of objects expected");
  return file;
}

std::vector<Ref<SceneObject>> BuildSceneObjects(Engine& engine, const SceneFile& file,
                                                const Ref<SceneObject>& parent,
                                                const AssetLookup& assets) {
  if (parent && parent->IsDestroyed())
    throw SceneDataError("", "", "cannot build under \"" + parent->Name() + "\": it was destroyed");
  return TreeBuilder(engine, file, assets).Build(parent);
}

// One writer serves all roots, so each kind is sampled once. Each root is its own tree, so a
// reference from one root's tree into another has no path. Null and destroyed roots are skipped.
std::string WriteSceneObjects(std::span<const Ref<SceneObject>> roots) {
  SceneJson file = SceneJson::object();
  file["format"] = kSceneFormat;
  file["objects"] = SceneJson::array();
  TreeWriter writer;
  for (const auto& root : roots)
    if (root && !root->IsDestroyed()) file["objects"].push_back(writer.Object(*root, *root));
  return SceneJsonText(file);
}

}  // namespace engine
