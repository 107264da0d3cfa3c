-- The gem sprites of the streamed bundle a/gems.bundle, one per gem code of
-- match3.board, loaded once and shared by every screen.
local Board = require("match3.board")

local GemSprites = {}

local NAMES = {"gem_red", "gem_orange", "gem_yellow", "gem_green", "gem_blue", "gem_purple"}

-- Kept across a reload of this module: the bundle is loaded once a run.
local old = package.loaded[...]
GemSprites.loaded = old and old.loaded or {}

local function Load()
  local E = CS.Engine
  local bundle = CS.AssetBundleHelper.LoadFromStreamingAssets("a/gems.bundle")
  for i, code in ipairs(Board.GEMS) do
    local asset = bundle:LoadAsset(NAMES[i])
    local texture = E.Texture(1, 1)
    texture:LoadImage(asset.png)
    GemSprites.loaded[code] = E.Sprite.Create(texture, E.Rect(0, 0, asset.width, asset.height))
  end
end

function GemSprites.Of(code)
  if next(GemSprites.loaded) == nil then Load() end
  return GemSprites.loaded[code] or error("no sprite for gem code " .. tostring(code), 2)
end

return GemSprites
