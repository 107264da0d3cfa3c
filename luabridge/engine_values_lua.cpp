/*
 * Gives Lua the engine's plain value types: vectors, rectangles, offsets, bounds, rays, colours,
 * curves, quaternions and matrices. One template supplies the members shared by the three vector
 * types, which then add their own constructors, constants and operators. Printing runs through one
 * formatter, used directly or by way of the Text overloads, and ends in the ToString operators.
 * Elsewhere short lambdas pick overloads, clamp or check arguments, or compute derived properties.
 * The public function at the end registers the vectors first, because most of the later types take
 * them or hand them out.
 */
#include "luabridge/engine_lua.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/curve_evaluation.h"
#include "engine/animation/curve_keys.h"
#include "engine/bounds.h"
#include "engine/curve.h"
#include "engine/math.h"
#include "engine/physics/ray.h"
#include "engine/rect_offset.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using scripting::Args;
using scripting::LuaOperator;

// The values go through C variadic arguments, where float widens to double and uint8_t to int, so
// %f and %d suit the callers below. The format arrives as a run-time pointer, so each caller must
// match its specifiers to its arguments itself.
template <class... A>
std::string Format(const char* format, A... values) {
  // snprintf never writes past the buffer and always ends the text, so longer output is cut at 159
  // characters. Ordinary values are far shorter, but four components near the largest float, with
  // 39 digits before the point each, would be cut.
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The Text overloads have to stay above VectorMembers. That template calls Text on a type from
// namespace engine, so overloads declared later in this namespace would not be found. Vector2{1,
// 0.5f} prints as (1.00, 0.50).
std::string Text(Vector2 v) {
  return Format("(%.2f, %.2f)", v.x, v.y);
}
std::string Text(Vector3 v) {
  return Format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
}
std::string Text(Vector4 v) {
  return Format("(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w);
}

// What the three vectors share: length, interpolation, the class-wide
// functions and the arithmetic with numbers.
template <class V, class Builder>
void VectorMembers(Builder& t) {
  t.Property("magnitude", [](const V& v) { return engine::Length(v); });
  t.Property("sqrMagnitude", [](const V& v) { return engine::SquaredLength(v); });
  // Reading normalized leaves the vector as it is and returns a new one, whereas the Normalize
  // method overwrites the vector it is called on. Scale comes in the same two forms: the method
  // changes its object and the static function returns a result.
  t.Property("normalized", [](const V& v) { return engine::Normalized(v); });
  t.Method("Normalize", [](V& v) { v = engine::Normalized(v); });
  t.Method("Scale", [](V& v, V by) { v = engine::Scale(v, by); });

  t.Constant("zero", V{});
  V one;
  // Filled by index because the template does not know the names or the number of the components;
  // kComponents<V> supplies the count for each vector type.
  for (int i = 0; i < engine::kComponents<V>; ++i) one[i] = 1;
  t.Constant("one", one);
  t.StaticMethod("Dot", [](V a, V b) { return engine::Dot(a, b); });
  t.StaticMethod("Distance", [](V a, V b) { return engine::Distance(a, b); });
  // The clamp keeps the result between a and b. With a.x = 0, b.x = 10 and s = 1.5, Lerp gives 10
  // and LerpUnclamped gives 15; with s = -0.5 they give 0 and -5.
  t.StaticMethod("Lerp", [](V a, V b, float s) { return engine::Lerp(a, b, engine::Clamp01(s)); });
  t.StaticMethod("LerpUnclamped", [](V a, V b, float s) { return engine::Lerp(a, b, s); });
  t.StaticMethod("MoveTowards", [](V current, V target, float max_delta) {
    return engine::MoveTowards(current, target, max_delta);
  });
  t.StaticMethod("ClampMagnitude", [](V v, float max) { return engine::ClampMagnitude(v, max); });
  t.StaticMethod("Scale", [](V a, V b) { return engine::Scale(a, b); });
  t.StaticMethod("Max", [](V a, V b) { return engine::ComponentMax(a, b); });
  t.StaticMethod("Min", [](V a, V b) { return engine::ComponentMin(a, b); });
  t.StaticMethod("Project", [](V v, V onto) { return engine::Project(v, onto); });
  t.StaticMethod("Reflect", [](V v, V normal) { return engine::Reflect(v, normal); });

  t.Operator(LuaOperator::Add, [](const V& a, const V& b) { return a + b; });
  t.Operator(LuaOperator::Sub, [](const V& a, const V& b) { return a - b; });
  t.Operator(LuaOperator::Mul, [](const V& v, float s) { return v * s; });
  // Lua passes operands in the order they are written, so 2 * v needs an overload of its own
  // beside v * 2. Division has just the vector-first form.
  t.Operator(LuaOperator::Mul, [](float s, const V& v) { return v * s; });
  t.Operator(LuaOperator::Div, [](const V& v, float s) { return v / s; });
  t.Operator(LuaOperator::Unm, [](const V& v) { return -v; });
  t.Operator(LuaOperator::ToString, [](const V& v) { return Text(v); });
}

void RegisterVectors() {
  scripting::RegisterValueType<Vector2>("Engine.Vector2", [](auto& t) {
    t.Constructor();
    t.Constructor(Args<float, float>);
    t.Field("x", &Vector2::x);
    t.Field("y", &Vector2::y);
    t.Method("Set", [](Vector2& v, float x, float y) { v = {x, y}; });
    // Adds the shared members to the same builder, so the Mul and Div overloads further down join
    // those already registered for numbers.
    VectorMembers<Vector2>(t);
    t.Constant("up", Vector2{0, 1});
    t.Constant("down", Vector2{0, -1});
    t.Constant("left", Vector2{-1, 0});
    t.Constant("right", Vector2{1, 0});
    t.StaticMethod("Angle", [](Vector2 a, Vector2 b) { return engine::Angle(a, b); });
    // Vector2 alone gets vector-by-vector Mul and Div here; for the other two sizes a script uses
    // Scale. Division works per component, so (6, 8) / (2, 4) gives (3, 2).
    t.Operator(LuaOperator::Mul, [](Vector2 a, Vector2 b) { return engine::Scale(a, b); });
    t.Operator(LuaOperator::Div, [](Vector2 a, Vector2 b) {
      return Vector2{a.x / b.x, a.y / b.y};
    });
  });

  scripting::RegisterValueType<Vector3>("Engine.Vector3", [](auto& t) {
    t.Constructor();
    // The constructor lets z be left out, but the Set method below needs all three numbers.
    t.Constructor(Args<float, float>);
    t.Constructor(Args<float, float, float>);
    t.Field("x", &Vector3::x);
    t.Field("y", &Vector3::y);
    t.Field("z", &Vector3::z);
    t.Method("Set", [](Vector3& v, float x, float y, float z) { v = {x, y, z}; });
    VectorMembers<Vector3>(t);
    t.Constant("up", Vector3{0, 1, 0});
    t.Constant("down", Vector3{0, -1, 0});
    t.Constant("left", Vector3{-1, 0, 0});
    t.Constant("right", Vector3{1, 0, 0});
    t.Constant("forward", Vector3{0, 0, 1});
    t.Constant("back", Vector3{0, 0, -1});
    // Angle is registered for Vector2 and Vector3 separately and not in the shared template, which
    // would also give it to Vector4.
    t.StaticMethod("Angle", [](Vector3 a, Vector3 b) { return engine::Angle(a, b); });
    t.StaticMethod("Cross", [](Vector3 a, Vector3 b) { return engine::Cross(a, b); });
  });

  scripting::RegisterValueType<Vector4>("Engine.Vector4", [](auto& t) {
    t.Constructor();
    t.Constructor(Args<float, float>);
    t.Constructor(Args<float, float, float>);
    t.Constructor(Args<float, float, float, float>);
    t.Field("x", &Vector4::x);
    t.Field("y", &Vector4::y);
    t.Field("z", &Vector4::z);
    t.Field("w", &Vector4::w);
    t.Method("Set", [](Vector4& v, float x, float y, float z, float w) { v = {x, y, z, w}; });
    VectorMembers<Vector4>(t);
  });
}

void RegisterRectangles() {
  scripting::RegisterValueType<Rect>("Engine.Rect", [](auto& t) {
    t.Constructor();
    t.Constructor(Args<float, float, float, float>);
    // A second way to build a Rect, told apart from the four-number constructor by its arguments:
    // two vectors, position first and then size.
    t.Factory([](Vector2 position, Vector2 size) {
      return Rect{position.x, position.y, size.x, size.y};
    });
    t.Field("x", &Rect::x);
    t.Field("y", &Rect::y);
    t.Field("width", &Rect::width);
    t.Field("height", &Rect::height);
    // Reads the same corner as min, but can also be written. Writing moves the rectangle and keeps
    // its width and height, while writing size keeps x and y.
    t.Property("position", &Rect::Min, [](Rect& r, Vector2 p) { r.x = p.x, r.y = p.y; });
    t.Property("size", &Rect::Size, [](Rect& r, Vector2 s) { r.width = s.x, r.height = s.y; });
    // Moves the rectangle so that its middle lands on c, without resizing it. With width 4 and
    // height 2, a centre of (10, 10) gives x = 8 and y = 9.
    t.Property("center", &Rect::Center, [](Rect& r, Vector2 c) {
      r.x = c.x - r.width / 2;
      r.y = c.y - r.height / 2;
    });
    t.Property("min", &Rect::Min);
    t.Property("max", &Rect::Max);
    t.Property("xMin", &Rect::XMin);
    t.Property("yMin", &Rect::YMin);
    t.Property("xMax", &Rect::XMax);
    t.Property("yMax", &Rect::YMax);
    t.Method("Contains", &Rect::Contains);
    // Lets a script pass a Vector3 point without converting it; the test itself is the
    // two-dimensional one.
    t.Method("Contains", [](const Rect& r, Vector3 p) { return r.Contains(engine::ToVector2(p)); });
    t.Method("Overlaps", &Rect::Overlaps);
    t.Method("Set", [](Rect& r, float x, float y, float w, float h) { r = {x, y, w, h}; });
    t.StaticMethod("MinMaxRect", &Rect::MinMax);
    t.Constant("zero", Rect{});
    t.Operator(LuaOperator::ToString, [](const Rect& r) {
      return Format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
    });
  });

  // The fields are whole numbers, unlike those of Rect, so the text below uses %d. Changing their
  // type means changing the format as well.
  scripting::RegisterValueType<engine::RectOffset>("Engine.RectOffset", [](auto& t) {
    using engine::RectOffset;
    t.Constructor();
    t.Constructor(Args<int, int, int, int>);
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
    t.Property("horizontal", &RectOffset::Horizontal);
    t.Property("vertical", &RectOffset::Vertical);
    t.Method("Add", &RectOffset::Add);
    t.Method("Remove", &RectOffset::Remove);
    t.Operator(LuaOperator::ToString, [](const RectOffset& o) {
      return Format("(left %d, right %d, top %d, bottom %d)", o.left, o.right, o.top, o.bottom);
    });
  });

  scripting::RegisterValueType<Bounds>("Engine.Bounds", [](auto& t) {
    t.Constructor();
    // Takes a centre and a size, while the fields stored and printed are the centre and the
    // extents.
    t.Factory(&Bounds::FromCenterSize);
    t.Field("center", &Bounds::center);
    t.Field("extents", &Bounds::extents);
    t.Property("size", &Bounds::Size, &Bounds::SetSize);
    // Moves one corner and holds the other: the current maximum is read and passed back unchanged.
    // A box from 0 to 10 on an axis whose min is set to 4 then spans 4 to 10, so its centre shifts
    // from 5 to 7. The max setter mirrors this.
    t.Property("min", &Bounds::Min, [](Bounds& b, Vector3 min) { b.SetMinMax(min, b.Max()); });
    t.Property("max", &Bounds::Max, [](Bounds& b, Vector3 max) { b.SetMinMax(b.Min(), max); });
    t.Method("Contains", &Bounds::Contains);
    t.Method("Intersects", &Bounds::Intersects);
    // Each lambda's parameter type decides which form of Encapsulate is called, for a point or for
    // another box. Expand below does the same for a number and a vector.
    t.Method("Encapsulate", [](Bounds& b, Vector3 p) { b.Encapsulate(p); });
    t.Method("Encapsulate", [](Bounds& b, const Bounds& o) { b.Encapsulate(o); });
    t.Method("Expand", [](Bounds& b, float amount) { b.Expand(amount); });
    t.Method("Expand", [](Bounds& b, Vector3 amount) { b.Expand(amount); });
    t.Method("SetMinMax", &Bounds::SetMinMax);
    t.Method("ClosestPoint", &Bounds::ClosestPoint);
    t.Operator(LuaOperator::ToString, [](const Bounds& b) {
      return "(center " + Text(b.center) + ", extents " + Text(b.extents) + ")";
    });
  });

  scripting::RegisterValueType<engine::Ray>("Engine.Ray", [](auto& t) {
    // The one constructor here needs both vectors; no argumentless form is registered for a ray.
    t.Constructor(Args<Vector3, Vector3>);
    t.Field("origin", &engine::Ray::origin);
    t.Field("direction", &engine::Ray::direction);
    t.Method("GetPoint", [](const engine::Ray& r, float distance) {
      // The direction is normalized at each call, so distance is a true length whatever the
      // direction's own length. From the origin along (0, 0, 5), a distance of 2 gives (0, 0, 2),
      // not (0, 0, 10). The stored direction stays as the script set it.
      return r.origin + engine::Normalized(r.direction) * distance;
    });
    t.Operator(LuaOperator::ToString, [](const engine::Ray& r) {
      return "(origin " + Text(r.origin) + ", direction " + Text(r.direction) + ")";
    });
  });
}

void RegisterColours() {
  scripting::RegisterValueType<Color>("Engine.Color", [](auto& t) {
    t.Constructor();
    t.Constructor(Args<float, float, float>);
    t.Constructor(Args<float, float, float, float>);
    // Builds a Color through the engine's conversion function; Color32 below has the counterpart,
    // so each type can be made from the other by calling it.
    t.Factory(&engine::ToColor);
    t.Field("r", &Color::r);
    t.Field("g", &Color::g);
    t.Field("b", &Color::b);
    t.Field("a", &Color::a);
    // The three weights add up to 1, so a grey keeps its level: 0.5 in each channel gives 0.5,
    // while pure green gives 0.587. Alpha plays no part.
    t.Property("grayscale",
               [](const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; });
    // Alpha is left out, so opaque black gives 0 and not 1.
    t.Property("maxColorComponent", [](const Color& c) { return std::max({c.r, c.g, c.b}); });
    t.Constant("white", Color{1, 1, 1, 1});
    t.Constant("black", Color{0, 0, 0, 1});
    t.Constant("red", Color{1, 0, 0, 1});
    t.Constant("green", Color{0, 1, 0, 1});
    t.Constant("blue", Color{0, 0, 1, 1});
    // Not the pure mix of red and green: green is 0.92 and blue is 0.016, so it differs from
    // Color(1, 1, 0).
    t.Constant("yellow", Color{1, 0.92f, 0.016f, 1});
    t.Constant("cyan", Color{0, 1, 1, 1});
    t.Constant("magenta", Color{1, 0, 1, 1});
    // Registered under both spellings with the same value; a change to one has to be made to the
    // other.
    t.Constant("gray", Color{0.5f, 0.5f, 0.5f, 1});
    t.Constant("grey", Color{0.5f, 0.5f, 0.5f, 1});
    t.Constant("clear", Color{0, 0, 0, 0});
    t.StaticMethod(
        "Lerp", [](Color a, Color b, float s) { return engine::Lerp(a, b, engine::Clamp01(s)); });
    t.StaticMethod("LerpUnclamped",
                   [](Color a, Color b, float s) { return engine::Lerp(a, b, s); });
    t.Operator(LuaOperator::Add, [](const Color& a, const Color& b) { return a + b; });
    t.Operator(LuaOperator::Sub, [](const Color& a, const Color& b) { return a - b; });
    // Three Mul overloads cover colour by colour and colour by number in either order.
    t.Operator(LuaOperator::Mul, [](const Color& a, const Color& b) { return a * b; });
    t.Operator(LuaOperator::Mul, [](const Color& c, float s) { return c * s; });
    t.Operator(LuaOperator::Mul, [](float s, const Color& c) { return c * s; });
    t.Operator(LuaOperator::Div, [](const Color& c, float s) { return c / s; });
    t.Operator(LuaOperator::ToString, [](const Color& c) {
      return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    });
  });

  scripting::RegisterValueType<Color32>("Engine.Color32", [](auto& t) {
    t.Constructor();
    // Channels are bytes from 0 to 255, not fractions as in Color. No arithmetic operators are
    // registered for this type here.
    t.Constructor(Args<uint8_t, uint8_t, uint8_t, uint8_t>);
    t.Factory(&engine::ToColor32);
    t.Field("r", &Color32::r);
    t.Field("g", &Color32::g);
    t.Field("b", &Color32::b);
    t.Field("a", &Color32::a);
    t.StaticMethod("Lerp", [](Color32 a, Color32 b, float s) {
      return engine::Lerp(a, b, engine::Clamp01(s));
    });
    t.StaticMethod("LerpUnclamped",
                   [](Color32 a, Color32 b, float s) { return engine::Lerp(a, b, s); });
    t.Operator(LuaOperator::ToString,
               [](const Color32& c) { return Format("RGBA(%d, %d, %d, %d)", c.r, c.g, c.b, c.a); });
  });
}

// Keyframe and CurveWrap come first, since the curve's keys and wrap modes are made of them.
void RegisterCurves() {
  using engine::Curve;
  using engine::CurveWrap;
  using engine::Keyframe;
  scripting::RegisterValueType<Keyframe>("Engine.Keyframe", [](auto& t) {
    t.Constructor();
    t.Constructor(Args<float, float>);
    t.Constructor(Args<float, float, float, float>);
    t.Field("time", &Keyframe::time);
    t.Field("value", &Keyframe::value);
    t.Field("inTangent", &Keyframe::inTangent);
    t.Field("outTangent", &Keyframe::outTangent);
  });
  scripting::RegisterEnum<CurveWrap>(
      "Engine.CurveWrap",
      {{"Clamp", CurveWrap::Clamp}, {"Loop", CurveWrap::Loop}, {"PingPong", CurveWrap::PingPong}});
  scripting::RegisterValueType<Curve>("Engine.AnimationCurve", [](auto& t) {
    t.Constructor();
    t.Factory([](std::vector<Keyframe> keys) {
      // Scripts may list keys in any order; sorting puts them in time order before the curve takes
      // them. The sort is stable, so keys with equal times keep their given order: times 2, 0, 2
      // become 0, then the first 2, then the second.
      std::stable_sort(keys.begin(), keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      return Curve{std::move(keys)};
    });
    t.Field("keys", &Curve::keys);
    // The number of keys, not the duration: keys at times 0, 5 and 10 give 3. The cast turns the
    // unsigned size into a signed integer for Lua.
    t.Property("length", [](const Curve& c) { return static_cast<int64_t>(c.keys.size()); });
    t.Field("preWrapMode", &Curve::preWrapMode);
    t.Field("postWrapMode", &Curve::postWrapMode);
    t.Method("Evaluate", [](const Curve& c, float time) { return engine::Evaluate(c, time); });
    // A shorthand that builds the keyframe from a time and a value, leaving its tangents at their
    // defaults. The overload below takes a full Keyframe when the tangents matter.
    t.Method("AddKey", [](Curve& c, float time, float value) {
      return engine::AddKey(c, {time, value});
    });
    t.Method("AddKey", [](Curve& c, const Keyframe& key) { return engine::AddKey(c, key); });
    // The index goes to the engine unchanged, with no shift for Lua's habit of counting from 1.
    // The engine's result is returned to the script, which RemoveKey does not do.
    t.Method("MoveKey", [](Curve& c, int index, const Keyframe& key) {
      return engine::MoveKey(c, index, key);
    });
    t.Method("RemoveKey", [](Curve& c, int index) { engine::RemoveKey(c, index); });
    t.StaticMethod("Linear", &engine::LinearCurve);
    t.StaticMethod("EaseInOut", &engine::EaseInOutCurve);
    t.StaticMethod("Constant", &engine::ConstantCurve);
  });
}

void RegisterRotationsAndMatrices() {
  using engine::Quaternion;
  scripting::RegisterValueType<Quaternion>("Engine.Quaternion", [](auto& t) {
    t.Constructor();
    t.template Constructor<float, float, float, float>();
    t.Field("x", &Quaternion::x);
    t.Field("y", &Quaternion::y);
    t.Field("z", &Quaternion::z);
    t.Field("w", &Quaternion::w);
    t.StaticProperty("identity", &Quaternion::Identity);
    // Three numbers or one vector, both ending in the same engine call with angles in degrees.
    t.StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler({x, y, z}); });
    t.StaticMethod("Euler", [](Vector3 degrees) { return Quaternion::Euler(degrees); });
    t.StaticMethod("AngleAxis", &Quaternion::AngleAxis);
    t.StaticMethod("Inverse", [](const Quaternion& q) { return q.Inverse(); });
    t.Property("eulerAngles", &Quaternion::EulerAngles);
    // Rotating a vector is a method because no Mul operator is registered for quaternions here.
    t.Method("Rotate", [](const Quaternion& q, Vector3 v) { return q * v; });
    t.StaticMethod("LookRotation", [](Vector3 forward, std::optional<Vector3> up) {
      // A script that leaves up out gets (0, 1, 0), the same direction as Vector3.up.
      return Quaternion::LookRotation(forward, up.value_or(Vector3{0, 1, 0}));
    });
  });

  using engine::Matrix4x4;
  // Shared check for Get and Set. It must run before the casts, since -1 cast to size_t would
  // become a huge index. Rows and columns count from 0, so (3, 3) is the last entry and (4, 0)
  // throws.
  auto entry = [](int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3)
      throw std::out_of_range("a matrix has rows and columns 0 to 3");
    return std::pair{static_cast<size_t>(row), static_cast<size_t>(column)};
  };
  // entry is captured by copy here and in the inner lambdas, because Get and Set run long after
  // this function and its local variables are gone.
  scripting::RegisterValueType<Matrix4x4>("Engine.Matrix4x4", [entry](auto& t) {
    t.Constructor();  // the identity
    t.StaticProperty("identity", &Matrix4x4::Identity);
    t.StaticMethod("Translate", [](Vector3 offset) {
      // The scale has to be 1 on each axis for a pure translation; a zero scale would flatten
      // whatever the matrix is applied to.
      return Matrix4x4::TRS(offset, engine::Quaternion::Identity(), {1, 1, 1});
    });
    t.StaticMethod("Scale", [](Vector3 scale) {
      return Matrix4x4::TRS({}, engine::Quaternion::Identity(), scale);
    });
    t.Method("Get", [entry](const Matrix4x4& m, int row, int column) {
      auto [r, c] = entry(row, column);
      return m.m[r][c];
    });
    t.Method("Set", [entry](Matrix4x4& m, int row, int column, float value) {
      auto [r, c] = entry(row, column);
      m.m[r][c] = value;
    });
    // The object the method is called on is the left operand. Matrix products depend on order, so
    // a:Multiply(b) and b:Multiply(a) generally differ.
    t.Method("Multiply", [](const Matrix4x4& a, const Matrix4x4& b) { return a * b; });
    t.Method("MultiplyPoint", &Matrix4x4::MultiplyPoint);
    t.Method("MultiplyVector", &Matrix4x4::MultiplyVector);
    t.Property("inverse", &Matrix4x4::Inverse);
  });
}

}  // namespace

// Vectors come first because rectangles, bounds, rays, rotations and matrices use them in their
// constructors, properties or methods.
void RegisterEngineValueLuaTypes() {
  RegisterVectors();
  RegisterRectangles();
  RegisterColours();
  RegisterCurves();
  RegisterRotationsAndMatrices();
}

}  // namespace luabridge
