-- Whether a swap of two cells is a legal move: both on the board,
-- neighbours in a row or a column, two different gems, and the swap makes a
-- match.
local Board = require("match3.board")
local Patterns = require("match3.patterns")

local Swap = {}

function Swap.AreNeighbours(a, b)
  return math.abs(a.x - b.x) + math.abs(a.y - b.y) == 1
end

-- true, or false and why not.
function Swap.Check(board, a, b)
  if not (board:Contains(a.x, a.y) and board:Contains(b.x, b.y)) then
    return false, "off the board"
  end
  if not Swap.AreNeighbours(a, b) then return false, "not neighbours" end
  local first, second = board:Get(a.x, a.y), board:Get(b.x, b.y)
  if first == Board.EMPTY or second == Board.EMPTY then return false, "an empty cell" end
  if first == second then return false, "the same gem" end
  board:Swap(a, b)
  local matches = Patterns.HasMatch(board)
  board:Swap(a, b)
  if not matches then return false, "no match" end
  return true
end

return Swap
