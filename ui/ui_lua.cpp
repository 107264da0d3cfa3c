#include "ui/ui_lua.h"

#include "engine/ui/ui_rectangle.h"
#include "scripting/scripting.h"
#include "ui/curve_asset.h"
#include "ui/engine_object_extention.h"
#include "ui/scroll_view.h"

namespace ui {
namespace {

using engine::Vector2;
using engine::ui::UIRectangle;

void RegisterEngineTypes() {
  scripting::RegisterValueType<Vector2>("Engine.Vector2", [](auto& t) {
    t.Constructor();
    t.template Constructor<float, float>();
    t.Field("x", &Vector2::x);
    t.Field("y", &Vector2::y);
  });
  // Every engine object type that Lua sees declares Base<engine::Object>.
  scripting::RegisterExtensions<engine::Object>(
      "EngineObjectExtention", [](auto& t) { t.Method("IsNull", &EngineObjectExtention::IsNull); });
  scripting::RegisterHostType<UIRectangle>("Engine.UIRectangle", [](auto& t) {
    t.template Base<engine::Object>();
    t.Property("anchorMin", &UIRectangle::AnchorMin, &UIRectangle::SetAnchorMin);
    t.Property("anchorMax", &UIRectangle::AnchorMax, &UIRectangle::SetAnchorMax);
    t.Property("pivot", &UIRectangle::Pivot, &UIRectangle::SetPivot);
    t.Property("anchoredPosition", &UIRectangle::AnchoredPosition,
               &UIRectangle::SetAnchoredPosition);
    t.Property("sizeDelta", &UIRectangle::SizeDelta, &UIRectangle::SetSizeDelta);
  });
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
