-- Gravity and refill: gems fall into the empty cells below them, and new
-- gems from the level's random sequence fill the empty cells left at the top.
local Board = require("match3.board")

local Gravity = {}

-- Lets every gem fall as far as the empty cells below it go, column by
-- column. The moves made: {x, fromY, toY, gem} in column order, lowest gem first.
function Gravity.Fall(board)
  local falls = {}
  for x = 0, board.width - 1 do
    local landing = board.height - 1  -- the lowest cell not yet settled
    for y = board.height - 1, 0, -1 do
      local gem = board:Get(x, y)
      if gem ~= Board.EMPTY then
        if y ~= landing then
          board:Set(x, landing, gem)
          board:Set(x, y, Board.EMPTY)
          falls[#falls + 1] = {x = x, fromY = y, toY = landing, gem = gem}
        end
        landing = landing - 1
      end
    end
  end
  return falls
end

-- Puts a new gem into every empty cell (after Fall, those at the top of each
-- column), drawn in scan order. The gems added: {x, fromY, toY, gem}, where
-- fromY < 0 is the row above the board the gem enters from: the new gems of
-- a column come in stacked, as if they had been waiting above it.
function Gravity.Refill(board, random)
  local spawns = {}
  local missing = {}
  for x = 0, board.width - 1 do
    local count = 0
    for y = 0, board.height - 1 do count = count + (board:Get(x, y) == Board.EMPTY and 1 or 0) end
    missing[x] = count
  end
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      if board:Get(x, y) == Board.EMPTY then
        local gem = random:Pick(Board.GEMS)
        board:Set(x, y, gem)
        spawns[#spawns + 1] = {x = x, fromY = y - missing[x], toY = y, gem = gem}
      end
    end
  end
  return spawns
end

return Gravity
