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

-- A small screen on the boot scene's canvas (720 x 1280 units): a
-- background, a title, the demo's gem sprite, a bar filled to 60 % and a
-- button whose Lua listener counts the taps. demo/input.txt taps it.
local function BuildScreen()
  local E = CS.Engine
  local canvas = E.SceneObject.Find("Canvas")
  local function Place(object, x, y, w, h)
    local rect = object:GetComponent(E.UI.UIRectangle)
    rect.anchoredPosition = E.Vector2(x, y)
    rect.sizeDelta = E.Vector2(w, h)
    return rect
  end
  local function Label(parent, name, text, size, color)
    local object = E.SceneObject(name, parent)
    local label = object:AddComponent(E.UI.Text)
    label.text, label.fontSize, label.color = text, size, color
    label.alignment = E.UI.TextAnchor.MiddleCenter
    return object, label
  end

  local background = E.SceneObject("Background", canvas)
  background:AddComponent(E.UI.Image).color = E.Color(0.12, 0.16, 0.28)
  local rect = background:GetComponent(E.UI.UIRectangle)
  rect.anchorMin, rect.anchorMax, rect.sizeDelta = E.Vector2(0, 0), E.Vector2(1, 1), E.Vector2(0, 0)

  Place(Label(canvas, "Title", "m3shell demo", 56, E.Color(1, 1, 1)), 0, 440, 640, 90)

  local gem = E.SceneObject("Gem", canvas)
  gem:AddComponent(E.UI.Image).sprite = E.Resources.LoadSprite("Textures/demo/gem")
  Place(gem, 0, 180, 256, 256)

  local track = E.SceneObject("Bar", canvas)
  track:AddComponent(E.UI.Image).color = E.Color(0.05, 0.07, 0.12)
  Place(track, 0, -40, 480, 36)
  local fill = E.SceneObject("Fill", track)
  local bar = fill:AddComponent(E.UI.Image)
  bar.color, bar.type, bar.fillMethod, bar.fillAmount =
      E.Color(0.35, 0.85, 0.45), E.UI.ImageType.Filled, E.UI.FillMethod.Horizontal, 0.6
  Place(fill, 0, 0, 480, 36)

  local button = E.SceneObject("Button", canvas)
  button:AddComponent(E.UI.Image).color = E.Color(1, 0.62, 0.2)
  Place(button, 0, -260, 360, 110)
  local _, caption = Label(button, "Label", "Tap me", 44, E.Color(0.1, 0.08, 0.05))
  Place(caption.sceneObject, 0, 0, 360, 110)
  local taps = 0
  button:AddComponent(E.UI.Button).onClick:AddListener(function()
    taps = taps + 1
    caption.text = "Tapped " .. taps .. (taps == 1 and " time" or " times")
    print("demo: the button was tapped (" .. taps .. ")")
  end)
end
BuildScreen()

-- A recycling list of 300 levels at the bottom of the screen: item objects
-- exist only for the rows in view, and Lua fills each row as it comes into
-- view. The list's viewport has a rectangle mask, so a row partly out of
-- view is cut at the viewport's edge and taps outside it miss the rows.
-- demo/input.txt drags it up.
local function BuildLevelList()
  local E = CS.Engine
  local canvas = E.SceneObject.Find("Canvas")
  local levels, rowHeight = 300, 80

  local list = E.SceneObject("LevelList", canvas)
  list:AddComponent(E.UI.Image).color = E.Color(0.07, 0.09, 0.16)
  local listRect = list:GetComponent(E.UI.UIRectangle)
  listRect.anchoredPosition, listRect.sizeDelta = E.Vector2(0, -520), E.Vector2(600, 240)
  local viewport = E.SceneObject("Viewport", list):AddComponent(E.UI.UIRectangle)
  viewport.anchorMin, viewport.anchorMax, viewport.sizeDelta = E.Vector2(0, 0), E.Vector2(1, 1), E.Vector2(0, 0)
  viewport.sceneObject:AddComponent(E.UI.RectangleMask)
  local content = E.SceneObject("Content", viewport.sceneObject):AddComponent(E.UI.UIRectangle)
  content.anchorMin, content.anchorMax, content.pivot = E.Vector2(0, 1), E.Vector2(0, 1), E.Vector2(0, 1)
  content.sizeDelta = E.Vector2(0, 0)

  -- The row template hangs under an inactive object, so it is never drawn;
  -- its copies are active rows.
  local templates = E.SceneObject("Templates", canvas)
  templates.active = false
  local row = E.SceneObject("Row", templates)
  row:AddComponent(E.UI.Image).color = E.Color(0.24, 0.36, 0.62)
  local label = E.SceneObject("Label", row):AddComponent(E.UI.Text)
  label.fontSize, label.color = 36, E.Color(1, 1, 1)
  label.alignment = E.UI.TextAnchor.MiddleCenter
  local labelRect = label.rectangle
  labelRect.anchorMin, labelRect.anchorMax = E.Vector2(0, 0), E.Vector2(1, 1)
  labelRect.sizeDelta = E.Vector2(0, 0)

  local view = list:AddComponent(CS.ScrollView)
  view.viewport, view.content = viewport, content
  view.itemTemplate = row:GetComponent(E.UI.UIRectangle)
  local lowest, highest = nil, 0
  view:SetItemCountFunc(function() return levels end)
  view:SetItemSizeFunc(function() return E.Vector2(600, rowHeight) end)
  view:SetUpdateFunc(function(i, item)
    local shade = (i % 2 == 0) and 0.62 or 0.5
    item.sceneObject:GetComponent(E.UI.Image).color = E.Color(0.24, 0.36, shade)
    item.sceneObject:FindChild("Label"):GetComponent(E.UI.Text).text = "Level " .. (i + 1)
  end)
  view:UpdateData()

  -- Once the list is at rest with other rows in view than last reported, one
  -- line names the first and last level on the rows under the content.
  local reported, lastY = "", nil
  return function()
    local y = content.anchoredPosition.y
    local still = y == lastY
    lastY = y
    local rows = content.sceneObject
    if not still or rows.childCount == 0 then return end
    local first, last
    for i = 0, rows.childCount - 1 do
      local text = rows:GetChild(i):FindChild("Label"):GetComponent(E.UI.Text).text
      local level = tonumber(text:match("^Level (%d+)$"))
      first, last = math.min(first or level, level), math.max(last or level, level)
    end
    local range = first .. " to " .. last
    if range ~= reported then
      reported = range
      print("demo: list shows levels " .. range)
    end
  end
end
local ReportLevelList = BuildLevelList()

local frames = 0
local lastFrame = 400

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
  ReportLevelList()
  if frames == 1 then BuildScene() end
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
