-- The level list: every level is a seed, a number of moves and a score
-- target that grows with the level's number. With 20 moves the bot scores
-- about 1100 (630 to 1620 over the first 50 levels).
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
    target = 800 + 10 * (number - 1),
  }
end

return Levels
