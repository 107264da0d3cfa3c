#pragma once
// Lua exposure of the engine's core facts and services, under CS.Engine:
//   Transform        position, localPosition, rotation, localRotation,
//                    eulerAngles, localEulerAngles, localScale, worldScale,
//                    parent, SetParent(parent[, worldPositionStays]),
//                    childCount, GetChild(i) (from 0), Find(path),
//                    sibling order, TransformPoint and its kin, forward,
//                    right, up, sceneObject
//   Quaternion       x, y, z, w; Euler, AngleAxis, identity, Inverse,
//                    eulerAngles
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
// What each does on the headless engine is written in the engine header
// behind it (engine/app_settings.h, screen.h, system_info.h).

namespace luabridge {

void RegisterEngineCoreLuaTypes();

}  // namespace luabridge
