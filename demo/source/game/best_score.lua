-- The best score of each level, kept in the key-value preferences.
local BestScore = {}

local function Key(number) return "best_score.level_" .. number end

function BestScore.Of(number)
  return CS.Engine.Preferences.GetInt(Key(number), 0)
end

-- Keeps score when it beats the best; whether it did.
function BestScore.Offer(number, score)
  if score <= BestScore.Of(number) then return false end
  CS.Engine.Preferences.SetInt(Key(number), score)
  CS.Engine.Preferences.Save()
  return true
end

return BestScore
