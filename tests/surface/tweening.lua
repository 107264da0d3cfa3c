-- The tweening library from Lua: value tweens with the (number) callback
-- shape, a sequence, shortcuts on scene objects and UI kinds, kill-all.
local T = CS.Tweening
local Tweens = T.Tweens
local E = CS.Engine
surface.has(CS.Tweening, { "Tweens", "Tween", "PropertyTween", "TweenSequence", "EaseKind",
  "LoopKind", "PathKind", "RotationMode", "Shortcuts" }, "CS.Tweening")
surface.has(T.EaseKind, { "Linear", "InOutSine", "OutQuad", "InCubic", "OutQuart", "InOutQuint",
  "InExpo", "OutCirc", "InOutBack", "OutElastic", "InBounce" }, "EaseKind")
surface.has(T.LoopKind, { "Restart", "BackAndForth", "Incremental" }, "LoopKind")
surface.has(T.PathKind, { "Linear", "CatmullRom" }, "PathKind")
surface.has(T.RotationMode, { "Shortest", "FullTurns", "AddWorldAxes", "AddLocalAxes" },
  "RotationMode")

-- A value tween: the setter takes one number.
local x, sets, notes = 0, 0, {}
local value = Tweens.To(function() return x end, function(v) x = v; sets = sets + 1 end, 10, 1)
  :WithEase(T.EaseKind.InOutSine)
  :WhenStarted(function() notes[#notes + 1] = "start" end)
  :WhenCompleted(function() notes[#notes + 1] = "complete" end)
  :WhenKilled(function() notes[#notes + 1] = "kill" end)
surface.check(rawequal(value, value:WithDelay(0)), "settings return the tween")
surface.equal(value:Duration(), 1, "duration")
surface.after(30, function()
  surface.check(x > 0 and x < 10, "halfway the value is between its ends: " .. x)
  surface.check(value:IsPlaying(), "playing")
end)
surface.after(65, function()
  surface.equal(x, 10, "the end value, exactly")
  surface.equal(sets, 60, "one setter call per frame of its second")
  surface.equal(table.concat(notes, " "), "start complete kill", "callbacks")
  surface.check(not value:IsActive(), "auto-killed")
end)

-- A sequence of a vector tween, a colour tween beside it and a callback.
local v, c, order = E.Vector3(0, 0, 0), E.Color(1, 1, 1, 1), {}
local sequence = Tweens.Sequence()
  :Then(Tweens.To(function() return v end, function(n) v = n end, E.Vector3(1, 2, 3), 0.5))
  :Alongside(Tweens.To(function() return c end, function(n) c = n end, E.Color(0, 0, 0, 0), 0.25))
  :ThenWait(0.25)
  :ThenCall(function() order[#order + 1] = "called" end)
  :WhenCompleted(function() order[#order + 1] = "sequence done" end)
surface.equal(sequence:Duration(), 0.75, "sequence duration")
surface.equal(sequence.childCount, 2, "children")
surface.after(65, function()
  surface.check(v.x == 1 and v.y == 2 and v.z == 3, "vector end")
  surface.check(c.r == 0 and c.a == 0, "colour end")
  surface.equal(table.concat(order, " "), "called sequence done", "sequence order")
end)

-- Shortcuts: a scene object's transform, UI kinds; their targets are the objects.
local mover = E.SceneObject("mover")
local move = mover:TweenLocalPosition(E.Vector3(3, 0, 0), 0.5):WithEase(T.EaseKind.OutBounce)
surface.check(rawequal(move.target, mover), "a shortcut takes its object as target")
mover:TweenLocalRotation(E.Vector3(0, 0, 720), 0.5, T.RotationMode.FullTurns)
local panel = E.SceneObject("panel")
local group = panel:AddComponent(E.UI.CanvasGroup)
group:TweenAlpha(0.25, 0.5)
local rect = panel:AddComponent(E.UI.UIRectangle)
rect:TweenAnchoredPosition(CS.Engine.Vector2(40, 20), 0.5)
local label = E.SceneObject("label"):AddComponent(E.UI.Text)
label:TweenText("Ready!", 0.5):WithEase(T.EaseKind.Linear)
label:TweenColor(E.Color(1, 0, 0, 1), 0.5)
local bar = E.SceneObject("bar"):AddComponent(E.UI.Image)
bar:TweenFillAmount(0.5, 0.5)
local walker = E.SceneObject("walker")
walker.transform:TweenPosition(E.Vector3(0, 4, 0), 0.5)
local sprite = E.SceneObject("sprite"):AddComponent(E.SpriteRenderer)
sprite:TweenAlpha(0, 0.5)
surface.after(45, function()
  surface.equal(walker.transform.position.y, 4, "a transform's shortcut")
  surface.equal(sprite.color.a, 0, "a sprite renderer faded")
  surface.equal(mover.localPosition.x, 3, "moved")
  surface.equal(group.alpha, 0.25, "faded")
  surface.equal(rect.anchoredPosition.x, 40, "slid")
  surface.equal(label.text, "Ready!", "typed")
  surface.equal(bar.fillAmount, 0.5, "filled")
end)

-- Destroying a tweened object kills its tweens.
local doomed = E.SceneObject("doomed")
local doomed_killed = false
doomed:TweenLocalPosition(E.Vector3(0, 9, 0), 5):WhenKilled(function() doomed_killed = true end)
surface.after(10, function() E.Object.Destroy(doomed) end)
surface.after(12, function() surface.check(doomed_killed, "a destroyed target's tween is killed") end)

-- Kill by target and id, then kill-all.
local spin = Tweens.To(function() return 0 end, function(n) end, 1, 0.5)
  :WithLoops(-1, T.LoopKind.BackAndForth):WithId("spinner")
local slow_killed = false
Tweens.To(function() return 0 end, function(n) end, 1, 30)
  :WithTarget(panel):WhenKilled(function() slow_killed = true end)
Tweens.To(function() return 0 end, function(n) end, 1, 30):WithTarget(panel)
Tweens.To(function() return 0 end, function(n) end, 1, 30)
surface.after(70, function()
  surface.check(spin:IsPlaying(), "an endless loop plays on")
  surface.equal(Tweens.Kill(panel), 2, "killed by target")
  surface.check(slow_killed, "its killed callback ran")
  surface.equal(Tweens.Kill("spinner"), 1, "killed by id")
  surface.equal(Tweens.KillAll(), 1, "kill-all")
  surface.equal(Tweens.TotalCount, 0, "nothing left")
  surface.equal(Tweens.PlayingCount, 0, "nothing playing")
end)

surface.fails(function() Tweens.To(function() return 0 end, function() end, 1, -1) end,
  "duration", "a negative duration")
surface.fails(function() mover:TweenPosition("far", 1) end, "TweenPosition", "a bad end value")
surface.fails(function() Tweens.Sequence():Then(spin) end, "for ever", "an endless child")
surface.pass()
