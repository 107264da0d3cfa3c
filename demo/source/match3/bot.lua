-- A player that plays by itself: of the legal moves, it takes the one whose
-- board right after the swap has the best value by the board analysis (the
-- first such move in scan order on a tie).
local Moves = require("match3.moves")
local Patterns = require("match3.patterns")

local Bot = {}

-- The move to play, or nil when the board has none.
function Bot.ChooseMove(board)
  local best, bestValue = nil, nil
  for _, move in ipairs(Moves.All(board)) do
    board:Swap(move.from, move.to)
    local value = Patterns.Value(board)
    board:Swap(move.from, move.to)
    if not bestValue or value > bestValue then best, bestValue = move, value end
  end
  return best
end

-- Plays the level to its end; calls onMove(move, result) after each move.
function Bot.PlayLevel(level, onMove)
  while not level:IsOver() do
    local move = Bot.ChooseMove(level.board)
    local result = level:Play(move.from, move.to)
    if onMove then onMove(move, result) end
  end
  return level.state
end

return Bot
