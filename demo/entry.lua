-- Entry script of the demo build. It runs once when the shell hands over to
-- Lua; the shell then calls the globals defined here.
local Greeting = require("demo.greeting")
local Ticker = require("demo.ticker")
local Config = CS.GameCoreConfig

print("demo: " .. Greeting.Hello("m3shell"))
-- Only an update from the CDN brings this module (make run publishes one).
local hasNews, News = pcall(require, "demo.news")
if hasNews then print("demo: news: " .. News.headline) end
print(string.format("demo: client version %s, environment %s, offline %s",
                    Config.GetCoreConfigClientVersion, Config.GetEnvironmentName,
                    tostring(Config.IsOfflineMode)))
print("demo: digest name of the module path " .. CS.Crypt.CryptSHA256String("demo/greeting"))

-- Asset bundles built by m3pack (the demo_bundles target), from two sources.
local Bundles = CS.AssetBundleHelper
local function Trimmed(text) return (text:gsub("%s+$", "")) end
local streamed = Bundles.LoadFromStreamingAssets("a/greeting.bundle")
local badge = streamed:LoadAsset("badge")
print(string.format("demo: streamed bundle says '%s' and has a %dx%d badge",
                    Trimmed(streamed:LoadAsset("hello").text), badge.width, badge.height))
local packed = Bundles.LoadFromAssetPack({"packed.bundle"}):Get("packed.bundle")
print("demo: asset pack says '" .. Trimmed(packed:LoadAsset("message").text) .. "'")

-- The game's screens, scene data beside the Lua (demo/source/game): a level
-- and, over it, the level list. Their Lua components are added once this
-- script has finished.
local function BuildScreens()
  local E = CS.Engine
  local canvas = E.SceneObject.Find("Canvas")
  for _, name in ipairs({"game/level", "game/level_list"}) do
    E.Object.Instantiate(E.Resources.LoadPrefab(name), canvas)
  end
end
BuildScreens()

local frames = 0

-- The behaviour table of a new Lua component: an instance of its class.
function CreateLuaComponent(sceneObject, class)
  return setmetatable({sceneObject = sceneObject}, class)
end

-- A small scene made from Lua: an object with a Lua component and a box
-- collider in front of the origin, found by a ray.
local function BuildScene()
  local Engine = CS.Engine
  local ticker = Engine.SceneObject("Ticker")
  ticker:AddLuaComponent(Ticker)
  ticker.localPosition = Engine.Vector3(0, 0, 5)
  ticker:AddComponent(Engine.BoxCollider)
  local hit = CS.RaycastWithHit.Raycast(Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1)))
  print(string.format("demo: a ray from the origin hits %s at distance %.1f",
                      hit.collider.sceneObject.name, hit.distance))
end

function LuaUpdate()
  frames = frames + 1
  if frames == 1 or frames % 100 == 0 then print("demo: frame " .. frames) end
  if frames == 1 then BuildScene() end
end

function LuaApplicationPause(focused)
  print("demo: application " .. (focused and "back in the foreground" or "in the background"))
end

function LuaDestroy()
  print("demo: LuaDestroy after " .. frames .. " frames")
end
