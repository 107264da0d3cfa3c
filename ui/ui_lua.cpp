#include "ui/ui_lua.h"

#include "engine/ui/ui_rectangle.h"
#include "scripting/scripting.h"
#include "ui/curve_asset.h"
#include "ui/engine_object_extention.h"
#include "ui/scroll_view.h"

namespace ui {
namespace {

// The engine types Lua reaches (vectors, UI rectangles, ...) are registered
// with the other engine types, by luabridge.
void RegisterEngineTypes() {
  // Every engine object type that Lua sees declares Base<engine::Object>.
  scripting::RegisterExtensions<engine::Object>(
      "EngineObjectExtention", [](auto& t) { t.Method("IsNull", &EngineObjectExtention::IsNull); });
}

void RegisterComponents() {
  scripting::RegisterHostType<ScrollView>("ScrollView", [](auto& t) {
    t.template Base<engine::Object>();
    t.Method("SetUpdateFunc", &ScrollView::SetUpdateFunc);
    t.Method("SetItemSizeFunc", &ScrollView::SetItemSizeFunc);
    t.Method("SetItemCountFunc", &ScrollView::SetItemCountFunc);
    t.Method("UpdateData", &ScrollView::UpdateData);
    t.Method("UpdateDataIncrementally", &ScrollView::UpdateDataIncrementally);
    t.Field("itemTemplate", &ScrollView::itemTemplate);
  });
  scripting::RegisterHostType<CurveAsset>("CurveAsset", [](auto& t) {
    t.template Base<engine::Object>();
    t.Constructor();
    t.Field("curve", &CurveAsset::curve);
  });
}

}  // namespace

void RegisterLuaTypes() {
  RegisterEngineTypes();
  RegisterComponents();
}

}  // namespace ui
