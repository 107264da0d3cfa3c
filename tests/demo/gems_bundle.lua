-- The gem sprites of the streamed bundle a/gems.bundle, as a screen will
-- load them: six PNG images of 96 x 96 pixels, a stone in the middle on a clear
-- background, each of its own colour, each taken by a sprite. Prints
-- "gems bundle: N checks, M failed" and quits.
local Check = require("testing.check")
local E = CS.Engine

local NAMES = {"gem_red", "gem_orange", "gem_yellow", "gem_green", "gem_blue", "gem_purple"}

local bundle = CS.AssetBundleHelper.LoadFromStreamingAssets("a/gems.bundle")
if Check.That(bundle ~= nil, "the bundle loads") then
  local centres = {}
  for _, name in ipairs(NAMES) do
    local asset = bundle:LoadAsset(name)
    if Check.That(asset ~= nil, name .. ": in the bundle") then
      Check.Equal({asset.width, asset.height}, {96, 96}, name .. ": its size")
      -- A bundle texture is its PNG file; an engine texture decodes it.
      local texture = E.Texture(1, 1)
      Check.That(texture:LoadImage(asset.png), name .. ": a PNG image")
      Check.Equal(texture:GetPixel(0, 0).a, 0, name .. ": a clear corner")
      Check.Equal(texture:GetPixel(95, 95).a, 0, name .. ": the opposite corner clear")
      local centre = texture:GetPixel(48, 48)
      Check.Equal(centre.a, 1, name .. ": an opaque stone in the middle")
      local sprite = E.Sprite.Create(texture, E.Rect(0, 0, 96, 96))
      Check.Equal({sprite.width, sprite.height}, {96, 96},
                  name .. ": a sprite of the whole texture")
      centres[name] = string.format("%.1f %.1f %.1f", centre.r, centre.g, centre.b)
    end
  end
  for i = 1, #NAMES do
    for j = i + 1, #NAMES do
      Check.That(centres[NAMES[i]] ~= centres[NAMES[j]],
                 NAMES[i] .. " and " .. NAMES[j] .. ": other colours")
    end
  end
end
Check.Report("gems bundle")

function LuaUpdate()
  CS.HostApplication.Quit()
end
