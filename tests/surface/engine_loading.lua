-- Engine loading types as a Lua game uses them: asset bundles and their
-- manifests, loads that complete on a later frame, and web requests of file
-- URLs.
local E = CS.Engine

-- A bundle made here, in the engine's bundle format: a text, some bytes and
-- a manifest of two bundles.
local function Str(s) return string.pack("<s2", s) end
local manifest = string.pack("<I4", 2) .. Str("a") .. string.pack("<I4", 1) .. Str("b") ..
  Str("b") .. string.pack("<I4", 0)
local entries = {
  { kind = 1, name = "hello", bytes = "hello bundle" },
  { kind = 2, name = "blob", bytes = "\0\1\2" },
  { kind = 5, name = "manifest", bytes = manifest },
}
local indexLength = #Str("lua-made")
for _, e in ipairs(entries) do indexLength = indexLength + 1 + #Str(e.name) + 16 end
local index, payload, offset = Str("lua-made"), "", 16 + indexLength
for _, e in ipairs(entries) do
  index = index .. string.pack("<B", e.kind) .. Str(e.name) .. string.pack("<I8I8", offset, #e.bytes)
  payload = payload .. e.bytes
  offset = offset + #e.bytes
end
local bytes = "M3AB" .. string.pack("<I2I2I4I4", 1, 0, indexLength, #entries) .. index .. payload

local bundle = E.AssetBundle.LoadFromMemory(bytes)
surface.check(bundle ~= nil and bundle.isLoaded, "a bundle loads from memory")
surface.equal(bundle.name, "lua-made", "its name")
local names = bundle:GetAllAssetNames()
surface.equal(names.Count, 3, "GetAllAssetNames")
surface.equal(names[0], "hello", "in stored order, from 0")
surface.equal(bundle:LoadAsset("hello").text, "hello bundle", "LoadAsset")
surface.equal(bundle:LoadAllAssets(E.AssetKind.Bytes).Count, 1, "LoadAllAssets of a kind")
local m = bundle:LoadAsset("manifest", E.AssetKind.Manifest)
surface.equal(m:GetAllAssetBundles().Count, 2, "manifest bundles")
surface.equal(m:GetDirectDependencies("a")[0], "b", "direct dependencies")
surface.equal(m:GetAllDependencies("b").Count, 0, "all dependencies")
surface.equal(E.AssetBundle.LoadFromMemory("not a bundle"), nil, "bytes that are no bundle")

-- Asset loads on a later frame, completing in the order they started.
local order = {}
local one = bundle:LoadAssetAsync("hello")
local all = bundle:LoadAllAssetsAsync()
local blob = bundle:LoadAssetAsync("blob", E.AssetKind.Bytes)
surface.check(not one.isDone and one.progress == 0 and one.asset == nil, "not done in the frame it starts")
one.priority = 3
surface.equal(one.priority, 3, "priority")
local seen
one.completed = function(op) order[#order + 1] = "one"; seen = op end
all.completed = function() order[#order + 1] = "all" end
blob.completed = function() order[#order + 1] = "blob" end
surface.check(type(one.completed) == "function", "completed reads back")
surface.after(2, function()
  surface.check(one.isDone and one.progress == 1, "done on a later frame")
  surface.equal(table.concat(order, ","), "one,all,blob", "completion order")
  surface.equal(seen, one, "the callback gets the operation")
  surface.equal(one.asset.text, "hello bundle", "the asset")
  surface.equal(all.allAssets.Count, 3, "allAssets")
  surface.equal(blob.asset.bytes, "\0\1\2", "bytes as a Lua string")
  surface.equal(one.completed, nil, "the callback is let go of once called")
  local late = false
  one.completed = function() late = true end
  surface.check(late, "a callback set on a done operation runs at once")
  bundle:Unload(true)
  surface.check(not bundle.isLoaded, "Unload")
end)

-- A scene load held before activation.
local sceneLoad = E.SceneManager.LoadSceneAsync("Empty", E.SceneLoadMode.Additive)
sceneLoad.activateWhenLoaded = false
local sceneDone = false
sceneLoad.completed = function() sceneDone = true end
surface.after(3, function()
  surface.check(not sceneLoad.isDone and math.abs(sceneLoad.progress - 0.9) < 1e-6,
    "a load waits for activation at 0.9")
  sceneLoad.activateWhenLoaded = true
  surface.after(2, function()
    surface.check(sceneLoad.isDone and sceneDone, "and completes once allowed")
    surface.check(E.SceneManager.GetSceneByName("Empty").isLoaded, "the scene is loaded")
  end)
end)
surface.fails(function() E.SceneManager.LoadSceneAsync("Nowhere") end, "\"Nowhere\"",
  "an async load of an unknown scene")

-- Web requests: a file written here, a missing file, and an HTTP URL.
local path = E.Application.persistentDataFolder .. "/web_request.txt"
local content = "first line\n\0second line"
CS.Library.File.WriteAllText(path, content)

local request = E.WebRequest.Get("file://" .. path)
surface.equal(request.method, "GET", "method")
surface.equal(request.result, E.WebRequestResult.InProgress, "in progress before sending")
local sent = request:Send()
surface.equal(sent.webRequest, request, "the operation's request")
surface.fails(function() request:Send() end, "sent already", "sending twice")
local missing = E.WebRequest.Get("file://" .. path .. ".none")
missing:Send()
local http = E.WebRequest.Get("http://127.0.0.1/")
local httpDone
http:Send().completed = function(op) httpDone = op.isDone end

local function Settled() return request.isDone and missing.isDone and http.isDone end
local function CheckRequests()
  surface.equal(request.result, E.WebRequestResult.Success, "a file read")
  surface.equal(request.error, nil, "no error")
  surface.equal(request.responseCode, 200, "answers 200")
  surface.equal(request.downloadHandler.data, content, "data holds the bytes")
  surface.equal(request.downloadHandler.text, content, "text")
  surface.check(request.downloadHandler.isDone and sent.isDone, "done")
  surface.equal(missing.result, E.WebRequestResult.ConnectionError, "a missing file")
  surface.check(tostring(missing.error):find("file not found", 1, true), "says so")
  surface.equal(missing.responseCode, 0, "answers 0")
  surface.equal(http.result, E.WebRequestResult.ConnectionError, "an HTTP URL")
  surface.check(tostring(http.error):find("only file URLs", 1, true), "is not read here")
  surface.equal(httpDone, true, "its completion callback")
end
-- The file is read on a worker thread: wait for it a frame at a time, each
-- waiting frame a little longer than a fast run's, so the thread gets its
-- turn on a busy machine too.
local sleep = require("socket").sleep
local function Wait(frames)
  surface.after(1, function()
    if Settled() or frames == 0 then return CheckRequests() end
    sleep(0.002)
    Wait(frames - 1)
  end)
end
surface.check(not request.isDone, "a request is not done in the frame it is sent")
Wait(600)
surface.has(E.WebRequestResult, { "ProtocolError", "DataProcessingError" }, "WebRequestResult")
surface.pass()
