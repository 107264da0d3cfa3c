#include "engine/ui/graphic.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

void Graphic::OnCreate() {
  rectangle_ = UIRectangle::Of(Owner());
  renderer_ = Owner().GetComponent<CanvasRenderer>();
  if (!renderer_) renderer_ = Owner().AddComponent<CanvasRenderer>();
}

float Graphic::EffectiveAlpha() const {
  return color_.a * renderer_->GetAlpha() * EffectOfGroups(Owner()).alpha;
}

void Graphic::RebuildMesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  mesh_->Clear();
  PopulateMesh(*mesh_);
  renderer_->SetMesh(mesh_);
}

void Graphic::PopulateMesh(Mesh& mesh) const {
  MeshBuilder builder;
  builder.AddQuad(rectangle_->LocalRect(), {0, 0, 1, 1}, color_);
  builder.FillMesh(mesh);
}

}  // namespace engine::ui
