#include "ui/ui_lua.h"

#include "engine/ui/ui_rectangle.h"
#include "luabridge/component_types.h"
#include "luabridge/engine_lua.h"
#include "scripting/scripting.h"
#include "ui/curve_asset.h"
#include "ui/engine_object_extention.h"
#include "ui/fps_display.h"
#include "ui/scroll_view.h"

namespace ui {
namespace {

// The engine types Lua reaches (vectors, UI rectangles, ...) are registered
// with the other engine types, by luabridge.
void RegisterEngineTypes() {
  // Every engine object type that Lua sees declares Base<engine::Object>.
  scripting::RegisterExtensions<engine::Object>("EngineObjectExtention", [](auto& t) {
    t.Method("IsNull", &EngineObjectExtention::IsNull, scripting::Nullable<0>).Named({});
  });
}

void RegisterComponents() {
  scripting::RegisterEnum<ItemLayoutType>("ItemLayoutType", EnumNamesOf(ItemLayoutType{}));
  // A component kind, so Lua adds one with obj:AddComponent(CS.ScrollView).
  luabridge::RegisterComponentType<ScrollView>(
      "ScrollView", luabridge::LuaAdding::Allowed, [](auto& t) {
        // A scroll rectangle's members (movement, inertia, normalized positions, ...) too.
        t.template Base<engine::ui::ScrollRectangle>();
        t.Property(
            "content", [](const ScrollView& v) { return v.Content(); },
            [](ScrollView& v, engine::Ref<engine::ui::UIRectangle> r) {
              v.SetContent(std::move(r));
            },
            scripting::Nullable<1>);
        t.Property(
            "viewport", [](const ScrollView& v) { return v.Viewport(); },
            [](ScrollView& v, engine::Ref<engine::ui::UIRectangle> r) {
              v.SetViewport(std::move(r));
            },
            scripting::Nullable<1>);
        // Set before the first update request; a change after it is an error.
        t.Property("layoutType", &ScrollView::LayoutType, &ScrollView::SetLayoutType);
        t.Method("SetUpdateFunc", &ScrollView::SetUpdateFunc).Named({"update"});
        t.Method("SetItemSizeFunc", &ScrollView::SetItemSizeFunc).Named({"itemSize"});
        t.Method("SetItemCountFunc", &ScrollView::SetItemCountFunc).Named({"itemCount"});
        t.Method("UpdateData", &ScrollView::UpdateData);
        t.Method("UpdateDataIncrementally", &ScrollView::UpdateDataIncrementally);
        // A template that contains the view is refused.
        t.Property(
            "itemTemplate", [](const ScrollView& v) { return v.itemTemplate; },
            &ScrollView::SetItemTemplate, scripting::Nullable<1>);
      });
  // Writes into the UI text on its object.
  luabridge::RegisterComponentType<FpsDisplay>(
      "FpsDisplay", luabridge::LuaAdding::Allowed,
      [](auto& t) { t.template Base<engine::Behaviour>(); });
  scripting::RegisterHostType<CurveAsset>("CurveAsset", [](auto& t) {
    t.template Base<engine::Object>();
    t.Constructor();
    t.Field("curve", &CurveAsset::curve);
  });
}

}  // namespace

void RegisterLuaTypes() {
  luabridge::RegisterUIToolkitLuaTypes();  // the scroll view's base, the scroll rectangle
  RegisterEngineTypes();
  RegisterComponents();
}

}  // namespace ui
