-- Entry script of the demo build. It runs once when the shell hands over to
-- Lua; the shell then calls the globals defined here.
local Greeting = require("demo.greeting")
local Config = CS.GameCoreConfig

print("demo: " .. Greeting.Hello("m3shell"))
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

local frames = 0
local lastFrame = 5

function LuaUpdate()
  frames = frames + 1
  print("demo: frame " .. frames)
  if frames == lastFrame then
    print("demo: quitting after " .. frames .. " frames")
    CS.HostApplication.Quit()
  end
end

function LuaApplicationPause(focused)
  print("demo: application " .. (focused and "back in the foreground" or "in the background"))
end

function LuaDestroy()
  print("demo: LuaDestroy after " .. frames .. " frames")
end
