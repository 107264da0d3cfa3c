-- Points: each pattern cleared scores by its kind, whatever cells the
-- analysis attached to it; a move scores the sum over its whole cascade.
local Scoring = {}

-- By the analysis's pattern type.
local Type = CS.MatchPatternType
Scoring.POINTS = {
  [Type.Line3] = 30,   -- a line of three
  [Type.Line4] = 60,   -- a line of four
  [Type.Line5] = 100,  -- a line of five (or longer)
  [Type.Cross] = 80,   -- a cross: a row of three and a column of three sharing a gem
}

function Scoring.PointsOf(pattern)
  return Scoring.POINTS[pattern.type]
      or error("no points for pattern type " .. tostring(pattern.type))
end

function Scoring.PointsOfAll(patterns)
  local points = 0
  for _, pattern in ipairs(patterns) do points = points + Scoring.PointsOf(pattern) end
  return points
end

return Scoring
