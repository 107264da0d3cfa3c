/*
 * Publishes the tweening library to Lua under the Tweening names, through the scripting layer's
 * registration templates. The lambdas hold no tween state of their own: they turn Lua arguments
 * into calls on the C++ objects, fill in defaults for optional arguments and, for settings and
 * sequence building, hand the same tween back. A script gets a tween from the static Tweens class
 * or from a shortcut on an engine object, then shapes and controls it through the Tween type, on
 * which PropertyTween and TweenSequence are based. RegisterLuaTypes is the way in from outside and
 * runs the four registration steps.
 */
#include "tween/tween_lua.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "scripting/scripting.h"
#include "tween/shortcut_track.h"
#include "tween/shortcuts.h"
#include "tween/tweens.h"

namespace tweening {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using ObjectRef = std::shared_ptr<engine::Object>;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<TweenSequence>;
using Callback = std::function<void()>;

// The strings are the names scripts write, so renaming one breaks the scripts that use it. An
// enumerator added in C++ needs its own entry here before Lua can reach it by name.
void RegisterEnums() {
  scripting::RegisterEnum<EaseKind>(
      "Tweening.EaseKind",
      {{"Linear", EaseKind::Linear},          {"InSine", EaseKind::InSine},
       {"OutSine", EaseKind::OutSine},        {"InOutSine", EaseKind::InOutSine},
       {"InQuad", EaseKind::InQuad},          {"OutQuad", EaseKind::OutQuad},
       {"InOutQuad", EaseKind::InOutQuad},    {"InCubic", EaseKind::InCubic},
       {"OutCubic", EaseKind::OutCubic},      {"InOutCubic", EaseKind::InOutCubic},
       {"InQuart", EaseKind::InQuart},        {"OutQuart", EaseKind::OutQuart},
       {"InOutQuart", EaseKind::InOutQuart},  {"InQuint", EaseKind::InQuint},
       {"OutQuint", EaseKind::OutQuint},      {"InOutQuint", EaseKind::InOutQuint},
       {"InExpo", EaseKind::InExpo},          {"OutExpo", EaseKind::OutExpo},
       {"InOutExpo", EaseKind::InOutExpo},    {"InCirc", EaseKind::InCirc},
       {"OutCirc", EaseKind::OutCirc},        {"InOutCirc", EaseKind::InOutCirc},
       {"InBack", EaseKind::InBack},          {"OutBack", EaseKind::OutBack},
       {"InOutBack", EaseKind::InOutBack},    {"InElastic", EaseKind::InElastic},
       {"OutElastic", EaseKind::OutElastic},  {"InOutElastic", EaseKind::InOutElastic},
       {"InBounce", EaseKind::InBounce},      {"OutBounce", EaseKind::OutBounce},
       {"InOutBounce", EaseKind::InOutBounce}});
  scripting::RegisterEnum<LoopKind>("Tweening.LoopKind", {{"Restart", LoopKind::Restart},
                                                          {"BackAndForth", LoopKind::BackAndForth},
                                                          {"Incremental", LoopKind::Incremental}});
  scripting::RegisterEnum<PathKind>(
      "Tweening.PathKind", {{"Linear", PathKind::Linear}, {"CatmullRom", PathKind::CatmullRom}});
  scripting::RegisterEnum<RotationMode>("Tweening.RotationMode",
                                        {{"Shortest", RotationMode::Shortest},
                                         {"FullTurns", RotationMode::FullTurns},
                                         {"AddWorldAxes", RotationMode::AddWorldAxes},
                                         {"AddLocalAxes", RotationMode::AddLocalAxes}});
}

// Settings return the tween, so Lua can chain them.
template <class... A>
auto Setting(void (*set)(Tween&, A...)) {
  // Only the plain function pointer is captured, by value, so the result can be stored and called
  // long after this function has returned. The values are moved into the setter, which spares a
  // copy of callbacks; the tween itself is shared, not copied.
  return [set](const TweenPtr& tween, A... values) {
    set(*tween, std::move(values)...);
    // Returning the same shared pointer keeps one tween behind the whole chain: WithDelay(1)
    // followed by WithLoops(3) changes a single object twice.
    return tween;
  };
}

// Registers the base type first, then the two types that build on it. Each setting is given as a
// lambda rather than a member pointer where defaults, overloads or the returned tween call for it.
void RegisterTweens() {
  scripting::RegisterHostType<Tween>("Tweening.Tween", [](auto& t) {
    // Written out rather than passed through Setting because its three arguments are packed into
    // one value for SetEase. A strength or period left out in Lua is passed on as an empty
    // optional, not replaced by a number here.
    t.Method("WithEase", [](const TweenPtr& tween, EaseKind kind, std::optional<float> strength,
                            std::optional<float> period) {
       tween->SetEase({kind, strength, period});
       return tween;
     }).Named({"ease", "strength", "period"});
    // The unary plus turns the lambda into a function pointer. Without it the template cannot
    // deduce the argument types A, since deduction does not look through a lambda's conversion.
    t.Method("WithDelay", Setting(+[](Tween& w, double seconds) { w.SetDelay(seconds); }))
        .Named({"seconds"});
    // The loop kind stays optional all the way into SetLoops; unlike the flags below, no default
    // is chosen at this point.
    t.Method("WithLoops", Setting(+[](Tween& w, int count, std::optional<LoopKind> kind) {
               w.SetLoops(count, kind);
             }))
        .Named({"count", "loopKind"});
    // Nullable belongs to this overload alone: an object target may be nil, while the transform
    // overload dereferences its argument and so needs a real one.
    t.Method("WithTarget",
             Setting(+[](Tween& w, const ObjectRef& target) { w.SetTarget(TargetOf(target)); }),
             scripting::Nullable<1>)
        .Named({"target"});
    // Takes the transform itself as the target, so scripts need not fetch its scene object first.
    t.Method("WithTarget",
             Setting(+[](Tween& w, const TransformRef& target) { w.SetTarget(TargetOf(*target)); }))
        .Named({"target"});
    // An id is a string or a number. The two overloads keep those apart, and Tweens.Kill has the
    // same pair to find the tween again.
    t.Method("WithId", Setting(+[](Tween& w, const std::string& id) { w.SetId(id); }))
        .Named({"id"});
    t.Method("WithId", Setting(+[](Tween& w, double id) { w.SetId(id); })).Named({"id"});
    // Calling it without an argument turns the setting on; passing false turns it off again.
    // UseUnscaledTime and WithAutoKill follow the same rule.
    t.Method("AsRelative",
             Setting(+[](Tween& w, std::optional<bool> on) { w.SetRelative(on.value_or(true)); }))
        .Named({"relative"});
    t.Method("UseUnscaledTime", Setting(+[](Tween& w, std::optional<bool> on) {
               w.SetUnscaledTime(on.value_or(true));
             }))
        .Named({"unscaled"});
    t.Method("WithAutoKill",
             Setting(+[](Tween& w, std::optional<bool> on) { w.SetAutoKill(on.value_or(true)); }))
        .Named({"autoKill"});
    // Each callback setting assigns one field of the tween, so a second call replaces the earlier
    // function instead of adding to it. The same holds for the four settings after this one.
    t.Method("WhenStarted", Setting(+[](Tween& w, Callback fn) { w.on_start = std::move(fn); }))
        .Named({"callback"});
    t.Method("WhenUpdated", Setting(+[](Tween& w, Callback fn) { w.on_update = std::move(fn); }))
        .Named({"callback"});
    t.Method("WhenLoopDone",
             Setting(+[](Tween& w, Callback fn) { w.on_loop_done = std::move(fn); }))
        .Named({"callback"});
    t.Method("WhenCompleted",
             Setting(+[](Tween& w, Callback fn) { w.on_complete = std::move(fn); }))
        .Named({"callback"});
    t.Method("WhenKilled", Setting(+[](Tween& w, Callback fn) { w.on_kill = std::move(fn); }))
        .Named({"callback"});

    // Bound straight to the members, without Setting, so Lua receives whatever the member itself
    // returns.
    t.Method("Play", &Tween::Play);
    t.Method("Pause", &Tween::Pause);
    t.Method("Restart", &Tween::Restart);
    t.Method("Rewind", &Tween::Rewind);
    t.Method("Complete", &Tween::Complete);
    // Plain Kill() stops the tween where it is; Kill(true) asks for completion first.
    t.Method("Kill", [](Tween& w, std::optional<bool> complete) {
       w.Kill(complete.value_or(false));
     }).Named({"complete"});
    // Without the second argument the tween is moved to the given time with and_play false, so a
    // script that wants it to run on from there must say so.
    t.Method("GoTo", [](Tween& w, double seconds, std::optional<bool> and_play) {
       w.GoTo(seconds, and_play.value_or(false));
     }).Named({"seconds", "andPlay"});
    t.Method("IsPlaying", &Tween::IsPlaying);
    t.Method("IsActive", &Tween::IsActive);
    t.Method("IsComplete", &Tween::IsComplete);
    // The default is true, so Elapsed() and Duration() count the loops, and a script passes false
    // to leave them out.
    t.Method("Elapsed", [](const Tween& w, std::optional<bool> all) {
       return w.Elapsed(all.value_or(true));
     }).Named({"includeLoops"});
    t.Method("Duration", [](const Tween& w, std::optional<bool> all) {
       return w.Duration(all.value_or(true));
     }).Named({"includeLoops"});
    t.Method("CompletedLoops", &Tween::CompletedLoops);
    // Read-only. Gone is asked before the lock because a destroyed object can still be held by
    // someone, in which case the lock alone would succeed. In both cases of loss the script gets
    // nil.
    t.Property("target", [](const Tween& w) -> ObjectRef {
      if (w.Target().Gone()) return nullptr;
      return w.Target().object.lock();
    });
  });

  // Base makes the Tween methods available here too. The template keyword is needed because t has
  // a deduced type inside the generic lambda.
  scripting::RegisterHostType<PropertyTween>("Tweening.PropertyTween", [](auto& t) {
    t.template Base<Tween>();
    // Returns the tween as a PropertyTween, so the chain keeps the derived type after this call.
    t.Method("ComeFrom", [](const std::shared_ptr<PropertyTween>& tween) {
      tween->ComeFrom();
      return tween;
    });
  });

  // The building methods return the sequence, not the tween they were given, so a chain goes on
  // adding to the sequence: Then(a).Alongside(b).ThenWait(0.5) makes three changes to one
  // sequence.
  scripting::RegisterHostType<TweenSequence>("Tweening.TweenSequence", [](auto& t) {
    t.template Base<Tween>();
    t.Method("Then", [](const SequencePtr& s, const TweenPtr& tween) {
       s->Append(tween);
       return s;
     }).Named({"tween"});
    t.Method("Alongside", [](const SequencePtr& s, const TweenPtr& tween) {
       s->Join(tween);
       return s;
     }).Named({"tween"});
    // The time comes first, then the tween, as in Insert. CallAt keeps the same order for its
    // callback.
    t.Method("At", [](const SequencePtr& s, double at, const TweenPtr& tween) {
       s->Insert(at, tween);
       return s;
     }).Named({"seconds", "tween"});
    t.Method("ThenWait", [](const SequencePtr& s, double seconds) {
       s->AppendInterval(seconds);
       return s;
     }).Named({"seconds"});
    t.Method("WaitFirst", [](const SequencePtr& s, double seconds) {
       s->PrependInterval(seconds);
       return s;
     }).Named({"seconds"});
    t.Method("ThenCall", [](const SequencePtr& s, Callback fn) {
       s->AppendCallback(std::move(fn));
       return s;
     }).Named({"callback"});
    t.Method("CallAt", [](const SequencePtr& s, double at, Callback fn) {
       s->InsertCallback(at, std::move(fn));
       return s;
     }).Named({"seconds", "callback"});
    // The count is converted to a signed 64-bit integer, so Lua sees an ordinary integer.
    t.Property("childCount",
               [](const TweenSequence& s) { return static_cast<int64_t>(s.ChildCount()); });
  });
}

// Everything here is a static call, so the script needs no object for it. Functions whose C++
// default arguments would be lost through a function pointer are wrapped in lambdas that supply
// the defaults again.
void RegisterEntryPoint() {
  scripting::RegisterStaticClass("Tweening.Tweens", [](scripting::StaticClassBuilder& t) {
    // One overload of To for each value kind. Lua functions carry no parameter types and the
    // duration is a number in every overload, so the end value is the argument that tells them
    // apart: 5 fits the float form, a Vector3 the third one.
    t.StaticMethod("To", [](std::function<float()> get, std::function<void(float)> set, float end,
                            double duration) {
       return Tweens::To(get, set, end, duration);
     }).Named({"getter", "setter", "endValue", "duration"});
    t.StaticMethod("To", [](std::function<Vector2()> get, std::function<void(Vector2)> set,
                            Vector2 end, double duration) {
       return Tweens::To(get, set, end, duration);
     }).Named({"getter", "setter", "endValue", "duration"});
    t.StaticMethod("To", [](std::function<Vector3()> get, std::function<void(Vector3)> set,
                            Vector3 end, double duration) {
       return Tweens::To(get, set, end, duration);
     }).Named({"getter", "setter", "endValue", "duration"});
    t.StaticMethod("To", [](std::function<Color()> get, std::function<void(Color)> set, Color end,
                            double duration) {
       return Tweens::To(get, set, end, duration);
     }).Named({"getter", "setter", "endValue", "duration"});
    t.StaticMethod("Sequence", &Tweens::Sequence);
    // A nil target is let through and reaches Tweens::Kill as a null pointer. The result is the
    // number of tweens killed.
    t.StaticMethod(
         "Kill",
         [](const ObjectRef& target, std::optional<bool> complete) {
           return Tweens::Kill(target.get(), complete.value_or(false));
         },
         scripting::Nullable<1>)
        .Named({"target", "complete"});
    // A transform stands for its owning scene object, so the search uses the owner's address. No
    // nil is admitted here, because the transform is dereferenced.
    t.StaticMethod("Kill", [](const TransformRef& target, std::optional<bool> complete) {
       return Tweens::Kill(&target->Owner(), complete.value_or(false));
     }).Named({"target", "complete"});
    // The string and the number form both end in KillId, which takes either kind of id as a
    // TweenId.
    t.StaticMethod("Kill", [](const std::string& id, std::optional<bool> complete) {
       return Tweens::KillId(id, complete.value_or(false));
     }).Named({"id", "complete"});
    t.StaticMethod("Kill", [](double id, std::optional<bool> complete) {
       return Tweens::KillId(id, complete.value_or(false));
     }).Named({"id", "complete"});
    t.StaticMethod("KillAll", [](std::optional<bool> complete) {
       return Tweens::KillAll(complete.value_or(false));
     }).Named({"complete"});
    t.StaticMethod("Clear", &Tweens::Clear);
    // Given a getter alone, the two counts are read-only for scripts; the four properties below
    // also have a setter.
    t.StaticProperty("PlayingCount", &Tweens::PlayingCount);
    t.StaticProperty("TotalCount", &Tweens::TotalCount);
    // The defaults and the time scale are global, so a change made by one script is seen by all
    // the others until it is set again or Clear restores it.
    t.StaticProperty("defaultEase", &Tweens::DefaultEase, &Tweens::SetDefaultEase);
    t.StaticProperty("defaultAutoKill", &Tweens::DefaultAutoKill, &Tweens::SetDefaultAutoKill);
    t.StaticProperty("defaultLoopKind", &Tweens::DefaultLoopKind, &Tweens::SetDefaultLoopKind);
    t.StaticProperty("timeScale", &Tweens::TimeScale, &Tweens::SetTimeScale);
  });
}

// The transform shortcuts, for a transform and for the scene object that
// carries it (what Lua holds of an object today).
template <class S>
void TransformShortcuts(scripting::ExtensionBuilder<S>& t,
                        TransformRef (*transform_of)(const std::shared_ptr<S>&)) {
  using Self = std::shared_ptr<S>;
  // The lambdas copy this pointer because they run long after the registration has returned; a
  // capture by reference would dangle.
  const auto at = transform_of;
  t.Method("TweenPosition", [at](const Self& self, Vector3 end, double duration) {
     return TweenPosition(at(self), end, duration);
   }).Named({"endValue", "duration"});
  t.Method("TweenLocalPosition", [at](const Self& self, Vector3 end, double duration) {
     return TweenLocalPosition(at(self), end, duration);
   }).Named({"endValue", "duration"});
  // Two overloads: a vector scales each axis on its own, and a number is spread over the three
  // axes, so TweenScale(2, 1) heads for {2, 2, 2} within one second.
  t.Method("TweenScale", [at](const Self& self, Vector3 end, double duration) {
     return TweenScale(at(self), end, duration);
   }).Named({"endValue", "duration"});
  t.Method("TweenScale", [at](const Self& self, float end, double duration) {
     return TweenScale(at(self), Vector3{end, end, end}, duration);
   }).Named({"endValue", "duration"});
  // Leaving the mode out means Shortest, for world and local rotation alike.
  t.Method("TweenRotation", [at](const Self& self, Vector3 angles, double duration,
                                 std::optional<RotationMode> mode) {
     return TweenRotation(at(self), angles, duration, mode.value_or(RotationMode::Shortest));
   }).Named({"angles", "duration", "mode"});
  t.Method("TweenLocalRotation", [at](const Self& self, Vector3 angles, double duration,
                                      std::optional<RotationMode> mode) {
     return TweenLocalRotation(at(self), angles, duration, mode.value_or(RotationMode::Shortest));
   }).Named({"angles", "duration", "mode"});
  // The waypoint list arrives as this call's own copy and is moved on, so long paths are not
  // copied again. Straight segments are the default; a curve needs CatmullRom.
  t.Method("TweenPath", [at](const Self& self, std::vector<Vector3> waypoints, double duration,
                             std::optional<PathKind> kind) {
     return TweenPath(at(self), std::move(waypoints), duration, kind.value_or(PathKind::Linear));
   }).Named({"waypoints", "duration", "pathKind"});
  t.Method("TweenLocalPath", [at](const Self& self, std::vector<Vector3> waypoints, double duration,
                                  std::optional<PathKind> kind) {
     return TweenLocalPath(at(self), std::move(waypoints), duration,
                           kind.value_or(PathKind::Linear));
   }).Named({"waypoints", "duration", "pathKind"});
}

// Lets a transform go through the same template as a scene object, which needs TransformOf to
// reach its transform. Here the lookup has nothing to do.
TransformRef SameTransform(const TransformRef& transform) {
  return transform;
}

// Adds the shortcuts to the engine types they act on. The whole set shares one class name, so a
// shortcut for a further type belongs in another RegisterExtensions call with kClass.
void RegisterShortcuts() {
  constexpr const char* kClass = "Tweening.Shortcuts";
  using namespace engine::ui;
  scripting::RegisterExtensions<engine::Transform>(
      kClass, [](auto& t) { TransformShortcuts<engine::Transform>(t, &SameTransform); });
  scripting::RegisterExtensions<engine::SceneObject>(
      kClass, [](auto& t) { TransformShortcuts<engine::SceneObject>(t, &TransformOf); });
  scripting::RegisterExtensions<UIRectangle>(kClass, [](auto& t) {
    t.Method("TweenAnchoredPosition", [](const std::shared_ptr<UIRectangle>& r, Vector2 end,
                                         double duration) {
       return TweenAnchoredPosition(r, end, duration);
     }).Named({"endValue", "duration"});
    t.Method("TweenSizeDelta", [](const std::shared_ptr<UIRectangle>& r, Vector2 end,
                                  double duration) {
       return TweenSizeDelta(r, end, duration);
     }).Named({"endValue", "duration"});
  });
  scripting::RegisterExtensions<CanvasGroup>(kClass, [](auto& t) {
    t.Method("TweenAlpha", [](const std::shared_ptr<CanvasGroup>& g, float end, double duration) {
       return TweenAlpha(g, end, duration);
     }).Named({"endValue", "duration"});
  });
  // The color shortcut changes all four channels, the alpha shortcut just the opacity, so a script
  // can fade a graphic without knowing its color.
  scripting::RegisterExtensions<Graphic>(kClass, [](auto& t) {
    t.Method("TweenColor", [](const std::shared_ptr<Graphic>& g, Color end, double duration) {
       return TweenColor(g, end, duration);
     }).Named({"endValue", "duration"});
    t.Method("TweenAlpha", [](const std::shared_ptr<Graphic>& g, float end, double duration) {
       return TweenAlpha(g, end, duration);
     }).Named({"endValue", "duration"});
  });
  scripting::RegisterExtensions<Image>(kClass, [](auto& t) {
    t.Method("TweenFillAmount", [](const std::shared_ptr<Image>& i, float end, double duration) {
       return TweenFillAmount(i, end, duration);
     }).Named({"endValue", "duration"});
  });
  scripting::RegisterExtensions<engine::SpriteRenderer>(kClass, [](auto& t) {
    using engine::SpriteRenderer;
    // The renderer's color is a plain field, so the helpers get a field pointer and this setter.
    // It assigns a whole Color, and the alpha shortcut uses it as well.
    auto set = [](SpriteRenderer& r, Color c) { r.color = c; };
    t.Method("TweenColor", [set](const std::shared_ptr<SpriteRenderer>& r, Color end,
                                 double duration) {
       return TweenColorOf(r, &SpriteRenderer::color, set, end, duration);
     }).Named({"endValue", "duration"});
    t.Method("TweenAlpha", [set](const std::shared_ptr<SpriteRenderer>& r, float end,
                                 double duration) {
       return TweenAlphaOf(r, &SpriteRenderer::color, set, end, duration);
     }).Named({"endValue", "duration"});
  });
  // The end value is a string rather than a number or vector, taken by value and moved into the
  // tween.
  scripting::RegisterExtensions<Text>(kClass, [](auto& t) {
    t.Method("TweenText", [](const std::shared_ptr<Text>& l, std::string text, double duration) {
       return TweenText(l, std::move(text), duration);
     }).Named({"text", "duration"});
  });
}

}  // namespace

// Enumerations and tween types come before the entry point and the shortcuts, whose signatures
// mention them. Keep a new type ahead of the functions that take or return it.
void RegisterLuaTypes() {
  RegisterEnums();
  RegisterTweens();
  RegisterEntryPoint();
  RegisterShortcuts();
}

}  // namespace tweening
