-- The panel over a finished level (won or lost): the score, the best score,
-- and a button back to the level list. It fades in.
local ResultPanel = {}
ResultPanel.__index = ResultPanel

ResultPanel.FADE_SECONDS = 0.3

local E = CS.Engine

function ResultPanel:Text(path)
  return self.sceneObject:FindChild("Box"):FindChild(path):GetComponent(E.UI.Text)
end

function ResultPanel:Show(level, best, newBest, onBack)
  self:Text("Score").text = "Score " .. level.score .. " of " .. level.target
  self:Text("Best").text = newBest and "A new best score!" or "Best " .. best
  local back = self.sceneObject:FindChild("Box"):FindChild("Back")
  back:GetComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = onBack
  local group = self.sceneObject:GetComponent(E.UI.CanvasGroup)
      or self.sceneObject:AddComponent(E.UI.CanvasGroup)
  group.alpha = 0
  self.sceneObject:SetActive(true)
  group:TweenAlpha(1, ResultPanel.FADE_SECONDS)
end

function ResultPanel:Hide()
  self.sceneObject:SetActive(false)
end

return ResultPanel
