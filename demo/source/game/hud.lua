-- The level's figures above the board: its number, the moves left, the
-- score against the target and the best score so far.
local Hud = {}
Hud.__index = Hud

local E = CS.Engine

function Hud:Text(name) return self.sceneObject:FindChild(name):GetComponent(E.UI.Text) end

function Hud:Show(level, best)
  self:Text("LevelName").text = "Level " .. level.definition.number
  self:Text("Moves").text = "Moves " .. level.movesLeft
  self:Text("Score").text = level.score .. " / " .. level.target
  self:Text("Best").text = "Best " .. best
end

return Hud
