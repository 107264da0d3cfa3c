-- A hint for an idle player: after IDLE_SECONDS without a touch, the two
-- gems of a legal move pulse until the next touch.
local Moves = require("match3.moves")

local Hint = {}
Hint.__index = Hint

Hint.IDLE_SECONDS = 5
Hint.TWEEN_ID = "hint"

local T = CS.Tweening

-- Watches a level shown by a board view; `level` nil stops watching.
function Hint:Watch(level, view)
  self:Reset()
  self.level, self.view = level, view
end

function Hint:Reset()
  self.idle = 0
  if self.shown then
    T.Tweens.Kill(Hint.TWEEN_ID)
    for _, gem in ipairs(self.shown) do
      if not gem.object:IsNull() then gem.object.transform.localScale = CS.Engine.Vector3(1, 1, 1) end
    end
  end
  self.shown = nil
end

-- Whether a hint is showing, for scripts and tests.
function Hint:IsShown() return self.shown ~= nil end

function Hint:Update()
  if not self.level or self.level:IsOver() or self.shown then return end
  self.idle = self.idle + CS.Engine.Time.deltaTime
  if self.idle < Hint.IDLE_SECONDS then return end
  local move = Moves.Hint(self.level.board)
  if not move then return end
  self.shown = {self.view:GemAt(move.from.x, move.from.y), self.view:GemAt(move.to.x, move.to.y)}
  for _, gem in ipairs(self.shown) do
    gem.object:TweenScale(1.2, 0.4):WithLoops(-1, T.LoopKind.BackAndForth):WithId(Hint.TWEEN_ID)
  end
  print("demo: hint " .. move.from.x .. "," .. move.from.y .. " with " .. move.to.x .. "," .. move.to.y)
end

return Hint
