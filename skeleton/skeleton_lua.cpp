/*
 * Exposes the skeleton classes to Lua under names that start with "Skeletal.". RegisterLuaTypes
 * runs four groups of registrations: data and assets, the posed skeleton, animation playback, and
 * the components. Each binding is a thin wrapper that forwards to the C++ object, so the rules and
 * exceptions of those classes apply to scripts as well. Objects cross as shared pointers, and a
 * part that lives inside another object shares ownership of the whole. The component group also
 * tells the engine how scene files find skeleton data and which components can be added by name.
 */
#include "skeleton/skeleton_lua.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/scene_data/scene_assets.h"
#include "scripting/scripting.h"
#include "skeleton/animation_state.h"
#include "skeleton/mesh_generator.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_data_asset.h"
#include "skeleton/skeleton_renderer.h"

namespace skeleton {
namespace {

using SharedData = std::shared_ptr<const SkeletonData>;
using SharedAnimation = std::shared_ptr<const Animation>;

// Bones and slots cross as references that keep their skeleton alive.
std::shared_ptr<Bone> BoneOf(const std::shared_ptr<Skeleton>& skeleton, Bone* bone) {
  // The aliasing constructor points at the bone but counts as an owner of the skeleton, so a
  // script holding one bone keeps the whole skeleton from being freed. Without a bone the result
  // is plainly null, not an owner of the skeleton with a null pointer inside.
  return bone ? std::shared_ptr<Bone>(skeleton, bone) : nullptr;
}

void RegisterData() {
  scripting::RegisterHostType<Animation>("Skeletal.Animation", [](auto& t) {
    t.Property("Name", [](const Animation& a) { return a.name; });
    t.Property("Duration", [](const Animation& a) { return a.duration; });
    // The names given to Named match the parameters after the object itself, in the same order;
    // keep both in step when changing a signature.
    t.Method("Apply", [](const Animation& a, Skeleton& skeleton, float time, bool loop,
                         float alpha) {
       a.Apply(skeleton, time, loop, alpha);
     }).Named({"skeleton", "time", "loop", "alpha"});
  });

  scripting::RegisterHostType<SkeletonData>("Skeletal.SkeletonData", [](auto& t) {
    t.Property("Name", [](const SkeletonData& d) { return d.name; });
    // Takes the shared pointer and not a reference, because the animation returned has to keep the
    // data alive after the script lets go of it.
    t.Method("FindAnimation", [](std::shared_ptr<SkeletonData> d, const std::string& name) {
       return skeleton::FindSharedAnimation(d, name);
     }).Named({"name"});
    t.Method("AnimationNames", [](const SkeletonData& d) {
      std::vector<std::string> names;
      // Copies the names in file order, so a script may change the list it gets without touching
      // the data.
      for (const auto& a : d.animations) names.push_back(a.name);
      return names;
    });
  });

  scripting::RegisterHostType<SkeletonDataAsset>("Skeletal.SkeletonDataAsset", [](auto& t) {
    t.template Base<engine::Object>();  // engine-object members such as IsNull
    t.template Constructor<std::string, std::string>().Named(
        {"name", "json"});  // (name, JSON text)
    // Looks in the build resources of the engine current at the time of the call. Unlike the scene
    // loader in RegisterComponents, it lets the exception for an unknown name through to the
    // caller.
    t.StaticMethod("Load", [](const std::string& resource_name) {
       return SkeletonDataAsset::FromResources(engine::Engine::Current().BuildResources(),
                                               resource_name);
     }).Named({"resourceName"});
    // Read-only here; taken as an engine object, so a destroyed one answers too.
    t.Property("name", [](const engine::Object& a) { return a.Name(); });
    // Used when the asset first makes its animation-state data, so a script should set it before
    // asking for that data.
    t.Field("defaultMix", &SkeletonDataAsset::defaultMix);
    t.Method("GetSkeletonData", [](SkeletonDataAsset& a) { return a.GetSkeletonData(); });
    t.Method("GetAnimationStateData",
             [](SkeletonDataAsset& a) { return a.GetAnimationStateData(); });
    t.Method("Clear", [](SkeletonDataAsset& a) { a.Clear(); });
  });
}

void RegisterSkeleton() {
  scripting::RegisterHostType<Bone>("Skeletal.Bone", [](auto& t) {
    t.Property("Name", [](const Bone& b) { return b.Name(); });
    // The local pose can be read and written. The world values further down are bound to getters
    // alone, so scripts can read but not assign them.
    t.Field("x", &Bone::x);
    t.Field("y", &Bone::y);
    t.Field("rotation", &Bone::rotation);
    t.Field("scaleX", &Bone::scaleX);
    t.Field("scaleY", &Bone::scaleY);
    t.Property("a", &Bone::A);
    t.Property("b", &Bone::B);
    t.Property("c", &Bone::C);
    t.Property("d", &Bone::D);
    t.Property("worldX", &Bone::WorldX);
    t.Property("worldY", &Bone::WorldY);
    t.Property("WorldRotationX", &Bone::WorldRotationX);
    t.Property("WorldScaleX", &Bone::WorldScaleX);
    t.Property("WorldScaleY", &Bone::WorldScaleY);
    t.Method("SetToSetupPose", [](Bone& b) { b.SetToSetupPose(); });
  });

  scripting::RegisterHostType<Slot>("Skeletal.Slot", [](auto& t) {
    t.Property("Name", [](const Slot& s) { return s.Name(); });
    // Gives an empty string when the slot shows nothing, so a script can compare names without
    // testing for a missing attachment.
    t.Property("AttachmentName", [](const Slot& s) {
      return s.GetAttachment() ? s.GetAttachment()->name : std::string();
    });
  });

  scripting::RegisterHostType<Skeleton>("Skeletal.Skeleton", [](auto& t) {
    // Creates the skeleton under a shared pointer from the start, which the bone and slot bindings
    // below need in order to share its ownership.
    t.Factory([](SharedData data) {
       return std::make_shared<Skeleton>(std::move(data));
     }).Named({"skeletonData"});
    t.Property("Data", [](const Skeleton& s) { return s.Data(); });
    t.Field("x", &Skeleton::x);
    t.Field("y", &Skeleton::y);
    t.Field("scaleX", &Skeleton::scaleX);
    t.Field("scaleY", &Skeleton::scaleY);
    // Builds a new list on every call, so a script looping over bones does better to keep it. The
    // entries are the live bones: writing to one changes the skeleton, while changing the list
    // does not.
    t.Property("Bones", [](std::shared_ptr<Skeleton> s) {
      std::vector<std::shared_ptr<Bone>> bones;
      for (auto& b : s->Bones()) bones.push_back(BoneOf(s, &b));
      return bones;
    });
    t.Property("RootBone", [](std::shared_ptr<Skeleton> s) {
      // The first bone is a root, since the JSON reader accepts only earlier bones as parents. The
      // emptiness test is needed because front() on an empty list is undefined.
      return BoneOf(s, s->Bones().empty() ? nullptr : &s->Bones().front());
    });
    t.Method("FindBone", [](std::shared_ptr<Skeleton> s, const std::string& name) {
       return BoneOf(s, s->FindBone(name));
     }).Named({"name"});
    t.Method("FindSlot", [](std::shared_ptr<Skeleton> s, const std::string& name) {
       // Shares ownership in the same way as BoneOf, with the same null result when no slot has
       // the name.
       Slot* slot = s->FindSlot(name);
       return slot ? std::shared_ptr<Slot>(s, slot) : nullptr;
     }).Named({"name"});
    // nil or "" shows nothing.
    t.Method("SetAttachment", [](Skeleton& s, const std::string& slot,
                                 std::optional<std::string> attachment) {
       // The optional lets nil through from Lua, and it becomes the empty name.
       s.SetAttachment(slot, attachment.value_or(""));
     }).Named({"slotName", "attachmentName"});
    t.Method("UpdateWorldTransform", [](Skeleton& s) { s.UpdateWorldTransform(); });
    t.Method("SetToSetupPose", [](Skeleton& s) { s.SetToSetupPose(); });
    t.Method("SetBonesToSetupPose", [](Skeleton& s) { s.SetBonesToSetupPose(); });
    t.Method("SetSlotsToSetupPose", [](Skeleton& s) { s.SetSlotsToSetupPose(); });
  });
}

void RegisterAnimationState() {
  scripting::RegisterHostType<AnimationStateData>("Skeletal.AnimationStateData", [](auto& t) {
    t.Factory([](SharedData data) {
       return std::make_shared<AnimationStateData>(std::move(data));
     }).Named({"skeletonData"});
    t.Property("SkeletonData", [](const AnimationStateData& d) { return d.Data(); });
    t.Field("defaultMix", &AnimationStateData::defaultMix);
    t.Method("SetMix", [](AnimationStateData& d, const std::string& from, const std::string& to,
                          float duration) {
       d.SetMix(from, to, duration);
     }).Named({"fromName", "toName", "duration"});
    t.Method("GetMix", [](const AnimationStateData& d, const std::string& from,
                          const std::string& to) {
       // The C++ method works on animations, so both names are looked up in the state data's own
       // skeleton. A name that is not found is passed on as null.
       return d.GetMix(d.Data()->FindAnimation(from), d.Data()->FindAnimation(to));
     }).Named({"fromName", "toName"});
  });

  scripting::RegisterHostType<TrackEntry>("Skeletal.TrackEntry", [](auto& t) {
    t.Property("Animation", [](const TrackEntry& e) { return e.GetAnimation(); });
    t.Property("TrackIndex", &TrackEntry::TrackIndex);
    // These fields can be changed on an entry while it plays or waits. mixTime below is bound
    // through a getter instead, so scripts can watch the progress of a mix but not set it.
    t.Field("loop", &TrackEntry::loop);
    t.Field("delay", &TrackEntry::delay);
    t.Field("trackTime", &TrackEntry::trackTime);
    t.Field("timeScale", &TrackEntry::timeScale);
    t.Field("alpha", &TrackEntry::alpha);
    t.Field("mixDuration", &TrackEntry::mixDuration);
    t.Property("mixTime", [](const TrackEntry& e) { return e.mixTime; });
    t.Property("AnimationTime", &TrackEntry::AnimationTime);
    t.Property("IsComplete", &TrackEntry::IsComplete);
    t.Property("MixingFrom", [](const TrackEntry& e) { return e.MixingFrom(); });
    t.Property("Next", [](const TrackEntry& e) { return e.Next(); });
  });

  scripting::RegisterHostType<AnimationState>("Skeletal.AnimationState", [](auto& t) {
    t.Factory([](std::shared_ptr<AnimationStateData> data) {
       return std::make_shared<AnimationState>(std::move(data));
     }).Named({"stateData"});
    t.Property("Data", [](const AnimationState& s) { return s.Data(); });
    t.Field("timeScale", &AnimationState::timeScale);
    t.Property("TrackCount", &AnimationState::TrackCount);
    // Registered twice under one name: this form takes the animation's name, the next one an
    // animation object such as FindAnimation returns. The second argument's type tells them apart,
    // and the named arguments differ too, animationName against animation.
    t.Method("SetAnimation", [](AnimationState& s, int track, const std::string& name, bool loop) {
       return s.SetAnimation(track, name, loop);
     }).Named({"trackIndex", "animationName", "loop"});
    t.Method("SetAnimation", [](AnimationState& s, int track, SharedAnimation a, bool loop) {
       return s.SetAnimation(track, std::move(a), loop);
     }).Named({"trackIndex", "animation", "loop"});
    // Has the same two forms as SetAnimation, with a delay as the last argument.
    t.Method("AddAnimation", [](AnimationState& s, int track, const std::string& name, bool loop,
                                float delay) {
       return s.AddAnimation(track, name, loop, delay);
     }).Named({"trackIndex", "animationName", "loop", "delay"});
    t.Method("AddAnimation", [](AnimationState& s, int track, SharedAnimation a, bool loop,
                                float delay) {
       return s.AddAnimation(track, std::move(a), loop, delay);
     }).Named({"trackIndex", "animation", "loop", "delay"});
    t.Method("GetCurrent", [](const AnimationState& s, int track) {
       return s.GetCurrent(track);
     }).Named({"trackIndex"});
    t.Method("ClearTrack", [](AnimationState& s, int track) {
       s.ClearTrack(track);
     }).Named({"trackIndex"});
    t.Method("ClearTracks", [](AnimationState& s) { s.ClearTracks(); });
    t.Method("Update", [](AnimationState& s, float delta) { s.Update(delta); }).Named({"delta"});
    // Takes the skeleton by reference, so the pose is written into the object the script passes in
    // and nothing is returned.
    t.Method("Apply", [](AnimationState& s, Skeleton& skeleton) {
       s.Apply(skeleton);
     }).Named({"skeleton"});
  });
}

// RegisterHostType<T>, and T's component kind, which Lua may add.
template <class T, class Define>
void RegisterComponentType(std::string_view full_name, Define&& define) {
  // Uses one name for both registrations, so the type a script sees and the component kind the
  // engine looks up cannot drift apart. A component registered with RegisterHostType alone would
  // be visible to Lua but have no kind here.
  scripting::RegisterHostType<T>(full_name, std::forward<Define>(define));
  engine::AddComponentKind(
      engine::ComponentKindOf<T>(std::string(full_name), engine::AddingByName::Allowed));
}

void RegisterComponents() {
  // Scene files name skeleton data by build resource, the way
  // Skeletal.SkeletonDataAsset.Load finds it; none of that name is a
  // missing asset to them.
  engine::AddSceneAssetLoader(
      typeid(SkeletonDataAsset),
      [](engine::Engine& engine, const std::string& name) -> engine::Ref<engine::Object> {
        // Turns the exception for an unknown resource into null, the loader's way of reporting a
        // missing asset. Only std::runtime_error and types derived from it are caught; anything
        // else still propagates.
        try {
          return SkeletonDataAsset::FromResources(engine.BuildResources(), name);
        } catch (const std::runtime_error&) {
          return nullptr;
        }
      });
  // Components: obj:AddComponent(CS.Skeletal.SkeletonAnimation), then its asset and Initialize.
  RegisterComponentType<SkeletonRenderer>("Skeletal.SkeletonRenderer", [](auto& t) {
    // Brings in the members of the engine's behaviour type, so only what the renderer adds is
    // listed here.
    t.template Base<engine::Behaviour>();
    t.Property(
        "skeletonDataAsset", [](const SkeletonRenderer& r) { return r.GetSkeletonDataAsset(); },
        [](SkeletonRenderer& r, std::shared_ptr<SkeletonDataAsset> asset) {
          r.SetSkeletonDataAsset(std::move(asset));
        },
        scripting::Nullable<1>);
    t.Property("Skeleton", [](const SkeletonRenderer& r) { return r.GetSkeleton(); });
    t.Property("valid", &SkeletonRenderer::IsValid);
    // Needed after assigning an asset from a script. On a SkeletonAnimation the call is virtual,
    // so it also makes the animation state and starts the starting animation.
    t.Method("Initialize", [](SkeletonRenderer& r, bool overwrite) {
       r.Initialize(overwrite);
     }).Named({"overwrite"});
    t.Method("ClearState", [](SkeletonRenderer& r) { r.ClearState(); });
  });

  RegisterComponentType<SkeletonAnimation>("Skeletal.SkeletonAnimation", [](auto& t) {
    // The renderer's members, among them skeletonDataAsset and Initialize, come from this base and
    // are not repeated.
    t.template Base<SkeletonRenderer>();
    t.Property("AnimationState", [](const SkeletonAnimation& a) { return a.State(); });
    // Assigning plays the animation with the current value of loop, so a script sets loop first.
    // Before Initialize there is no state, and assigning throws std::logic_error.
    t.Property(
        "AnimationName", [](const SkeletonAnimation& a) { return a.AnimationName(); },
        [](SkeletonAnimation& a, const std::string& name) { a.SetAnimationName(name); });
    t.Field("loop", &SkeletonAnimation::loop);
    t.Field("timeScale", &SkeletonAnimation::timeScale);
    // Lets a script advance the animation by hand. The step is scaled, so a delta of 0.1 with
    // timeScale 2 moves the state on by 0.2.
    t.Method("Update", [](SkeletonAnimation& a, float delta) { a.Update(delta); }).Named({"delta"});
  });

  // Registered as a plain type, not a component, and with no constructor or factory here, so this
  // binding only covers generators that a script is handed.
  scripting::RegisterHostType<skeleton::MeshGenerator>("Skeletal.MeshGenerator", [](auto& t) {
    using skeleton::MeshGenerator;
    // The settings sit in a nested struct, which a single member pointer cannot reach, so a getter
    // and setter pair takes the place of Field.
    t.Property(
        "useClipping", [](const MeshGenerator& g) { return g.settings.useClipping; },
        [](MeshGenerator& g, bool on) { g.settings.useClipping = on; });
    t.Property(
        "zSpacing", [](const MeshGenerator& g) { return g.settings.zSpacing; },
        [](MeshGenerator& g, float z) { g.settings.zSpacing = z; });
    t.Property(
        "pmaVertexColors", [](const MeshGenerator& g) { return g.settings.pmaVertexColors; },
        [](MeshGenerator& g, bool on) { g.settings.pmaVertexColors = on; });
    t.Property("VertexCount", &MeshGenerator::VertexCount);
    t.Property("TriangleCount", &MeshGenerator::TriangleCount);
  });
}

}  // namespace

// Has to run before any script uses a Skeletal name or a scene that needs these components is
// loaded.
void RegisterLuaTypes() {
  RegisterData();
  RegisterSkeleton();
  RegisterAnimationState();
  RegisterComponents();
}

}  // namespace skeleton
