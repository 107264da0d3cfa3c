-- Clearing matched patterns: their cells become empty.
local Board = require("match3.board")

local Clear = {}

-- Empties the cells of the patterns; the cells emptied, pattern after pattern.
function Clear.Patterns(board, patterns)
  local cleared = {}
  for _, pattern in ipairs(patterns) do
    for _, cell in ipairs(pattern.cells) do
      board:Set(cell.x, cell.y, Board.EMPTY)
      cleared[#cleared + 1] = {x = cell.x, y = cell.y}
    end
  end
  return cleared
end

return Clear
