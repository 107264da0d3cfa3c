-- The legal moves of a board, and the hint shown to an idle player.
local Swap = require("match3.swap")

local Moves = {}

-- Every legal swap as {from = {x, y}, to = {x, y}}: cells in scan order (row
-- after row), each with its right neighbour, then the one below.
function Moves.All(board)
  local moves = {}
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      local from = {x = x, y = y}
      for _, to in ipairs({{x = x + 1, y = y}, {x = x, y = y + 1}}) do
        if Swap.Check(board, from, to) then moves[#moves + 1] = {from = from, to = to} end
      end
    end
  end
  return moves
end

-- The first legal move in scan order, or nil when the board has none.
function Moves.Hint(board)
  return Moves.All(board)[1]
end

return Moves
