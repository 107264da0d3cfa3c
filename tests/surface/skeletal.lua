-- The skeletal-animation runtime: data from JSON text, a skeleton and its
-- bones, animations on an animation state's tracks, and the skeleton
-- animation component that plays them every frame.
local S = CS.Skeletal
local json = [[{
  "name": "arm",
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "x": 10, "rotation": 90, "length": 20}
  ],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "attachments": {"body": {"body": {"width": 40, "height": 20}}},
  "animations": {
    "wave": {"bones": {"upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "idle": {"bones": {"upper": {"rotate": [{"angle": 30}]}}}
  }
}]]

local asset = S.SkeletonDataAsset("arm", json)
surface.equal(asset.name, "arm", "data asset name")
local data = asset:GetSkeletonData()
surface.equal(data:AnimationNames().Count, 2, "two animations")
local wave = data:FindAnimation("wave")
surface.equal(wave.Duration, 1, "wave lasts 1 s")

local skeleton = S.Skeleton(data)
local upper = skeleton:FindBone("upper")
surface.equal(upper.rotation, 90, "setup rotation")
surface.equal(skeleton.Bones.Count, 2, "bones list, from 0")
surface.check(skeleton.Bones[0] == skeleton.RootBone, "bone 0 is the root")
surface.equal(skeleton:FindSlot("body").AttachmentName, "body", "slot attachment")
skeleton:UpdateWorldTransform()

local stateData = S.AnimationStateData(data)
stateData:SetMix("wave", "idle", 0.25)
surface.equal(stateData:GetMix("wave", "idle"), 0.25, "mix time")
local state = S.AnimationState(stateData)
local entry = state:SetAnimation(0, "wave", false)
surface.equal(entry.TrackIndex, 0, "track entry index")
state:Update(0.5)
state:Apply(skeleton)
surface.check(math.abs(upper.rotation - 135) < 1e-3, "half way through wave: " .. upper.rotation)
surface.check(state:GetCurrent(0) == entry, "current entry")
surface.fails(function() state:SetAnimation(0, "jump", false) end, "jump", "unknown animation")

-- The component plays its animation on the engine's frames.
local holder = CS.Engine.SceneObject("Surface Skeleton")
local animation = holder:AddComponent(S.SkeletonAnimation)
animation.skeletonDataAsset = asset
animation:Initialize(true)
surface.check(animation.valid, "initialised")
animation.loop = true
animation.AnimationName = "wave"
surface.check(holder:GetComponent(S.SkeletonRenderer) == animation, "a skeleton animation is a renderer")
surface.after(30, function()
  local time = animation.AnimationState:GetCurrent(0).AnimationTime
  surface.check(time > 0.3 and time < 0.7, "about half a second played: " .. time)
end)
surface.pass()
