#pragma once
// Lua exposure of the engine types that the Lua components and the physics
// query need, under CS.Engine:
//   Object          name; class-wide Destroy(object)
//   SceneObject     SceneObject(name[, parent]), class-wide Find(name); name,
//                   active, activeInHierarchy, parent, childCount, GetChild(i)
//                   (from 0), FindChild(name), localPosition, layer (0..31),
//                   AddComponent(CS.Engine.X), GetComponent(CS.Engine.X)
//   Component       sceneObject            Behaviour   enabled, isActiveAndEnabled

namespace luabridge {

void RegisterEngineLuaTypes();

// engine/physics/, under CS.Engine:
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   BoxCollider     center, size
//   RayHit          point, normal, distance, collider (read-only)
//   Physics         Raycast(ray[, maxDistance[, layerMask]]) -> RayHit or nil;
//                   queriesHitTriggers; AllLayers, DefaultRaycastLayers,
//                   IgnoreRaycastLayer
//   LayerMask       value; NameToLayer, LayerToName, GetMask(names)
//   Camera, CameraClearFlags
void RegisterEnginePhysicsLuaTypes();

// Loading and assets (bundles, build resources, textures, sprites, scenes,
// web requests), under CS.Engine:
//   AsyncOperation      isDone, progress, activateWhenLoaded, priority,
//                       completed (a function taking the operation)
//   AssetLoadRequest    asset, allAssets; from bundle:LoadAssetAsync(name[,
//                       kind]) and bundle:LoadAllAssetsAsync([kind])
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
// requests read file URLs only (engine/web_request.h); scenes load at the
// start of the next frame (engine/scene_directory.h).
void RegisterEngineAssetsLuaTypes();

// engine/audio/ and engine/animation/, under CS.Engine: Animator (states,
// speed, parameters), AnimatorStateInfo, AudioClip (Create), AudioSource
// (silent; timed by the engine clock).
void RegisterEngineAudioAnimationLuaTypes();

// engine/events/, under CS.Engine and CS.Engine.Events:
//   Input, Touch, TouchPhase   touches and the mouse of the event system's
//                              input source (engine/events/current_input.h)
//   Events.*   event records, raycast results and their list, raycasters,
//              the event system, input modules, and EventRouting (Execute,
//              ExecuteHierarchy, GetEventHandler, CanHandle by EventKind or by
//              the named handler kinds such as EventRouting.pointerClickHandler)
// The event records are host objects: Lua holds the engine's own record.
void RegisterEngineEventsLuaTypes();

// engine/ui/ graphics, under CS.Engine.UI: Graphic, MaskableGraphic, Image,
// ImageType, FillMethod, GraphicRaycaster (Raycast(data, list)), Text,
// TextAnchor, Font, FontStyle, the wrap modes, Outline; and CS.Engine.Mesh
// (engine/ui/mesh.h; CombineMeshes), the mesh of graphics and mesh renderers.
void RegisterEngineUIGraphicsLuaTypes();

// engine/ui/ controls, under CS.Engine.UI: Selectable, Button (onClick),
// Toggle, ToggleGroup, Slider, ScrollBar, ScrollRectangle, Dropdown (with
// DropdownOption), InputField, and their events. A Lua function added to a
// control's event is held by a disposable component on the control's object,
// so the Lua manager's shutdown (or the object's destruction) lets go of it
// before the Lua environment is disposed.
void RegisterEngineUIControlsLuaTypes();

// engine/ui/ layout, under CS.Engine.UI: UIBehaviour, UIRectangle
// (AddComponent gives the object's one rectangle), Canvas (renderMode,
// sortingOrder, scaleFactor, ...), RenderMode, CanvasGroup, LayoutElement,
// HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
// LayoutRebuilder, CanvasScaler; their padding is a CS.Engine.RectOffset.
void RegisterEngineUILayoutLuaTypes();

// The UI toolkit: the three above. Controls, graphics and layout components
// can be added from Lua (obj:AddComponent(CS.Engine.UI.Toggle)); a graphic
// brings its UI rectangle.
void RegisterUIToolkitLuaTypes();

}  // namespace luabridge
