/*
 * Finds the canvas that governs an object, works out its scale factor, and lists root canvases and
 * their graphics in drawing order. The root canvas, the scaler and the graphics list are kept
 * between calls; the list is rebuilt once HierarchyVersion differs from the version it was built
 * at. Creating or destroying a canvas therefore calls NoteHierarchyChanged. A nested canvas passes
 * the question of scale up to its root.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/hierarchy_version.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

void CollectGraphics(const SceneObject& object, std::vector<Ref<Graphic>>& out) {
  // An inactive object ends the walk for its whole subtree, while a disabled graphic is only left
  // out itself and its children are still visited. A nested canvas is no boundary: its graphics
  // land in the outer canvas's list too.
  if (!object.ActiveInHierarchy()) return;
  for (auto& graphic : object.GetComponents<Graphic>())
    if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
  for (auto& child : object.Children()) CollectGraphics(*child, out);
}

}  // namespace

Canvas* CanvasAbove(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (auto canvas = o->GetComponent<Canvas>()) return canvas.get();
  return nullptr;
}

void Canvas::OnCreate() {
  static int made = 0;
  creation_order_ = ++made;
  rectangle_ = UIRectangle::Of(Owner());
  rectangle_->canvas_ = this;
  NoteHierarchyChanged();  // the root canvas of the canvases below
}

void Canvas::OnDestroy() {
  // Clears the back pointer only while it still names this canvas, so a link to another canvas is
  // left alone.
  if (rectangle_ && rectangle_->canvas_ == this) rectangle_->canvas_ = nullptr;
  NoteHierarchyChanged();
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(factor > 0) || !std::isfinite(factor))
    throw std::invalid_argument("a canvas's scale factor must be positive");
  scale_factor_ = factor;
}

float Canvas::ScaleFactor() const {
  // Goes up one step at most, since a root canvas is its own root.
  if (const Canvas& root = RootCanvas(); &root != this) return root.ScaleFactor();
  CanvasScaler* scaler = scaler_.Get([&] { return Owner().GetComponent<CanvasScaler>(); });
  return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : scale_factor_;
}

bool Canvas::IsRootCanvas() const {
  return &RootCanvas() == this;
}

const Canvas& Canvas::RootCanvas() const {
  return *root_.Get([&] {
    auto root = std::static_pointer_cast<const Canvas>(shared_from_this());
    // Each canvas found replaces the one before, so the topmost wins, even when it is disabled.
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
      if (auto canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
  });
}

Vector2 Canvas::ScreenSize() const {
  const Engine& engine = Owner().OwningEngine();
  return {float(engine.ScreenWidth()), float(engine.ScreenHeight())};
}

bool Canvas::DrawsBefore(const Canvas& a, const Canvas& b) {
  if (a.SortingOrder() != b.SortingOrder()) return a.SortingOrder() < b.SortingOrder();
  return a.CreationOrder() < b.CreationOrder();
}

const std::vector<Ref<Graphic>>& Canvas::GraphicsInDrawOrder() const {
  uint64_t now = HierarchyVersion();
  if (draw_order_version_ != now) {
    draw_order_.clear();
    CollectGraphics(Owner(), draw_order_);
    draw_order_version_ = now;
  }
  return draw_order_;
}

std::vector<Ref<Canvas>> Canvas::RootCanvasesInDrawOrder(const Engine& engine) {
  std::vector<Ref<Canvas>> out;
  for (auto& canvas : engine.FindAllComponents<Canvas>())
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) out.push_back(canvas);
  std::sort(out.begin(), out.end(),
            [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return DrawsBefore(*a, *b); });
  return out;
}

bool Canvas::DrivesPlacement() const {
  return IsRootCanvas() && render_mode_ != RenderMode::WorldSpace;
}

}  // namespace engine::ui
