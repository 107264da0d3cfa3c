#pragma once
// Lua exposure of the engine's types, under CS.Engine: one registration
// function per engine folder, each in the file named after it
// (engine_<folder>_lua.cpp), so a type's Lua members are found from the
// type's folder. RegisterLuaTypes (luabridge_lua.h) calls them all, before the
// Lua environment exists. What each type does on the headless engine is
// written in the engine header behind it.

#include <memory>

namespace engine {
class Prefab;
class SceneObject;
}  // namespace engine

namespace luabridge {

// engine/ (core), engine_core_lua.cpp:
//   Object           name; class-wide Destroy(object[, seconds]),
//                    KeepAcrossScenes, Instantiate(original[, parent]); an
//                    asset (any object but a scene object or a component) is
//                    released by Destroy, and then only name, IsNull and the
//                    other Object members take it (DestroyedWhen); anything
//                    else is a Lua error
//   SceneObject      SceneObject(name[, parent]), class-wide Find(name); name,
//                    active, activeInHierarchy, parent, childCount, GetChild(i)
//                    (from 0), FindChild(name), localPosition, layer (0..31),
//                    AddComponent(CS.Engine.X), GetComponent(CS.Engine.X)
//   Component        sceneObject            Behaviour   enabled, isActiveAndEnabled
//   Transform        position, localPosition, rotation, localRotation,
//                    eulerAngles, localEulerAngles, localScale, worldScale,
//                    parent, SetParent(parent[, worldPositionStays]),
//                    childCount, GetChild(i) (from 0), Find(path),
//                    sibling order, TransformPoint and its kin, forward,
//                    right, up, sceneObject
//   Application      platform, isPlaying, persistentDataFolder,
//                    streamingFilesFolder, buildResourcesFolder, version,
//                    identifier, targetFrameRate, runInBackground,
//                    networkReachability, isMobilePlatform, Quit()
//   Screen           width, height, dpi, sleepTimeout, NeverSleep,
//                    SystemSetting, orientation
//   Time             time, deltaTime, unscaledTime, unscaledDeltaTime,
//                    smoothedDeltaTime, fixedDeltaTime, timeScale, frameCount,
//                    realTimeSinceStart
//   SystemInformation, DebugLog, Preferences
//   RuntimePlatform, NetworkReachability, ScreenOrientation
// (engine/app_settings.h, screen.h, system_info.h).
void RegisterEngineCoreLuaTypes();

// The engine's values, engine_values_lua.cpp (engine/math.h, bounds.h,
// rect_offset.h, curve.h, physics/ray.h): small records under CS.Engine. They
// cross as copies; == compares values; tostring gives their numbers (a
// quaternion's and a matrix's, their type name). Class-wide values (zero, up,
// white, ...) are fresh copies at each read. t in Lerp is clamped to 0..1, in
// LerpUnclamped it is not. Angles are in degrees.
//
//   Vector2, Vector3, Vector4   V(), V(x, y[, z[, w]]); x, y (z, w); magnitude,
//       sqrMagnitude, normalized; Normalize(), Scale(v), Set(...);
//       zero, one (Vector2, Vector3: up, down, left, right; Vector3: forward,
//       back); Dot, Distance, Lerp, LerpUnclamped, MoveTowards, ClampMagnitude,
//       Scale, Max, Min, Project, Reflect (Vector2, Vector3: Angle; Vector3:
//       Cross); + - (operands of the type), * and / by a number, number * v,
//       unary -; Vector2 also v * v and v / v component by component
//   Rect        Rect(), Rect(x, y, width, height), Rect(position, size); x, y,
//       width, height, position, size, center (read and write), min, max, xMin,
//       yMin, xMax, yMax; Contains(Vector2 or Vector3), Overlaps(rect), Set(...);
//       MinMaxRect(xMin, yMin, xMax, yMax), zero
//   Bounds      Bounds(), Bounds(center, size); center, extents, size, min, max;
//       Contains(p), Encapsulate(p or bounds), Intersects(bounds), Expand(amount
//       or Vector3), SetMinMax(min, max), ClosestPoint(p)
//   Color       Color(), Color(r, g, b[, a]), Color(color32); r, g, b, a,
//       grayscale, maxColorComponent; white, black, red, green, blue, yellow,
//       cyan, magenta, gray, grey, clear; Lerp, LerpUnclamped; + - * (colours,
//       channel by channel), * and / by a number, number * c
//   Color32     Color32(), Color32(r, g, b, a) (0..255), Color32(color); r, g,
//       b, a; Lerp, LerpUnclamped
//   RectOffset  RectOffset(), RectOffset(left, right, top, bottom); left, right,
//       top, bottom, horizontal, vertical; Add(rect), Remove(rect)
//   Keyframe    Keyframe(), Keyframe(time, value[, inTangent, outTangent]);
//       time, value, inTangent, outTangent
//   CurveWrap   Clamp, Loop, PingPong
//   AnimationCurve  AnimationCurve(), AnimationCurve({keys}) (sorted by time);
//       keys (a list, from 0), length, preWrapMode, postWrapMode; Evaluate(t),
//       AddKey(time, value) / AddKey(key) (its index, -1 when a key has that
//       time), MoveKey(index, key), RemoveKey(index); Linear(t0, v0, t1, v1),
//       EaseInOut(t0, v0, t1, v1), Constant(t0, t1, value)
//   Ray         Ray(origin, direction); origin, direction; GetPoint(distance)
//   Quaternion  x, y, z, w; Euler, AngleAxis, LookRotation, identity, Inverse,
//       eulerAngles, Rotate(v)
//   Matrix4x4   Matrix4x4() (the identity), identity, Translate, Scale; Get,
//       Set (rows and columns 0 to 3), Multiply, MultiplyPoint, MultiplyVector,
//       inverse
void RegisterEngineValueLuaTypes();

// engine/physics/, engine_physics_lua.cpp, under CS.Engine:
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   BoxCollider     center, size
//   RayHit          point, normal, distance, collider (read-only)
//   Physics         Raycast(ray[, maxDistance[, layerMask]]) -> RayHit or nil;
//                   queriesHitTriggers; AllLayers, DefaultRaycastLayers,
//                   IgnoreRaycastLayer
//   LayerMask       value; NameToLayer, LayerToName, GetMask(names)
//   Camera, CameraClearFlags
void RegisterEnginePhysicsLuaTypes();

// Loading and assets, engine_assets_lua.cpp (bundles, build resources,
// textures, sprites, scenes, web requests), under CS.Engine:
//   AsyncOperation      isDone, progress, activateWhenLoaded, priority,
//                       completed (a function taking the operation)
//   AssetLoadRequest    asset, allAssets; from bundle:LoadAssetAsync(name[,
//                       kind]) and bundle:LoadAllAssetsAsync([kind])
//   AssetKind           Text, Bytes, Texture, Curve, Manifest
//   AssetBundle         also GetAllAssetNames()
//   BundleManifest      also GetAllAssetBundles(), GetDirectDependencies(name),
//                       GetAllDependencies(name)
//   WebRequest          WebRequest.Get(url), Send(), url, method,
//                       isDone, result, error, responseCode, downloadHandler
//   WebRequestOperation webRequest; DownloadHandler text, data, isDone
//   WebRequestResult    InProgress, Success, ConnectionError, ProtocolError,
//                       DataProcessingError
//   Resources, TextAsset   LoadText(name), LoadSprite(name)
//   SceneManager, Scene, SceneLoadMode, SceneLoadedEvent
//   Texture (PNG in and out), Sprite (Create)
// Operations complete on a later frame (engine/async_operation.h); web
// requests read file URLs only (engine/web/web_request.h); scenes load at the
// start of the next frame (engine/scene_directory.h).
void RegisterEngineAssetsLuaTypes();

// engine/audio/ and engine/animation/, engine_audio_animation_lua.cpp, under
// CS.Engine: Animator (states, speed, parameters), AnimatorStateInfo,
// AudioClip (Create), AudioSource (silent; timed by the engine clock).
void RegisterEngineAudioAnimationLuaTypes();

// engine/render/, engine_render_lua.cpp, under CS.Engine:
//   Shader (Find), Material, RenderTexture
//   SpriteAtlas, SpriteRenderer, SpriteMask, SpriteDrawMode
//   Renderer, MeshRenderer, Mesh (CombineMeshes; the mesh of graphics and
//   mesh renderers), MeshCombineInstance
//   ParticleSystem with its settings objects (main, emission,
//   colorOverLifetime), Particle, ParticleSystemRenderer, ParticleRenderMode
//   ColorGradient, ColorKey, AlphaKey, GradientMode
// Nothing here draws: engine/render/README.md says what each keeps or simulates.
void RegisterEngineRenderLuaTypes();

// engine/events/, engine_events_lua.cpp, under CS.Engine and
// CS.Engine.Events:
//   Input, Touch, TouchPhase   touches and the mouse of the event system's
//                              input source (engine/events/current_input.h)
//   Events.*   event records, raycast results and their list, raycasters,
//              the event system, input modules, and EventRouting (Execute,
//              ExecuteHierarchy, GetEventHandler, CanHandle by EventKind or by
//              the named handler kinds such as EventRouting.pointerClickHandler)
// The event records are host objects: Lua holds the engine's own record.
void RegisterEngineEventsLuaTypes();

// engine/ui/ graphics, engine_ui_graphics_lua.cpp, under CS.Engine.UI:
// Graphic, MaskableGraphic, Image, ImageType, FillMethod, GraphicRaycaster
// (Raycast(data, list)), Text, TextAnchor, Font, FontStyle, the wrap modes,
// Outline.
void RegisterEngineUIGraphicsLuaTypes();

// engine/ui/ controls, engine_ui_controls_lua.cpp, under CS.Engine.UI:
// Selectable, Button (onClick), Toggle, ToggleGroup, Slider, ScrollBar,
// ScrollRectangle, Dropdown (with DropdownOption), InputField, and their
// events. A Lua function added to a control's event is held by a disposable
// component on the control's object, so the Lua manager's shutdown (or the
// object's destruction) lets go of it before the Lua environment is disposed.
void RegisterEngineUIControlsLuaTypes();

// engine/ui/ layout, engine_ui_layout_lua.cpp, under CS.Engine.UI:
// UIBehaviour, UIRectangle (AddComponent gives the object's one rectangle),
// Canvas (renderMode, sortingOrder, scaleFactor, ...), RenderMode,
// CanvasGroup, LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
// GridLayoutGroup, LayoutRebuilder, CanvasScaler; their padding is a
// CS.Engine.RectOffset.
void RegisterEngineUILayoutLuaTypes();

// The UI toolkit: the three above. Controls, graphics and layout components
// can be added from Lua (obj:AddComponent(CS.Engine.UI.Toggle)); a graphic
// brings its UI rectangle.
void RegisterUIToolkitLuaTypes();

// engine/scene_data/, engine_scene_data_lua.cpp: Prefab (FromText(text[,
// source])), made with Object.Instantiate(prefab[, parent]) and had from
// Resources.LoadPrefab(name) or a bundle's scene data (asset.prefab);
// SceneFile.Write([object]), the scene-file text of a tree or of the whole
// scene. Installs the Lua components of scene files (lua_scene_components.h).
void RegisterEngineSceneDataLuaTypes();
// Object.Instantiate of a prefab, its error as the file's one line.
std::shared_ptr<engine::SceneObject> InstantiatePrefab(
    const engine::Prefab& prefab, const std::shared_ptr<engine::SceneObject>& parent);

}  // namespace luabridge
