#include "engine/ui/canvas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

void CollectGraphics(const SceneObject& object, std::vector<Ref<Graphic>>& out) {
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
  rectangle_ = UIRectangle::Of(Owner());
  rectangle_->canvas_ = this;
}

void Canvas::OnDestroy() {
  if (rectangle_ && rectangle_->canvas_ == this) rectangle_->canvas_ = nullptr;
}

void Canvas::SetScaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor))
    throw std::invalid_argument("a canvas's scale factor must be positive");
  scale_factor_ = factor;
}

float Canvas::ScaleFactor() const {
  if (const Canvas& root = RootCanvas(); &root != this) return root.ScaleFactor();
  auto scaler = Owner().GetComponent<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : scale_factor_;
}

bool Canvas::IsRootCanvas() const {
  SceneObject* parent = Owner().Parent();
  return !parent || !CanvasAbove(*parent);
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (auto canvas = o->GetComponent<Canvas>()) root = canvas.get();
  return *root;
}

Vector2 Canvas::ScreenSize() const {
  const Engine& engine = Owner().OwningEngine();
  return {float(engine.ScreenWidth()), float(engine.ScreenHeight())};
}

std::vector<Ref<Graphic>> Canvas::GraphicsInDrawOrder() const {
  std::vector<Ref<Graphic>> out;
  CollectGraphics(Owner(), out);
  return out;
}

std::vector<Ref<Canvas>> Canvas::RootCanvasesInDrawOrder(const Engine& engine) {
  std::vector<Ref<Canvas>> out;
  for (auto& canvas : engine.FindAllComponents<Canvas>())
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) out.push_back(canvas);
  std::stable_sort(out.begin(), out.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  return out;
}

}  // namespace engine::ui
