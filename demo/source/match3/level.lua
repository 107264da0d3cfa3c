-- One level in play: its board, its own random sequence, the moves left,
-- the score and the target; won once the score reaches the target, lost
-- when the moves run out before.
local Cascade = require("match3.cascade")
local Deal = require("match3.deal")
local Moves = require("match3.moves")
local Random = require("match3.random")
local Swap = require("match3.swap")

local Level = {}
Level.__index = Level

-- From a definition {seed, moves, target, width?, height?} (match3.levels).
function Level.New(definition)
  if math.type(definition.moves) ~= "integer" or definition.moves < 1 then
    error("a level's moves are a whole number above 0, not " .. tostring(definition.moves), 2)
  end
  if type(definition.target) ~= "number" then
    error("a level's target is a number, not " .. tostring(definition.target), 2)
  end
  local random = Random.New(definition.seed)
  local width, height = definition.width or 8, definition.height or 8
  return setmetatable({
    definition = definition,
    random = random,
    board = Deal.New(width, height, random),
    movesLeft = definition.moves,
    score = 0,
    target = definition.target,
    state = "playing",  -- then "won" or "lost"
  }, Level)
end

function Level:IsOver()
  return self.state ~= "playing"
end

-- Swaps the gems of two cells {x, y}. An illegal swap changes nothing and
-- costs no move: {legal = false, reason}. A legal one costs a move and
-- resolves its cascade: {legal = true, steps, points, reshuffled}, where
-- reshuffled tells that the board had no legal move left and was dealt anew.
function Level:Play(from, to)
  if self:IsOver() then return {legal = false, reason = "the level is over"} end
  local legal, reason = Swap.Check(self.board, from, to)
  if not legal then return {legal = false, reason = reason} end
  self.board:Swap(from, to)
  self.movesLeft = self.movesLeft - 1
  local steps, points = Cascade.Resolve(self.board, self.random)
  self.score = self.score + points
  if self.score >= self.target then
    self.state = "won"
  elseif self.movesLeft == 0 then
    self.state = "lost"
  end
  local reshuffled = not self:IsOver() and Moves.Hint(self.board) == nil
  if reshuffled then self.board = Deal.New(self.board.width, self.board.height, self.random) end
  return {legal = true, steps = steps, points = points, reshuffled = reshuffled}
end

return Level
