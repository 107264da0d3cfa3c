-- The mascot beside the board: a skeleton of our own that idles, and waves
-- when a move makes a combo (a cascade of two steps or more).
local Mascot = {}
Mascot.__index = Mascot

Mascot.SKELETON = "skeletons/waving_hero.json"
Mascot.COMBO_STEPS = 2

function Mascot:Start()
  local object = self.sceneObject
  self.animation = object:AddComponent(CS.Skeletal.SkeletonAnimation)
  self.animation.skeletonDataAsset = CS.Skeletal.SkeletonDataAsset.Load(Mascot.SKELETON)
  self.animation:Initialize(true)
  object:AddComponent(CS.Engine.MeshRenderer)
  object:AddComponent(CS.UISkeletonMesh)
  self.animation.loop = true
  self.animation.AnimationName = "idle"
end

-- After a move whose cascade had `steps` steps; whether the mascot cheered.
function Mascot:React(steps)
  if steps < Mascot.COMBO_STEPS then return false end
  local state = self.animation.AnimationState
  state:SetAnimation(0, "wave", false)
  state:AddAnimation(0, "idle", true, 0)
  return true
end

return Mascot
