-- A seeded sequence of random numbers (splitmix64) owned by one level, so
-- the same seed deals the same boards and refills on every run and machine,
-- whatever else in the game draws from math.random.
local Random = {}
Random.__index = Random

function Random.New(seed)
  -- math.tointeger would also take the text "3".
  local state = type(seed) == "number" and math.tointeger(seed)
  if not state then error("a random seed is an integer, not " .. tostring(seed), 2) end
  return setmetatable({state = state}, Random)
end

-- The next 64-bit integer of the sequence (any sign); integers wrap.
function Random:Next()
  self.state = self.state + 0x9E3779B97F4A7C15
  local z = self.state
  z = (z ~ (z >> 30)) * 0xBF58476D1CE4E5B9
  z = (z ~ (z >> 27)) * 0x94D049BB133111EB
  return z ~ (z >> 31)
end

-- An integer from 0 to n - 1.
function Random:Below(n)
  return (self:Next() >> 1) % n
end

-- One entry of a non-empty array.
function Random:Pick(list)
  return list[self:Below(#list) + 1]
end

return Random
