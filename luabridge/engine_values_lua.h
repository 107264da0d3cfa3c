#pragma once
// Lua exposure of the engine's small value records, under CS.Engine. They
// cross as copies; == compares values; tostring gives their numbers. Class-wide
// values (zero, up, white, ...) are fresh copies at each read. t in Lerp is
// clamped to 0..1, in LerpUnclamped it is not. Angles are in degrees.
//
//   Vector2, Vector3, Vector4   V(), V(x, y[, z[, w]]); x, y (z, w); magnitude,
//       sqrMagnitude, normalized; Normalize(), Scale(v), Set(...);
//       zero, one (Vector2, Vector3: up, down, left, right; Vector3: forward,
//       back); Dot, Distance, Lerp, LerpUnclamped, MoveTowards, ClampMagnitude,
//       Scale, Max, Min, Project, Reflect (Vector2, Vector3: Angle; Vector3:
//       Cross); + - (operands of the type), * and / by a number, number * v,
//       unary -; Vector2 also v * v and v / v component by component
//   Rect        Rect(), Rect(x, y, width, height), Rect(position, size); x, y,
//       width, height, position, size, center (read and write), min, max, xMin,
//       yMin, xMax, yMax; Contains(Vector2 or Vector3), Overlaps(rect), Set(...);
//       MinMaxRect(xMin, yMin, xMax, yMax), zero
//   Bounds      Bounds(), Bounds(center, size); center, extents, size, min, max;
//       Contains(p), Encapsulate(p or bounds), Intersects(bounds), Expand(amount
//       or Vector3), SetMinMax(min, max), ClosestPoint(p)
//   Color       Color(), Color(r, g, b[, a]), Color(color32); r, g, b, a,
//       grayscale, maxColorComponent; white, black, red, green, blue, yellow,
//       cyan, magenta, gray, grey, clear; Lerp, LerpUnclamped; + - * (colours,
//       channel by channel), * and / by a number, number * c
//   Color32     Color32(), Color32(r, g, b, a) (0..255), Color32(color); r, g,
//       b, a; Lerp, LerpUnclamped
//   RectOffset  RectOffset(), RectOffset(left, right, top, bottom); left, right,
//       top, bottom, horizontal, vertical; Add(rect), Remove(rect)
//   Keyframe    Keyframe(), Keyframe(time, value[, inTangent, outTangent]);
//       time, value, inTangent, outTangent
//   CurveWrap   Clamp, Loop, PingPong
//   AnimationCurve  AnimationCurve(), AnimationCurve({keys}) (sorted by time);
//       keys (a list, from 0), length, preWrapMode, postWrapMode; Evaluate(t),
//       AddKey(time, value) / AddKey(key) (its index, -1 when a key has that
//       time), MoveKey(index, key), RemoveKey(index); Linear(t0, v0, t1, v1),
//       EaseInOut(t0, v0, t1, v1), Constant(t0, t1, value)
//   Ray         Ray(origin, direction); origin, direction; GetPoint(distance)

namespace luabridge {

void RegisterEngineValueLuaTypes();

}  // namespace luabridge
