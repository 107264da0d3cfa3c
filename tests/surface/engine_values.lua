-- The engine's value records as the game code uses them: constructors,
-- fields, class-wide values and functions, and their arithmetic as operators.
local E = CS.Engine
local V2, V3, V4 = E.Vector2, E.Vector3, E.Vector4

local function near(actual, expected, what)
  if math.abs(actual - expected) > 1e-4 then
    surface.check(false, what .. ": got " .. tostring(actual) .. ", expected " .. tostring(expected))
  end
end
local function nearVector(v, x, y, z, what)
  near(v.x, x, what .. ".x")
  near(v.y, y, what .. ".y")
  if z then near(v.z, z, what .. ".z") end
end

surface.has(E, { "Vector2", "Vector3", "Vector4", "Rect", "Bounds", "Color", "Color32",
  "RectOffset", "AnimationCurve", "Keyframe", "CurveWrap", "Ray" }, "CS.Engine")

-- Vector3
local a, b = V3(1, 2, 3), V3(4, 5, 6)
surface.equal(a + b, V3(5, 7, 9), "a + b")
surface.equal(b - a, V3(3, 3, 3), "b - a")
surface.equal(a * 2, V3(2, 4, 6), "a * 2")
surface.equal(2 * a, V3(2, 4, 6), "2 * a")
surface.equal(a + b * 2, V3(9, 12, 15), "a + b * 2")
surface.equal(b / 2, V3(2, 2.5, 3), "b / 2")
surface.equal(-a, V3(-1, -2, -3), "-a")
surface.check(a == V3(1, 2, 3) and a ~= b, "Vector3 value equality")
surface.equal(tostring(a), "(1.00, 2.00, 3.00)", "tostring(Vector3)")
surface.equal(V3(1, 2).z, 0, "Vector3(x, y)")
surface.equal(V3().x, 0, "Vector3()")
surface.equal(V3(3, 4, 0).magnitude, 5, "magnitude")
surface.equal(V3(3, 4, 0).sqrMagnitude, 25, "sqrMagnitude")
nearVector(V3(3, 4, 0).normalized, 0.6, 0.8, 0, "normalized")
surface.equal(V3.zero.normalized, V3.zero, "the zero vector normalised")
surface.equal(V3.Dot(a, b), 32, "Dot")
surface.equal(V3.Cross(V3.right, V3.up), V3.forward, "Cross")
surface.equal(V3.Distance(V3(1, 1, 1), V3(1, 4, 5)), 5, "Distance")
surface.equal(V3.Lerp(V3.zero, V3(10, 0, 0), 0.25), V3(2.5, 0, 0), "Lerp")
surface.equal(V3.Lerp(V3.zero, V3(10, 0, 0), 2), V3(10, 0, 0), "Lerp clamps t")
surface.equal(V3.LerpUnclamped(V3.zero, V3(10, 0, 0), 2), V3(20, 0, 0), "LerpUnclamped")
nearVector(V3.MoveTowards(V3.zero, V3(10, 0, 0), 3), 3, 0, 0, "MoveTowards")
surface.equal(V3.MoveTowards(V3.zero, V3(1, 0, 0), 3), V3(1, 0, 0), "MoveTowards lands on it")
near(V3.Angle(V3.right, V3.up), 90, "Angle")
near(V3.Angle(V3.right, V3(1, 1, 0)), 45, "Angle 45")
surface.equal(V3.Scale(a, b), V3(4, 10, 18), "Scale")
surface.equal(V3.Max(V3(1, 5, 3), V3(4, 2, 6)), V3(4, 5, 6), "Max")
surface.equal(V3.Min(V3(1, 5, 3), V3(4, 2, 6)), V3(1, 2, 3), "Min")
nearVector(V3.ClampMagnitude(V3(30, 40, 0), 5), 3, 4, 0, "ClampMagnitude")
surface.equal(V3.ClampMagnitude(a, 100), a, "ClampMagnitude, short already")
surface.equal(V3.Reflect(V3(1, -1, 0), V3.up), V3(1, 1, 0), "Reflect")
surface.equal(V3.Project(V3(2, 3, 4), V3.right), V3(2, 0, 0), "Project")
for name, v in pairs({ zero = V3(0, 0, 0), one = V3(1, 1, 1), up = V3(0, 1, 0),
    down = V3(0, -1, 0), left = V3(-1, 0, 0), right = V3(1, 0, 0), forward = V3(0, 0, 1),
    back = V3(0, 0, -1) }) do
  surface.equal(V3[name], v, "Vector3." .. name)
end
local c = V3(3, 0, 4)
c:Normalize()
nearVector(c, 0.6, 0, 0.8, "Normalize in place")
c:Set(1, 2, 3)
c:Scale(V3(2, 2, 2))
surface.equal(c, V3(2, 4, 6), "Set and Scale in place")
c.x = 7
surface.equal(c.x, 7, "field write")
local zero = V3.zero
zero.x = 5
surface.equal(V3.zero, V3(0, 0, 0), "class-wide values are copies")

-- Vector2
local p, q = V2(1, 2), V2(3, 4)
surface.equal(p + q, V2(4, 6), "Vector2 +")
surface.equal(q - p, V2(2, 2), "Vector2 -")
surface.equal(p * 3, V2(3, 6), "Vector2 * n")
surface.equal(3 * p, V2(3, 6), "n * Vector2")
surface.equal(p * q, V2(3, 8), "Vector2 * Vector2")
surface.equal(q / p, V2(3, 2), "Vector2 / Vector2")
surface.equal(q / 2, V2(1.5, 2), "Vector2 / n")
surface.equal(-p, V2(-1, -2), "-Vector2")
surface.equal(V2(3, 4).magnitude, 5, "Vector2 magnitude")
surface.equal(V2(3, 4).sqrMagnitude, 25, "Vector2 sqrMagnitude")
nearVector(V2(0, 2).normalized, 0, 1, nil, "Vector2 normalized")
surface.equal(V2.Dot(p, q), 11, "Vector2 Dot")
surface.equal(V2.Distance(V2(0, 0), V2(3, 4)), 5, "Vector2 Distance")
surface.equal(V2.Lerp(V2.zero, V2.one, 0.5), V2(0.5, 0.5), "Vector2 Lerp")
surface.equal(V2.LerpUnclamped(V2.zero, V2.one, -1), V2(-1, -1), "Vector2 LerpUnclamped")
nearVector(V2.MoveTowards(V2.zero, V2(0, 10), 4), 0, 4, nil, "Vector2 MoveTowards")
near(V2.Angle(V2.right, V2.up), 90, "Vector2 Angle")
surface.equal(V2.Max(p, V2(0, 9)), V2(1, 9), "Vector2 Max")
surface.equal(V2.Min(p, V2(0, 9)), V2(0, 2), "Vector2 Min")
surface.equal(V2.Scale(p, q), V2(3, 8), "Vector2 Scale")
surface.equal(V2.ClampMagnitude(V2(6, 8), 5), V2(3, 4), "Vector2 ClampMagnitude")
surface.equal(V2.up + V2.down + V2.left + V2.right, V2.zero, "Vector2 directions")
surface.equal(tostring(V2(0.5, -1)), "(0.50, -1.00)", "tostring(Vector2)")

-- Vector4
local w = V4(1, 2, 3, 4)
surface.equal(w + V4.one, V4(2, 3, 4, 5), "Vector4 +")
surface.equal(w - V4.one, V4(0, 1, 2, 3), "Vector4 -")
surface.equal(w * 2, V4(2, 4, 6, 8), "Vector4 * n")
surface.equal(2 * w, V4(2, 4, 6, 8), "n * Vector4")
surface.equal(w / 2, V4(0.5, 1, 1.5, 2), "Vector4 / n")
surface.equal(-w, V4(-1, -2, -3, -4), "-Vector4")
surface.equal(w.w, 4, "Vector4.w")
surface.equal(V4.Dot(w, V4.one), 10, "Vector4 Dot")
surface.equal(V4(2, 0, 0, 0).magnitude, 2, "Vector4 magnitude")
surface.equal(V4.Lerp(V4.zero, w, 0.5), V4(0.5, 1, 1.5, 2), "Vector4 Lerp")
surface.equal(V4(1, 2).z, 0, "Vector4(x, y)")

-- Bad operands: an error that names the operator and the operands.
surface.fails(function() return a + 1 end,
  "no form of operator '+' of 'Engine.Vector3' takes (Engine.Vector3, number 1)", "Vector3 + 1")
surface.fails(function() return a * "2" end, "operator '*' of 'Engine.Vector3' takes (Engine.Vector3, string)",
  "Vector3 * string")
surface.fails(function() return a + p end, "takes (Engine.Vector3, Engine.Vector2)", "Vector3 + Vector2")
surface.fails(function() return 2 / a end, "operator '/' of 'Engine.Vector3' takes (number 2, Engine.Vector3)",
  "number / Vector3")
surface.fails(function() return a * b end, "operator '*' of 'Engine.Vector3'", "Vector3 * Vector3")
surface.fails(function() return a < b end, "attempt to compare two Engine.Vector3 values", "Vector3 < Vector3")
surface.fails(function() return V3(1, "x") end, "constructor of 'Engine.Vector3'", "Vector3(1, 'x')")
surface.check(a ~= p, "Vector3 == Vector2 is false, not an error")

-- Rect
local r = E.Rect(10, 20, 30, 40)
surface.equal(r.xMax, 40, "xMax")
surface.equal(r.yMax, 60, "yMax")
surface.equal(r.xMin + r.yMin, 30, "xMin, yMin")
surface.equal(r.center, V2(25, 40), "center")
surface.equal(r.min, V2(10, 20), "min")
surface.equal(r.max, V2(40, 60), "max")
surface.equal(r.size, V2(30, 40), "size")
surface.equal(r.position, V2(10, 20), "position")
surface.check(r:Contains(V2(10, 60)) and not r:Contains(V2(41, 30)), "Contains, edges inside")
surface.check(r:Contains(V3(15, 25, 99)), "Contains a Vector3 by x and y")
surface.check(r:Overlaps(E.Rect(35, 55, 10, 10)), "Overlaps")
surface.check(not r:Overlaps(E.Rect(40, 20, 5, 5)), "rectangles touching at an edge do not overlap")
surface.equal(E.Rect.MinMaxRect(1, 2, 4, 6), E.Rect(1, 2, 3, 4), "MinMaxRect")
surface.equal(E.Rect(V2(1, 2), V2(3, 4)), E.Rect(1, 2, 3, 4), "Rect(position, size)")
surface.equal(E.Rect.zero, E.Rect(), "Rect.zero")
r.center = V2(0, 0)
surface.equal(r, E.Rect(-15, -20, 30, 40), "center moves the rectangle")
r.size = V2(2, 2)
surface.equal(r.width + r.height, 4, "size write")
surface.equal(tostring(E.Rect(1, 2, 3, 4)), "(x:1.00, y:2.00, width:3.00, height:4.00)", "tostring(Rect)")

-- Bounds
local box = E.Bounds(V3(0, 0, 0), V3(2, 4, 6))
surface.equal(box.extents, V3(1, 2, 3), "extents")
surface.equal(box.size, V3(2, 4, 6), "size")
surface.equal(box.min, V3(-1, -2, -3), "Bounds min")
surface.equal(box.max, V3(1, 2, 3), "Bounds max")
surface.check(box:Contains(V3(1, 2, 3)) and not box:Contains(V3(1.5, 0, 0)), "Bounds Contains")
surface.check(box:Intersects(E.Bounds(V3(2, 0, 0), V3(2, 2, 2))), "touching boxes intersect")
surface.check(not box:Intersects(E.Bounds(V3(5, 0, 0), V3(2, 2, 2))), "apart boxes do not")
box:Encapsulate(V3(5, 0, 0))
surface.equal(box.min, V3(-1, -2, -3), "Encapsulate keeps min")
surface.equal(box.max, V3(5, 2, 3), "Encapsulate grows max")
surface.equal(box.center, V3(2, 0, 0), "Encapsulate moves the centre")
box:Encapsulate(E.Bounds(V3(0, 10, 0), V3(2, 2, 2)))
surface.equal(box.max.y, 11, "Encapsulate a box")
local grown = E.Bounds(V3.zero, V3.one)
grown:Expand(1)
surface.equal(grown.size, V3(2, 2, 2), "Expand")
grown:SetMinMax(V3(0, 0, 0), V3(4, 4, 4))
surface.equal(grown.center, V3(2, 2, 2), "SetMinMax")
surface.equal(grown:ClosestPoint(V3(9, 1, -3)), V3(4, 1, 0), "ClosestPoint")
surface.equal(E.Bounds(), E.Bounds(V3.zero, V3.zero), "Bounds()")

-- Color and Color32
local red = E.Color.red
surface.equal(red, E.Color(1, 0, 0, 1), "Color.red")
surface.equal(E.Color(0.5, 0.5, 0.5).a, 1, "Color(r, g, b) is opaque")
for name, v in pairs({ white = E.Color(1, 1, 1, 1), black = E.Color(0, 0, 0, 1),
    green = E.Color(0, 1, 0, 1), blue = E.Color(0, 0, 1, 1), clear = E.Color(0, 0, 0, 0),
    cyan = E.Color(0, 1, 1, 1), magenta = E.Color(1, 0, 1, 1), gray = E.Color(0.5, 0.5, 0.5, 1),
    grey = E.Color(0.5, 0.5, 0.5, 1) }) do
  surface.equal(E.Color[name], v, "Color." .. name)
end
surface.check(E.Color.yellow.r == 1 and E.Color.yellow.b < 0.1, "Color.yellow")
surface.equal(red + E.Color.blue, E.Color(1, 0, 1, 2), "Color +")
surface.equal(E.Color.white - red, E.Color(0, 1, 1, 0), "Color -")
surface.equal(E.Color(1, 0.5, 0.25, 1) * E.Color(0.5, 0.5, 0.5, 0.5), E.Color(0.5, 0.25, 0.125, 0.5), "Color * Color")
surface.equal(E.Color.white * 0.5, E.Color(0.5, 0.5, 0.5, 0.5), "Color * n")
surface.equal(0.5 * E.Color.white, E.Color(0.5, 0.5, 0.5, 0.5), "n * Color")
surface.equal(E.Color.white / 4, E.Color(0.25, 0.25, 0.25, 0.25), "Color / n")
surface.equal(E.Color.Lerp(E.Color.black, E.Color.white, 0.5), E.Color(0.5, 0.5, 0.5, 1), "Color.Lerp")
surface.equal(E.Color.Lerp(E.Color.black, E.Color.white, 3), E.Color.white, "Color.Lerp clamps t")
surface.equal(E.Color.LerpUnclamped(E.Color.clear, E.Color(0.5, 0, 0, 0), 2), E.Color(1, 0, 0, 0), "LerpUnclamped")
near(E.Color(1, 1, 1).grayscale, 1, "grayscale")
surface.equal(E.Color(0.2, 0.7, 0.4).maxColorComponent, E.Color(0.2, 0.7, 0.4).g, "maxColorComponent")
surface.equal(tostring(red), "RGBA(1.000, 0.000, 0.000, 1.000)", "tostring(Color)")
local c32 = E.Color32(E.Color(1, 0.5, 0, 1))
surface.equal(c32, E.Color32(255, 128, 0, 255), "Color to Color32 rounds")
surface.equal(E.Color32(E.Color(2, -1, 0, 1)), E.Color32(255, 0, 0, 255), "Color to Color32 clamps")
local back = E.Color(E.Color32(51, 102, 255, 0))
near(back.r, 0.2, "Color32 to Color r")
near(back.g, 0.4, "Color32 to Color g")
surface.equal(back.b, 1, "Color32 to Color b")
surface.equal(back.a, 0, "Color32 to Color a")
surface.equal(E.Color32.Lerp(E.Color32(0, 0, 0, 0), E.Color32(200, 100, 50, 255), 0.5),
  E.Color32(100, 50, 25, 128), "Color32.Lerp")
surface.equal(E.Color32.LerpUnclamped(E.Color32(0, 0, 0, 0), E.Color32(200, 100, 50, 255), 2),
  E.Color32(255, 200, 100, 255), "Color32.LerpUnclamped clamps its channels")
surface.equal(E.Color32().a, 255, "Color32()")
surface.equal(tostring(c32), "RGBA(255, 128, 0, 255)", "tostring(Color32)")
surface.fails(function() return E.Color32(256, 0, 0, 0) end, "constructor of 'Engine.Color32'", "Color32 out of range")
surface.fails(function() return red * "x" end, "operator '*' of 'Engine.Color' takes (Engine.Color, string)",
  "Color * string")
surface.fails(function() return red + a end, "takes (Engine.Color, Engine.Vector3)", "Color + Vector3")

-- RectOffset
local pad = E.RectOffset(1, 2, 3, 4)
surface.equal(pad.horizontal, 3, "horizontal")
surface.equal(pad.vertical, 7, "vertical")
surface.equal(pad:Add(E.Rect(10, 10, 10, 10)), E.Rect(9, 6, 13, 17), "Add")
surface.equal(pad:Remove(E.Rect(10, 10, 10, 10)), E.Rect(11, 14, 7, 3), "Remove")
pad.left = 5
surface.equal(pad.horizontal, 7, "left write")
surface.equal(E.RectOffset(), E.RectOffset(0, 0, 0, 0), "RectOffset()")
surface.fails(function() return E.RectOffset(1.5, 0, 0, 0) end, "constructor of 'Engine.RectOffset'",
  "RectOffset takes whole numbers")

-- AnimationCurve and Keyframe
local curve = E.AnimationCurve({ E.Keyframe(1, 10), E.Keyframe(0, 0) })
surface.equal(curve.length, 2, "length")
surface.equal(curve.keys[0].time, 0, "keys are sorted, from 0")
surface.equal(curve:Evaluate(0), 0, "Evaluate at the first key")
surface.equal(curve:Evaluate(1), 10, "Evaluate at the last key")
surface.equal(curve:Evaluate(5), 10, "clamped after the last key")
surface.equal(curve:AddKey(0.5, 2), 1, "AddKey gives its index")
surface.equal(curve:AddKey(0.5, 3), -1, "AddKey at a taken time")
surface.equal(curve:AddKey(E.Keyframe(2, 20, 0, 0)), 3, "AddKey(key)")
surface.equal(curve.length, 4, "length after AddKey")
surface.equal(curve:Evaluate(0.5), 2, "Evaluate at an added key")
surface.equal(curve:MoveKey(0, E.Keyframe(3, 30)), 3, "MoveKey places by time")
surface.equal(curve.keys[3].value, 30, "moved key")
curve:RemoveKey(3)
surface.equal(curve.length, 3, "RemoveKey")
surface.fails(function() curve:RemoveKey(3) end, "no key 3 (3 keys)", "RemoveKey out of range")
local line = E.AnimationCurve.Linear(0, 0, 2, 4)
near(line:Evaluate(0.5), 1, "Linear")
near(line:Evaluate(1.5), 3, "Linear, on the line")
local ease = E.AnimationCurve.EaseInOut(0, 0, 1, 1)
surface.equal(ease:Evaluate(0.5), 0.5, "EaseInOut half way")
surface.check(ease:Evaluate(0.1) < 0.1, "EaseInOut starts slowly")
near(E.AnimationCurve.Constant(0, 1, 7):Evaluate(0.3), 7, "Constant")
line.postWrapMode = E.CurveWrap.Loop
near(line:Evaluate(2.5), 1, "Loop wraps")
surface.equal(E.AnimationCurve().length, 0, "AnimationCurve()")
local key = E.Keyframe(1, 2, 3, 4)
surface.equal(key.inTangent + key.outTangent, 7, "Keyframe tangents")

-- Ray
local ray = E.Ray(V3(1, 0, 0), V3(0, 0, 2))
surface.equal(ray:GetPoint(3), V3(1, 0, 3), "GetPoint")
surface.equal(ray.direction, V3(0, 0, 2), "direction")

surface.pass()
