-- The shell's own types, as Lua reaches them by full name, and the callback
-- shapes they call back.
local E = CS.Engine

-- Build configuration: constants, switches and the writable fields.
local Config = CS.GameCoreConfig
surface.has(Config, { "ChannelGooglePlay", "ChannelAppStoreAbroad", "ChannelAppStoreChina",
  "ChannelXiaomi", "ChannelKasumo", "ChannelTaptap", "ChannelEmpty", "GetEnvironmentName",
  "GetAssetBundleResourceType", "GetCoreConfigClientVersion", "GetAppId", "ChannelId",
  "EnvironmentTest", "EnvironmentPublish", "EnvironmentAbroad", "EnvironmentChina", "fakeId" },
  "GameCoreConfig")
for _, switch in ipairs({ "IsTestEnvironment", "IsAdEnabled", "IsIgnoreCdnCode", "IsDebugMode",
                          "IsEnableReporter", "IsOfflineMode", "IsDevelopmentBuild" }) do
  surface.equal(type(Config[switch]), "boolean", "GameCoreConfig." .. switch)
end
surface.equal(Config.IsOfflineMode, true, "the surface build is offline")
surface.fails(function() Config.IsOfflineMode = false end, "IsOfflineMode", "a read-only switch")
local fake = Config.fakeId
Config.fakeId = 17
surface.equal(Config.fakeId, 17, "fakeId is written")
Config.fakeId = fake
surface.check(Config.GetAssetBundleResourceType == Config.GetAssetBundleResourceType,
  "enumeration values compare with themselves")

-- Cipher and digests; byte arrays cross as strings.
local secret = "a\0b\255"
local ciphered = CS.Crypt.CryptBytes(secret)
surface.check(ciphered ~= secret and #ciphered == #secret, "CryptBytes ciphers")
surface.equal(CS.Crypt.CryptBytes(ciphered), secret, "CryptBytes twice is the input")
surface.equal(CS.Crypt.CryptSHA256String("abc"),
  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "SHA-256 of abc")
surface.equal(CS.Crypt.CryptMD5Bytes("abc"), "900150983cd24fb0d6963f7d28e17f72", "MD5 of abc")
surface.fails(function() CS.Crypt.CryptBytes(42) end, "CryptBytes", "no form fits a number")

-- Key points.
CS.LoadingProgress.SetKeyPoint("EnterPreload")
surface.equal(type(CS.LoadingProgress.GenerateLog()), "string", "GenerateLog")

-- Board analysis; lists count from 0.
local patterns = CS.CSElementPatternHelper.FindAllPatternsOnBoardCS(3, 1, { 4, 4, 4 })
surface.equal(patterns.Count, 1, "one pattern")
local p = patterns[0]
surface.equal(p.Element, 4, "the pattern's element")
surface.equal(p.XList[2], 2, "the third cell's x")
surface.equal(CS.CSElementPatternHelper.EstimateBoardValueCS(4, 1, { 5, 5, 5, 5 }), 3, "board value")
local info = CS.CSMatchPatternInfo()
info.Type, info.Element = 6, 2
info.XList = { 1 }
info.XList:Add(2)
surface.equal(info.XList[1], 2, "a pattern record's list is one list, a Lua array at first")
surface.writable(info, { "Type", "Element", "XList", "YList" }, "CSMatchPatternInfo")

-- Network records and the completion shape (a failure calls back at once).
local Net = CS.Tavik.Net
local request = Net.LuaRequest()
request.method, request.url, request.content = "GET", "ftp://nowhere/", "body"
request.headers = { Net.Header("Accept", "text/plain") }
surface.writable(request, { "method", "url", "headers", "content" }, "LuaRequest")
local response = Net.LuaResponse()
surface.writable(response, { "rcode", "statusCode", "message", "content", "headers", "contentType",
  "contentLength" }, "LuaResponse")
local client = Net.NetworkClient.Instance
surface.has(client, { "timeoutMs", "messageId", "LuaSendAsync", "GetAsync", "SendAsync" },
  "NetworkClient")
local completed
client:LuaSendAsync(request, function(r) completed = r end)
surface.check(completed ~= nil and completed.rcode == -1, "an unsendable request calls back rcode -1")

-- Device information: on the desktop there is no Android side to ask.
local Platform = CS.Qorvex.PlatformInterface
surface.has(Platform, { "createInstance" }, "PlatformInterface")
local device = Platform()
surface.has(device, { "IMEI", "AndroidID", "CpuTime", "Name", "Locale", "OSVersion", "DeviceModel",
  "Country", "MCC", "MNC", "MacAddress", "GenerateUUID", "AdjustId", "GoogleADID", "IDFV", "IDFA",
  "isDeviceSupportGooglePlay", "isJailbroken", "trackAdjustEvent" }, "PlatformInterface")

-- Channels: the no-argument, text and ad-result shapes.
local channels = CS.ChannelManager.Instance
surface.has(channels, { "Login", "TryAutoLogin", "AfterLogin", "WithAccountInfo", "ShowAd",
  "UploadLog", "CheckRealName", "Feedback", "UserProtocol", "PrivacyProtocol", "IdentifyProtocol",
  "GetChannels" }, "ChannelManager")
local logins, account, ad = 0, nil, nil
channels:AfterLogin(function() logins = logins + 1 end)
channels:Login()
surface.equal(logins, 1, "after-login callback")
channels:WithAccountInfo(function(text) account = text end)
surface.equal(type(account), "string", "account info callback")
channels:ShowAd(function(result) ad = result end)
surface.equal(ad, CS.ChannelAdResult.SUCCESS, "ad result callback")
surface.check(CS.ChannelLoginResult.CANCELED ~= CS.ChannelLoginResult.FAILED, "login results")
surface.fails(function() channels:ShowAd(function() error("ad callback failed") end) end,
  "ad callback failed", "a Lua error in a callback reaches the Lua caller")

CS.NotificationManager.Instance:Send("title", "body", 60)
CS.NotificationManager.Instance:CancelAll()

-- The boot flow's types, after the boot.
local updater = CS.CodeUpdater.Instance
surface.has(updater, { "finishedRequest", "totalRequest", "codeUpdatePolicyUsed", "codeDownloading",
  "ActiveDownload", "AddRequest", "NeedDownload" }, "CodeUpdater")
surface.fails(function() updater:NeedDownload("no.such.module") end,
  'the code manifest has no key "no.such.module"', "a host error is a Lua error with its message")
surface.has(CS.InitView, { "Instance" }, "InitView")

-- Lua components: CreateLuaComponent (scene object, table) -> table, and
-- the per-component functions called with the table.
local seen = {}
local Probe = {}
Probe.__index = Probe
for _, key in ipairs({ "Start", "Update", "LateUpdate", "OnEnable", "OnDisable", "OnDestroy",
                       "OnUIDestroy" }) do
  Probe[key] = function(self) seen[key] = (self.kind == "probe") end
end
function CreateLuaComponent(sceneObject, class)
  return setmetatable({ sceneObject = sceneObject, kind = "probe" }, class)
end

-- Engine objects: IsNull on every engine object.
local holder = E.SceneObject("Surface Holder")
surface.equal(holder:IsNull(), false, "a live object is not null")
surface.equal(CS.EngineObjectExtention.IsNull(nil), true, "nil is null")

-- Raycast filter: (2D vector, camera) -> boolean.
local filter = holder:AddComponent(CS.LuaCanvasRaycastFilter)
local asked
filter.OnLuaIsRaycastLocationValid = function(point, camera) asked = point.x return point.x > 1 end
surface.equal(filter:IsRaycastLocationValid(E.Vector2(2, 0), nil), true, "filter answers true")
surface.equal(filter:IsRaycastLocationValid(E.Vector2(0, 0), nil), false, "filter answers false")
surface.equal(asked, 0, "filter saw the point")
filter.OnLuaIsRaycastLocationValid = nil
filter.defaultValid = false
surface.equal(filter:IsRaycastLocationValid(E.Vector2(2, 0), nil), false, "no function: default")
filter:LuaDispose()

-- The 17 forwarding components: the event operation calls the Lua field
-- with the event's data; ClearLuaEvent lets go of it.
local Events = E.Events
local system = Events.EventSystem.current
local forwarding = {
  { "PointerEnter", "pointer" }, { "PointerExit", "pointer" }, { "PointerDown", "pointer" },
  { "PointerUp", "pointer" }, { "PointerClick", "pointer" }, { "InitializePotentialDrag", "pointer" },
  { "BeginDrag", "pointer" }, { "Drag", "pointer" }, { "EndDrag", "pointer" }, { "Drop", "pointer" },
  { "Scroll", "pointer" }, { "UpdateSelected", "base" }, { "Select", "base" },
  { "Deselect", "base" }, { "Move", "axis" }, { "Submit", "base" }, { "Cancel", "base" },
}
local data = { pointer = Events.PointerEventData(system), base = Events.BaseEventData(system),
               axis = Events.AxisEventData(system) }
local forwarder = E.SceneObject("Surface Forwarding")
for _, entry in ipairs(forwarding) do
  local event, kind = entry[1], entry[2]
  local handler = forwarder:AddComponent(CS["Lua" .. event .. "Handler"])
  local got
  handler["OnLua" .. event] = function(d) got = d end
  handler["On" .. event](handler, data[kind])
  surface.check(got == data[kind], event .. " forwards its " .. kind .. " event data")
  handler:ClearLuaEvent()
  surface.equal(handler["OnLua" .. event], nil, event .. " after ClearLuaEvent")
end

-- A curve asset's curve is read and written.
local asset = CS.CurveAsset()
surface.check(asset.curve ~= nil, "CurveAsset.curve")
asset.curve = asset.curve

-- Raycasts from Lua.
local target = E.SceneObject("Surface Target")
target.localPosition = E.Vector3(0, 0, 5)
target:AddComponent(E.BoxCollider)
local hit = CS.RaycastWithHit.Raycast(E.Ray(E.Vector3(0, 0, 0), E.Vector3(0, 0, 1)))
surface.check(hit ~= nil and hit.collider.sceneObject.name == "Surface Target", "raycast hit")

-- A recycling list: item count () -> integer, item size (integer) -> 2D
-- vector, update (integer, UI rectangle).
local canvas = E.SceneObject.Find("Canvas")
local list = E.SceneObject("Surface List", canvas)
list:AddComponent(E.UI.UIRectangle).sizeDelta = E.Vector2(400, 300)
local content = E.SceneObject("Content", list):AddComponent(E.UI.UIRectangle)
content.anchorMin, content.anchorMax, content.pivot = E.Vector2(0, 1), E.Vector2(0, 1), E.Vector2(0, 1)
local templates = E.SceneObject("Templates", canvas)
templates.active = false
local row = E.SceneObject("Row", templates):AddComponent(E.UI.UIRectangle)
local view = list:AddComponent(CS.ScrollView)
view.content = content
view.itemTemplate = row
surface.check(view.itemTemplate == row, "itemTemplate is read back")
surface.check(view.layoutType == CS.ItemLayoutType.Vertical, "the layout is a column at first")
view.layoutType = CS.ItemLayoutType.HorizontalThenVertical
surface.check(view.layoutType == CS.ItemLayoutType.HorizontalThenVertical, "layoutType is read back")
local sized, updated = {}, {}
view:SetItemCountFunc(function() return 20 end)
view:SetItemSizeFunc(function(i) sized[#sized + 1] = i return E.Vector2(400, 100) end)
view:SetUpdateFunc(function(i, item) updated[i] = item end)
view:UpdateData()
surface.after(3, function()
  surface.equal(sized[1], 0, "sizes are asked from index 0")
  surface.check(updated[0] ~= nil and updated[0].sceneObject ~= nil,
    "row 0 is updated with its rectangle")
  view:UpdateDataIncrementally()
  surface.equal(type(view.inertia), "boolean", "a scroll view is a scroll rectangle")
end)

-- The frame-rate display, a component Lua adds beside a UI text.
local fpsObject = E.SceneObject("Surface Fps", canvas)
fpsObject:AddComponent(E.UI.Text)
local fps = fpsObject:AddComponent(CS.FpsDisplay)
surface.check(fps ~= nil and fpsObject:GetComponent(CS.FpsDisplay) == fps, "FpsDisplay is added")

-- Asset bundles from Lua: the helper's class-wide functions and the
-- unscrambling file stream, both constructors, Read and Write, KEY.
surface.has(CS.AssetBundleHelper, { "GetAllAssetBundleNames", "GetAssetNamesFromAssetBundle",
  "GetAssetPathsFromAssetBundleAndAssetName", "LoadAssetAtPath", "LoadFromAssetPack",
  "LoadFromPersistentData", "LoadFromStreamingAssets", "CopyStreamingAssetToPersistentPath" },
  "AssetBundleHelper")
surface.equal(CS.AssetBundleHelper.GetAllAssetBundleNames().Count, 0, "no bundle names on the desktop")
local Library = CS.Library
local streamPath = E.Application.persistentDataFolder .. "/surface_stream.bin"
local stream = CS.AssetBundleFileStream(streamPath, Library.FileMode.Create, Library.FileAccess.Write)
stream:Write("scrambled", 0, 9)
stream:Close()
surface.check(Library.File.ReadAllBytes(streamPath) ~= "scrambled" or CS.AssetBundleFileStream.KEY == 0,
  "the stream scrambles what it writes")
local reader = CS.AssetBundleFileStream(streamPath, Library.FileMode.Open)
local count, bytes = reader:Read(string.rep("\0", 9), 0, 9)
reader:Dispose()
surface.equal(count, 9, "read back 9 bytes")
surface.equal(bytes, "scrambled", "the stream unscrambles what it reads")

-- Pause and resume (own_types.input): the (boolean) shape.
local pauses = {}
function LuaApplicationPause(paused) pauses[#pauses + 1] = paused end
surface.after(60, function()
  -- Lua is told whether the app is in the foreground.
  surface.equal(pauses[1], false, "LuaApplicationPause(false) when the app goes to the background")
  surface.equal(pauses[2], true, "LuaApplicationPause(true) when it comes back")
end)

-- Fixed steps reach Lua too.
local fixed = 0
function LuaFixedUpdate() fixed = fixed + 1 end

surface.after(2, function()
  local owner = E.SceneObject("Surface Component")
  local component = owner:AddLuaComponent(Probe)
  surface.equal(component.kind, "probe", "AddLuaComponent returns the table")
  surface.check(owner:GetLuaComponent(Probe) == component, "GetLuaComponent")
  surface.equal(owner:GetLuaComponents().Count, 1, "GetLuaComponents")
  local manager = owner:GetComponent(CS.LuaBehaviourManager)
  surface.has(manager, { "UIDestroy", "AddComponent", "GetComponent", "GetComponents", "LuaDispose" },
    "LuaBehaviourManager")
  surface.after(4, function()
    owner.active = false
    owner.active = true
    manager:UIDestroy()
    E.Object.Destroy(owner)
  end)
end)

surface.after(10, function()
  for _, key in ipairs({ "Start", "Update", "LateUpdate", "OnEnable", "OnDisable", "OnDestroy",
                         "OnUIDestroy" }) do
    surface.equal(seen[key], true, "per-component " .. key .. " called with the table")
  end
  surface.check(fixed > 0, "LuaFixedUpdate runs")
  surface.check(holder:IsNull() == false, "still alive")
  E.Object.Destroy(target)
end)

surface.after(12, function()
  surface.equal(target:IsNull(), true, "a destroyed object is null")
end)

surface.pass()
