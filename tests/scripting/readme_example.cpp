// The Lua types of one subsystem, registered once at start-up, before the Lua
// environment is created.
#include <functional>
#include <memory>

#include "scripting/scripting.h"

namespace example {

// A value record: Lua gets a copy at every crossing.
struct Point {
  int x = 0;
  int y = 0;
  Point() = default;
  Point(int ax, int ay) : x(ax), y(ay) {}
};

enum class Shape { Dot = 1, Line = 2 };

// A host object: shared with Lua, which keeps it alive while it holds it.
class Canvas {
 public:
  static std::shared_ptr<Canvas> Instance() {
    static const auto canvas = std::make_shared<Canvas>();
    return canvas;
  }
  int Count() const { return static_cast<int>(points->size()); }
  // Calls `done`, when given, with the number of points.
  void Draw(std::function<void(int)> done) const {
    if (done) done(Count());
  }

  scripting::HostList<Point> points = scripting::MakeHostList<Point>();
  Shape shape = Shape::Dot;
};

void RegisterLuaTypes() {
  scripting::RegisterValueType<Point>("Example.Point", [](auto& t) {
    t.Constructor();                           // CS.Example.Point()
    t.Constructor(scripting::Args<int, int>);  // CS.Example.Point(1, 2)
    t.Field("x", &Point::x);                   // read and write
    t.Field("y", &Point::y);
  });

  // CS.Example.Shape.Line; values compare equal to their named members.
  scripting::RegisterEnum<Shape>("Example.Shape", {{"Dot", Shape::Dot}, {"Line", Shape::Line}});

  scripting::RegisterHostType<Canvas>("Example.Canvas", [](auto& t) {
    t.StaticProperty("Instance", &Canvas::Instance);
    t.Field("points", &Canvas::points);  // one list, seen by both sides
    t.Field("shape", &Canvas::shape);
    t.Property("Count", &Canvas::Count);  // no setter: read-only
    t.Method("Draw", &Canvas::Draw);      // a Lua function, nil or nothing for `done`
  });

  // A name holding only class-wide members.
  scripting::RegisterStaticClass("Example.Steps", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Each", [](int count, scripting::LuaFunction<void(int)> step) {
      for (int i = 0; i < count; ++i) step(i);  // a Lua error in step reaches Lua's caller
    });
  });
}

}  // namespace example
