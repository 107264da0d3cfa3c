-- A cascade: after a swap, the matches on the board clear, gems fall, new
-- ones come in, and that repeats until no match is left.
local Clear = require("match3.clear")
local Gravity = require("match3.gravity")
local Patterns = require("match3.patterns")
local Scoring = require("match3.scoring")

local Cascade = {}

-- Resolves every match; the steps, in order, as the screens play them:
-- {patterns, points, cleared, falls, spawns}. Also the points of all steps.
function Cascade.Resolve(board, random)
  local steps, total = {}, 0
  while true do
    local patterns = Patterns.Find(board)
    if #patterns == 0 then break end
    local points = Scoring.PointsOfAll(patterns)
    local cleared = Clear.Patterns(board, patterns)
    local falls = Gravity.Fall(board)
    local spawns = Gravity.Refill(board, random)
    steps[#steps + 1] = {patterns = patterns, points = points, cleared = cleared, falls = falls,
                         spawns = spawns}
    total = total + points
  end
  return steps, total
end

return Cascade
