-- A level in play: makes the level of the rules (match3.level) from its
-- number, takes the player's swaps, has the board view play each move out
-- and, once it has, brings the figures, the mascot, the sounds, the hint and
-- the panels up to date. One move plays at a time; swaps asked for while one
-- plays are not taken.
local BestScore = require("game.best_score")
local BoardView = require("game.board_view")
local Hint = require("game.hint")
local Hud = require("game.hud")
local Level = require("match3.level")
local Levels = require("match3.levels")
local LiveEvent = require("game.live_event")
local Mascot = require("game.mascot")
local ResultPanel = require("game.result_panel")
local Sounds = require("game.sounds")
local SwapInput = require("game.swap_input")

local LevelScreen = {}
LevelScreen.__index = LevelScreen

local E = CS.Engine

local function Part(self, path, class)
  local object = self.sceneObject
  for name in path:gmatch("[^/]+") do object = object:FindChild(name) end
  return object:GetLuaComponent(class)
end

function LevelScreen:Start()
  self.board = Part(self, "Board", BoardView)
  self.input = Part(self, "Board", SwapInput)
  self.hint = Part(self, "Board", Hint)
  self.hud = Part(self, "Hud", Hud)
  self.mascot = Part(self, "Mascot", Mascot)
  self.won = Part(self, "WinPanel", ResultPanel)
  self.lost = Part(self, "LosePanel", ResultPanel)
  self.message = self.sceneObject:FindChild("Message"):GetComponent(E.UI.Text)
  local c = LiveEvent.titleColor
  self.sceneObject:FindChild("Title"):GetComponent(E.UI.Text).color = E.Color(c[1], c[2], c[3], c[4])
  self.board:Build(8, 8)
  self.input:Attach(self.board, function(from, to) self:Swap(from, to) end,
                    function() self.hint:Reset() end)
  self:Open(1)
end

-- Starts level `number` afresh.
function LevelScreen:Open(number)
  local definition = Levels.Get(number)
  definition.target = definition.target + LiveEvent.targetChange
  self.level = Level.New(definition)
  self.busy = false
  self.won:Hide()
  self.lost:Hide()
  self.message.text = ""
  self.board:Show(self.level.board)
  self.hint:Watch(self.level, self.board)
  self:ShowFigures()
  print(string.format("demo: level %d opens: %d moves, target %d", number, self.level.movesLeft,
                      self.level.target))
end

function LevelScreen:ShowFigures()
  self.hud:Show(self.level, BestScore.Of(self.level.definition.number))
end

function LevelScreen:Swap(from, to)
  if self.busy or self.level:IsOver() then return end
  local result = self.level:Play(from, to)
  if not result.legal then
    Sounds.Play("refused")
    self.busy = true
    self.board:Refuse(from, to, function() self.busy = false end)
    return
  end
  Sounds.Play("swap")
  self.busy = true
  self.board:PlayMove(from, to, result.steps, self.level.board, function(k)
    Sounds.Play(k == 1 and "match" or "combo")
    if k > 1 then self.message.text = "Combo x" .. k .. "!" end
  end, function() self:Moved(result) end)
end

-- A move has played out on the screen.
function LevelScreen:Moved(result)
  local level = self.level
  if result.reshuffled then self.board:Show(level.board) end
  self.busy = false
  self:ShowFigures()
  if self.mascot:React(#result.steps) then print("demo: the mascot cheers a combo of " .. #result.steps) end
  print(string.format("demo: move for %d points, score %d, %d moves left", result.points, level.score,
                      level.movesLeft))
  self.hint:Watch(level, self.board)
  if level:IsOver() then self:Finish() end
end

function LevelScreen:Finish()
  local level, number = self.level, self.level.definition.number
  local won = level.state == "won"
  local newBest = BestScore.Offer(number, level.score)
  self:ShowFigures()
  Sounds.Play(won and "won" or "lost")
  self.message.text = ""
  local panel = won and self.won or self.lost
  panel:Show(level, BestScore.Of(number), newBest, function() self:BackToList() end)
  print(string.format("demo: level %d %s with %d points (best %d)", number, level.state, level.score,
                      BestScore.Of(number)))
end

function LevelScreen:BackToList()
  Sounds.Play("tap")
  -- The list, a sibling of the level, is inactive: Find would miss it.
  self.sceneObject.parent:FindChild("LevelList"):SetActive(true)
end

return LevelScreen
