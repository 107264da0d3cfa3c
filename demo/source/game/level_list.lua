-- The level list: a recycling scroll view with a row for each level, its
-- number and best score; a tap on a row opens that level over the list.
-- Item objects exist only for the rows in view; once the list is at rest
-- with other rows in view than last told, one line names them.
local BestScore = require("game.best_score")
local Levels = require("match3.levels")
local LevelScreen = require("game.level_screen")
local Sounds = require("game.sounds")

local LevelList = {}
LevelList.__index = LevelList

LevelList.ROW_HEIGHT = 110

local E = CS.Engine

function LevelList:Start()
  local root = self.sceneObject
  local viewport = root:FindChild("Viewport")
  self.content = viewport:FindChild("Content")
  local view = root:GetComponent(CS.ScrollView)
  view.viewport = viewport:GetComponent(E.UI.UIRectangle)
  view.content = self.content:GetComponent(E.UI.UIRectangle)
  view.itemTemplate = root:FindChild("Templates"):FindChild("Row"):GetComponent(E.UI.UIRectangle)
  view:SetItemCountFunc(function() return Levels.COUNT end)
  view:SetItemSizeFunc(function() return E.Vector2(600, LevelList.ROW_HEIGHT) end)
  view:SetUpdateFunc(function(i, item) self:Fill(i + 1, item.sceneObject) end)
  view:UpdateData()
  self.view = view
end

-- Shows the list again, with the best scores as they are now.
function LevelList:OnEnable()
  if self.view then self.view:UpdateData() end
end

function LevelList:Fill(number, row)
  local shade = (number % 2 == 0) and 0.62 or 0.5
  row:GetComponent(E.UI.Image).color = E.Color(0.24, 0.36, shade)
  row:FindChild("Label"):GetComponent(E.UI.Text).text = "Level " .. number
  local best = BestScore.Of(number)
  row:FindChild("Best"):GetComponent(E.UI.Text).text = best > 0 and "Best " .. best or ""
  local handler = row:GetComponent(CS.LuaPointerClickHandler)
      or row:AddComponent(CS.LuaPointerClickHandler)
  handler.OnLuaPointerClick = function() self:Open(number) end
end

function LevelList:Open(number)
  Sounds.Play("tap")
  E.SceneObject.Find("Level"):GetLuaComponent(LevelScreen):Open(number)
  self.sceneObject:SetActive(false)
end

function LevelList:Update()
  local y = self.content:GetComponent(E.UI.UIRectangle).anchoredPosition.y
  local still = y == self.lastY
  self.lastY = y
  if not still or self.content.childCount == 0 then return end
  local first, last
  for i = 0, self.content.childCount - 1 do
    local text = self.content:GetChild(i):FindChild("Label"):GetComponent(E.UI.Text).text
    local number = tonumber(text:match("^Level (%d+)$"))
    first, last = math.min(first or number, number), math.max(last or number, number)
  end
  local range = first .. " to " .. last
  if range ~= self.reported then
    self.reported = range
    print("demo: list shows levels " .. range)
  end
end

return LevelList
