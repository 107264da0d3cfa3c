-- Engine core types as a Lua game uses them: scene objects, components,
-- transforms, the application and device facts, input, preferences, layers
-- and the scene manager with its scene-loaded notification.
local E = CS.Engine
local near = function(a, b) return math.abs(a - b) < 1e-4 end
local function nearV(v, x, y, z) return near(v.x, x) and near(v.y, y) and near(v.z, z) end

-- Scene objects and components.
local root = E.SceneObject("CoreRoot")
local child = E.SceneObject("CoreChild", root)
surface.equal(child.activeSelf, true, "activeSelf")
child:SetActive(false)
surface.check(not child.activeSelf and not child.activeInHierarchy, "SetActive(false)")
child:SetActive(true)
surface.equal(E.SceneObject.Find("CoreChild"), child, "Find")
local box = child:AddComponent(E.BoxCollider)
local group = child:AddComponent(E.UI.CanvasGroup)
surface.equal(child:GetComponent(E.BoxCollider), box, "GetComponent")
surface.equal(#child:GetComponents(E.Component), 2, "GetComponents of a base kind")
surface.equal(child:GetComponents(E.Component)[1], group, "GetComponents in the order added, from 0")
surface.equal(root:GetComponentInChildren(E.BoxCollider), box, "GetComponentInChildren")
child:SetActive(false)
surface.equal(root:GetComponentInChildren(E.BoxCollider), nil, "inactive children are skipped")
surface.equal(root:GetComponentInChildren(E.BoxCollider, true), box, "unless asked for")
child:SetActive(true)
local grandchild = E.SceneObject("CoreGrandchild", child)
surface.equal(grandchild:GetComponentInParent(E.UI.CanvasGroup), group, "GetComponentInParent")
surface.equal(box.sceneObject, child, "component.sceneObject")
surface.equal(box.transform, child.transform, "component.transform")
surface.equal(box:GetComponent(E.UI.CanvasGroup), group, "component:GetComponent")
group.enabled = false
surface.check(not group.enabled and not group.isActiveAndEnabled, "behaviour enabled")
child.layer = 5
surface.equal(child.layer, 5, "layer")
surface.check(root:GetInstanceID() ~= child:GetInstanceID(), "instance ids differ")

-- Transforms.
local t, ct = root.transform, child.transform
surface.equal(t.sceneObject, root, "transform.sceneObject")
t.position = E.Vector3(10, 0, 0)
t.localScale = E.Vector3(2, 2, 2)
ct.localPosition = E.Vector3(1, 0, 0)
surface.check(nearV(ct.position, 12, 0, 0), "child position follows the parent's scale")
surface.check(nearV(ct.worldScale, 2, 2, 2), "worldScale")
surface.check(nearV(t:TransformPoint(E.Vector3(1, 0, 0)), 12, 0, 0), "TransformPoint")
surface.check(nearV(t:InverseTransformPoint(E.Vector3(12, 0, 0)), 1, 0, 0), "InverseTransformPoint")
t.localEulerAngles = E.Vector3(0, 90, 0)
surface.check(nearV(t.forward, 1, 0, 0), "forward after a turn about y")
surface.check(nearV(t.right, 0, 0, -1), "right")
surface.check(nearV(t.up, 0, 1, 0), "up")
surface.check(nearV(t:TransformDirection(E.Vector3(0, 0, 1)), 1, 0, 0), "TransformDirection")
surface.check(near(t.eulerAngles.y, 90) and near(t.rotation.y, t.localRotation.y), "rotations")
t:LookAt(E.Vector3(10, 0, -5))
surface.check(nearV(t.forward, 0, 0, -1), "LookAt a point")
t:LookAt(E.SceneObject("Surface Look Target").transform, E.Vector3(0, 1, 0))
surface.check(nearV(t.forward, -1, 0, 0), "LookAt a transform")
surface.check(nearV(E.Quaternion.LookRotation(E.Vector3(0, 0, 1)):Rotate(E.Vector3(0, 1, 0)), 0, 1, 0),
  "LookRotation keeps up")
t.rotation = E.Quaternion.identity
surface.check(nearV(t.localEulerAngles, 0, 0, 0), "rotation write")
local q = E.Quaternion.Euler(0, 0, 90)
surface.check(nearV(q:Rotate(E.Vector3(1, 0, 0)), 0, 1, 0), "Quaternion.Euler")
surface.check(nearV(E.Quaternion.Inverse(q):Rotate(E.Vector3(0, 1, 0)), 1, 0, 0), "Inverse")
surface.check(near(E.Quaternion.AngleAxis(90, E.Vector3(0, 0, 1)).eulerAngles.z, 90), "AngleAxis")
surface.equal(t.childCount, 1, "childCount")
surface.equal(t:GetChild(0), ct, "GetChild from 0")
surface.fails(function() return t:GetChild(1) end, "no child 1", "GetChild out of range")
surface.equal(t:Find("CoreChild/CoreGrandchild"), grandchild.transform, "Find by path")
surface.equal(t:Find("CoreChild/None"), nil, "Find misses")
surface.equal(ct.parent, t, "parent")
local other = E.SceneObject("CoreOther").transform
other.position = E.Vector3(5, 5, 5)
other:SetParent(t)
surface.check(nearV(other.position, 5, 5, 5), "SetParent keeps the world position")
other:SetParent(nil, false)
surface.check(nearV(other.position, -2.5, 2.5, 2.5), "SetParent(p, false) keeps the local position")
other:SetParent(t, false)
surface.equal(other:GetSiblingIndex(), 1, "GetSiblingIndex")
other:SetAsFirstSibling()
surface.equal(t:GetChild(0), other, "SetAsFirstSibling")
other:SetAsLastSibling()
surface.equal(other:GetSiblingIndex(), 1, "SetAsLastSibling")
other:SetSiblingIndex(0)
surface.equal(ct:GetSiblingIndex(), 1, "SetSiblingIndex")
other.parent = nil
surface.equal(other.parent, nil, "parent = nil")

-- Instantiate, Destroy, keeping across scenes.
local copy = E.Object.Instantiate(child, root)
surface.equal(copy.name, "CoreChild", "Instantiate copies the name")
surface.equal(copy.parent, root, "under the given parent")
surface.check(copy:GetComponent(E.UI.CanvasGroup) ~= nil, "with copyable components")
E.Object.Destroy(copy)
surface.check(copy:IsNull(), "Destroy")
local later = E.SceneObject("CoreLater")
E.Object.Destroy(later, 0)
surface.check(not later:IsNull(), "Destroy(o, 0) waits for the end of the frame")
surface.after(1, function() surface.check(later:IsNull(), "destroyed at the end of the frame") end)
E.Object.KeepAcrossScenes(box)
surface.equal(E.SceneManager.GetActiveScene().rootCount, #E.SceneManager.GetActiveScene():GetRootObjects(), "rootCount")
local roots = E.SceneManager.GetActiveScene():GetRootObjects()
for i = 0, roots.Count - 1 do surface.check(roots[i] ~= root, "a kept object belongs to no scene") end

-- Application, screen, time, system information.
local A = E.Application
surface.equal(A.platform, E.RuntimePlatform.Linux, "platform")
surface.equal(A.isMobilePlatform, false, "isMobilePlatform")
surface.equal(A.isPlaying, true, "isPlaying")
surface.check(A.persistentDataFolder:find("data", 1, true) ~= nil, "persistentDataFolder")
surface.check(A.streamingFilesFolder:find("streaming", 1, true) ~= nil, "streamingFilesFolder")
surface.equal(A.version, CS.GameCoreConfig.GetCoreConfigClientVersion, "version")
surface.equal(A.identifier, CS.GameCoreConfig.GetAppId, "identifier")
surface.equal(A.targetFrameRate, -1, "targetFrameRate default")
A.targetFrameRate = 30
surface.equal(A.targetFrameRate, 30, "targetFrameRate write")
A.runInBackground = true
surface.equal(A.runInBackground, true, "runInBackground")
surface.equal(A.networkReachability, E.NetworkReachability.LocalAreaNetwork, "networkReachability")
surface.has(E.NetworkReachability, { "None", "Carrier", "LocalAreaNetwork" }, "NetworkReachability")
surface.has(A, { "Quit", "buildResourcesFolder" }, "Application")

local S = E.Screen
surface.check(S.width > 0 and S.height > 0 and S.dpi > 0, "screen size and density")
surface.equal(S.orientation, S.height >= S.width and E.ScreenOrientation.Portrait
  or E.ScreenOrientation.LandscapeLeft, "orientation")
surface.equal(S.sleepTimeout, S.NeverSleep, "the Lua manager keeps the screen awake")
S.sleepTimeout = 30
surface.equal(S.sleepTimeout, 30, "sleepTimeout write")
S.sleepTimeout = S.NeverSleep

local T = E.Time
local frame, unscaled = T.frameCount, T.unscaledTime
surface.check(T.deltaTime > 0 and near(T.deltaTime, T.unscaledDeltaTime), "deltaTime")
surface.check(T.fixedDeltaTime > 0 and T.realTimeSinceStart > 0, "fixed step and real time")
surface.check(near(T.time, T.unscaledTime), "time before any scaling")
T.timeScale = 0.5
surface.equal(T.timeScale, 0.5, "timeScale")
surface.fails(function() T.timeScale = -1 end, "at least 0", "a negative time scale")
local scaledStart = T.time
surface.after(10, function()
  surface.equal(T.frameCount, frame + 10, "frameCount")
  surface.check(near(T.time - scaledStart, (T.unscaledTime - unscaled) * 0.5), "scaled time")
  surface.check(near(T.deltaTime, T.unscaledDeltaTime * 0.5), "scaled delta")
  T.timeScale = 1
end)

local SI = E.SystemInformation
surface.check(SI.processorCount >= 1 and SI.memoryMegabytes > 0, "processors and memory")
surface.check(#SI.deviceId == 32, "deviceId")
surface.check(#SI.deviceModel > 0 and #SI.deviceName > 0 and #SI.operatingSystem > 0, "device facts")
surface.equal(SI.graphicsDevice, "none", "graphicsDevice")

-- Input: no finger is down and no button held in a run without input.
local I = E.Input
surface.equal(I.touchCount, 0, "touchCount")
surface.fails(function() return I.GetTouch(0) end, "no touch 0", "GetTouch")
surface.check(I.mousePosition.z == 0, "mousePosition")
surface.check(not I.IsMouseButtonHeld(0) and not I.WasMouseButtonPressed(0) and not I.WasMouseButtonReleased(0),
  "mouse buttons")
surface.fails(function() return I.IsMouseButtonHeld(3) end, "not 0, 1 or 2", "mouse button 3")
local touch = E.Touch()
touch.fingerId, touch.phase, touch.position = 2, E.TouchPhase.Moved, E.Vector2(3, 4)
surface.check(touch.fingerId == 2 and touch.phase == E.TouchPhase.Moved and touch.position.y == 4,
  "touch record")
surface.has(E.TouchPhase, { "Began", "Moved", "Stationary", "Ended", "Canceled" }, "TouchPhase")

-- Debug log, preferences, resources, layers.
E.DebugLog.Log("engine core: a line")
E.DebugLog.Log(42)
E.DebugLog.LogWarning({})
E.DebugLog.LogError("engine core: an error line, on purpose")
local P = E.Preferences
P.SetInt("core.int", 7)
P.SetFloat("core.float", 1.5)
P.SetString("core.string", "seven")
surface.equal(P.GetInt("core.int"), 7, "GetInt")
surface.equal(P.GetFloat("core.float"), 1.5, "GetFloat")
surface.equal(P.GetString("core.string"), "seven", "GetString")
surface.equal(P.GetInt("core.none", 3), 3, "GetInt default")
surface.equal(P.GetString("core.none"), "", "GetString default")
surface.check(P.HasKey("core.int"), "HasKey")
P.DeleteKey("core.int")
surface.check(not P.HasKey("core.int"), "DeleteKey")
P.Save()
surface.has(P, { "DeleteAll" }, "Preferences")
surface.equal(E.Resources.LoadText("none.txt"), nil, "LoadText of a missing resource")
surface.equal(E.Resources.LoadSprite("Textures/none"), nil, "LoadSprite of a missing resource")

local L = E.LayerMask
surface.equal(L.NameToLayer("Default"), 0, "NameToLayer")
surface.equal(L.NameToLayer("Ignore Raycast"), 2, "the ignored layer")
surface.equal(L.NameToLayer("Nothing"), -1, "an unknown layer")
surface.equal(L.LayerToName(2), "Ignore Raycast", "LayerToName")
surface.equal(L.GetMask("Default", "Ignore Raycast"), 5, "GetMask of names")
surface.equal(L.GetMask({ "Ignore Raycast", "Nothing" }), 4, "GetMask of an array")
surface.equal(L(6).value, 6, "LayerMask value")

-- Scenes.
local M = E.SceneManager
local boot = M.GetActiveScene()
surface.equal(boot.name, "Boot", "the first scene")
surface.equal(boot.buildIndex, 0, "its build index")
surface.check(boot.isLoaded and boot:IsValid(), "loaded")
surface.equal(M.sceneCount, 1, "sceneCount")
surface.equal(M.GetSceneAt(0), boot, "GetSceneAt")
surface.equal(M.GetSceneByName("Boot"), boot, "GetSceneByName")
surface.check(M.sceneCountInBuildSettings >= 2, "scenes in the build")
local hasCanvas = false
local bootRoots = boot:GetRootObjects()
for i = 0, bootRoots.Count - 1 do hasCanvas = hasCanvas or bootRoots[i].name == "Canvas" end
surface.check(hasCanvas, "the boot canvas is a root of the first scene")
surface.fails(function() M.LoadScene("Nowhere") end, "\"Nowhere\"", "an unknown scene")
surface.fails(function() M.LoadScene("Boot") end, "cannot be loaded", "the first scene")
surface.has(E.SceneLoadMode, { "Single", "Additive" }, "SceneLoadMode")

-- Left in place: the shutdown lets go of it before the Lua state closes.
M.sceneLoaded:AddListener(function() end)
local loads = {}
local token = M.sceneLoaded:AddListener(function(scene, mode)
  loads[#loads + 1] = { scene = scene, mode = mode }
end)
surface.equal(M.sceneLoaded.listenerCount, 2, "listeners")
M.LoadScene("Empty", E.SceneLoadMode.Additive)
surface.equal(#loads, 0, "LoadScene loads in the next frame")
surface.after(2, function()
  surface.equal(#loads, 1, "the scene-loaded notification")
  local got = loads[1]
  surface.equal(got.scene.name, "Empty", "with the scene")
  surface.equal(got.mode, E.SceneLoadMode.Additive, "and the mode")
  surface.equal(got.scene.buildIndex, 1, "its build index")
  surface.equal(M.sceneCount, 2, "an additive load adds a scene")
  surface.equal(M.GetActiveScene(), boot, "and leaves the active one")
  surface.equal(got.scene.rootCount, 0, "an empty scene has no roots")
  surface.check(M.sceneLoaded:RemoveListener(token), "RemoveListener")
  surface.equal(M.sceneLoaded.listenerCount, 1, "one listener left")
end)
surface.pass()
