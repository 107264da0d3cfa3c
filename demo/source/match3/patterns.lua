-- The board analysis of the shell, seen as plain Lua: the match patterns
-- standing on a board and its one-number value. The only rules module that
-- calls the host.
local Helper = CS.CSElementPatternHelper

local Patterns = {}

-- Every pattern on the board, in the analysis's order: a list of
-- {type = a CS.MatchPatternType (Line3, Line4, Line5 or Cross),
--  gem = code, cells = {{x = ..., y = ...}, ...}}; no two share a cell.
function Patterns.Find(board)
  local found = Helper.FindAllPatternsOnBoardCS(board.width, board.height, board.cells)
  local patterns = {}
  for i = 0, found.Count - 1 do
    local record = found[i]
    local xs, ys = record.XList, record.YList
    local cells = {}
    for j = 0, xs.Count - 1 do cells[j + 1] = {x = xs[j], y = ys[j]} end
    patterns[i + 1] = {type = record.Type, gem = record.Element, cells = cells}
  end
  return patterns
end

function Patterns.HasMatch(board)
  return Helper.FindAllPatternsOnBoardCS(board.width, board.height, board.cells).Count > 0
end

-- The analysis's rating of the matches on the board (0 without any).
function Patterns.Value(board)
  return Helper.EstimateBoardValueCS(board.width, board.height, board.cells)
end

return Patterns
