-- The level list: every level is a seed, a number of moves and a score
-- target, growing with the level's number.
local Levels = {}

Levels.COUNT = 300

function Levels.Get(number)
  if math.type(number) ~= "integer" or number < 1 or number > Levels.COUNT then
    error("no level " .. tostring(number) .. " (levels are 1 to " .. Levels.COUNT .. ")", 2)
  end
  return {
    number = number,
    seed = number * 7919,
    moves = 20,
    target = 1000 + 20 * (number - 1),
  }
end

return Levels
