-- A fresh board for a level: random gems, no match standing on it, and at
-- least one legal move.
local Board = require("match3.board")
local Moves = require("match3.moves")

local Deal = {}

-- Whether a gem at (x, y) would end a line of three with the two cells to
-- its left or the two above it (the cells a fill in scan order has set).
local function EndsLine(board, x, y, gem)
  return (x >= 2 and board:Get(x - 1, y) == gem and board:Get(x - 2, y) == gem)
      or (y >= 2 and board:Get(x, y - 1) == gem and board:Get(x, y - 2) == gem)
end

-- Fills every cell in scan order with a gem that makes no line of three.
function Deal.Fill(board, random)
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      local allowed = {}
      for _, gem in ipairs(Board.GEMS) do
        if not EndsLine(board, x, y, gem) then allowed[#allowed + 1] = gem end
      end
      board:Set(x, y, random:Pick(allowed))
    end
  end
  return board
end

-- Fills again until the board has a legal move (rarely more than once).
function Deal.New(width, height, random)
  local board = Board.New(width, height)
  repeat Deal.Fill(board, random) until Moves.Hint(board)
  return board
end

return Deal
