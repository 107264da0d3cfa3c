-- Animation, audio and physics-shape types under CS.Engine, driven by the
-- engine's frames.
local E = CS.Engine
local V3 = E.Vector3

surface.has(E, { "Animator", "AnimatorStateInfo", "AudioClip", "AudioSource", "BoxCollider" },
  "CS.Engine")

-- Animator: states played on the engine clock, speed, parameters.
local anim = E.SceneObject("hero"):AddComponent(E.Animator)
anim:AddState(0, "Idle", 1)
anim:AddState(0, "Jump", 0.25, 1, "Idle")
surface.equal(anim.layerCount, 1, "layerCount")
surface.equal(anim:GetLayerName(0), "Base Layer", "GetLayerName")
surface.equal(anim:GetCurrentAnimatorStateInfo(0), nil, "no state before the first frame")
anim:Play("Jump")
surface.fails(function() anim:Play("Fly") end, "no state \"Fly\"", "an unknown state")
anim:SetFloat("speed", 2.5)
anim:SetInteger("lives", 3)
anim:SetBool("grounded", true)
anim:SetTrigger("hit")
surface.equal(anim:GetFloat("speed"), 2.5, "GetFloat")
surface.equal(anim:GetInteger("lives"), 3, "GetInteger")
surface.equal(anim:GetBool("grounded"), true, "GetBool")
surface.equal(anim:GetTrigger("hit"), true, "a set trigger")
anim:ResetTrigger("hit")
surface.equal(anim:GetTrigger("hit"), false, "ResetTrigger")
surface.equal(anim:GetBool("never set"), false, "an unset parameter")
surface.fails(function() anim:SetBool("lives", true) end, "is an integer", "a parameter of another kind")
surface.equal(E.Animator.StringToHash("Jump"), E.Animator.StringToHash("Jump"), "StringToHash")
surface.after(3, function()
  local info = anim:GetCurrentAnimatorStateInfo(0)
  surface.check(info:IsName("Jump"), "Play switched to Jump")
  surface.equal(info.nameHash, E.Animator.StringToHash("Jump"), "nameHash")
  surface.check(info.normalizedTime > 0 and info.normalizedTime < 1, "Jump is playing")
  anim.speed = 0
end)
local held
surface.after(8, function()
  held = anim:GetCurrentAnimatorStateInfo(0).normalizedTime
end)
surface.after(40, function()
  local info = anim:GetCurrentAnimatorStateInfo(0)
  surface.check(info:IsName("Jump"), "speed 0 holds the state")
  surface.equal(info.normalizedTime, held, "speed 0 holds the time")
  anim.speed = 1
end)
surface.after(80, function()
  surface.equal(anim:GetCurrentStateName(0), "Idle", "Jump played through into Idle")
end)
surface.fails(function() anim.speed = 1 / 0 end, "finite", "an infinite speed")

-- Audio: silent, but timed by the engine clock.
local clip = E.AudioClip.Create("beep", 22050, 2, 44100, false)
surface.equal(clip.name, "beep", "name")
surface.equal(clip.length, 0.5, "length from samples and frequency")
surface.equal(clip.samples, 22050, "samples")
surface.equal(clip.channels, 2, "channels")
surface.equal(clip.frequency, 44100, "frequency")
surface.fails(function() E.AudioClip.Create("x", 10, 0, 44100) end, "channel", "no channels")

local speaker = E.SceneObject("speaker")
local once = speaker:AddComponent(E.AudioSource)
surface.equal(once.isPlaying, false, "no clip, nothing plays")
once.clip = clip
once:Play()
surface.check(once.isPlaying, "Play")
local looping = speaker:AddComponent(E.AudioSource)
looping.clip = clip
looping.loop = true
looping:Play()
local fast = speaker:AddComponent(E.AudioSource)
fast.clip = clip
fast.pitch = 2
fast:Play()
local paused = speaker:AddComponent(E.AudioSource)
paused.clip = clip
paused:Play()
local shot = speaker:AddComponent(E.AudioSource)
shot:PlayOneShot(clip, 0.5)
surface.check(shot.isPlaying and shot.clip == nil, "a one-shot plays beside the source's clip")
once.volume = 2
surface.equal(once.volume, 1, "volume is clamped")
once.mute = true
surface.equal(once.mute, true, "mute")
surface.fails(function() once.pitch = 0 / 0 end, "pitch", "a NaN pitch")
surface.fails(function() shot:PlayOneShot(nil) end, "Engine.AudioClip expected, got nil",
  "a one-shot without a clip")

local onceAt, pausedAt
surface.after(6, function()
  onceAt = once.time
  surface.check(onceAt > 0 and onceAt < 0.5, "time advances: " .. onceAt)
  surface.check(fast.time > onceAt * 1.5, "pitch 2 plays faster")
  surface.equal(once.timeSamples, math.floor(onceAt * 44100), "timeSamples")
  paused:Pause()
  surface.equal(paused.isPlaying, false, "a paused source is not playing")
  pausedAt = paused.time
end)
surface.after(12, function()
  surface.check(once.time > onceAt, "time goes on advancing")
  surface.equal(paused.time, pausedAt, "a paused source holds its time")
  paused:UnPause()
  surface.check(paused.isPlaying, "UnPause")
end)
surface.after(60, function()
  surface.equal(once.isPlaying, false, "the clip ended at its length")
  surface.equal(once.time, 0, "an ended source is back at 0")
  surface.equal(shot.isPlaying, false, "the one-shot ended")
  surface.check(looping.isPlaying, "a looping source goes on")
  surface.check(looping.time < 0.5, "and wraps its time")
  looping:Stop()
  surface.equal(looping.isPlaying, false, "Stop")
  surface.equal(looping.time, 0, "Stop rewinds")
end)

-- Box collider: a shape the physics queries hit.
local crate = E.SceneObject("crate")
crate.localPosition = V3(0, 0, 10)
local box = crate:AddComponent(E.BoxCollider)
box.size = V3(2, 2, 2)
box.center = V3(0, 0, 1)
surface.equal(box.size.x, 2, "size")
surface.equal(box.center.z, 1, "center")
local hit = E.Physics.Raycast(E.Ray(V3(0, 0, 0), V3(0, 0, 1)))
surface.check(hit ~= nil and rawequal(hit.collider, box), "a ray hits the box")
surface.equal(hit and hit.distance, 10, "at its near face")
box.isTrigger = true
E.Physics.queriesHitTriggers = false
surface.equal(E.Physics.Raycast(E.Ray(V3(0, 0, 0), V3(0, 0, 1))), nil, "a trigger is skipped")
E.Physics.queriesHitTriggers = true

surface.after(90, function() surface.pass() end)
