/*
 * Turns a graphic's colour and rectangle into a mesh for its canvas renderer, and decides whether
 * a pointer hits it. RebuildMesh empties the one mesh it keeps, has BuildMesh fill it through the
 * virtual PopulateMesh and then the modifiers, and hands it over. OnCreate must have run first, as
 * the rectangle and renderer it fetches are used unchecked.
 */
#include "engine/ui/graphic.h"

#include "engine/events/raycast_filter.h"
#include "engine/hierarchy_version.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipping.h"
#include "engine/ui/mesh_modifier.h"

namespace engine::ui {

void Graphic::OnSettingsApplied() {
  // Settings put on an inactive or disabled graphic change its fields only; no mesh is built here.
  if (IsActiveAndEnabled()) RebuildMesh();
}

void Graphic::OnCreate() {
  rectangle_ = UIRectangle::Of(Owner());
  renderer_ = CanvasRenderer::Of(Owner());
}

void Graphic::OnEnable() {
  NoteHierarchyChanged();
}

void Graphic::OnDisable() {
  NoteHierarchyChanged();
}

bool Graphic::IsRaycastHit(Vector2 screen_point, Camera* event_camera) const {
  // The rectangle test first: it rejects nearly every graphic of a canvas, so
  // the walks up the hierarchy run only for the few under the point.
  if (!raycast_target_ || !rectangle_->ContainsScreenPoint(screen_point)) return false;
  if (!IsActiveAndEnabled() || !EffectOfGroups(Owner()).blocks_raycasts) return false;
  if (!MasksLetThrough(*this, screen_point)) return false;
  return PassesRaycastFilters(Owner(), screen_point, event_camera);
}

float Graphic::EffectiveAlpha() const {
  return color_.a * renderer_->GetAlpha() * EffectOfGroups(Owner()).alpha;
}

void Graphic::RebuildMesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  mesh_->Clear();
  BuildMesh(*mesh_);
  renderer_->SetMesh(mesh_);
}

void Graphic::BuildMesh(Mesh& mesh) const {
  PopulateMesh(mesh);
  // Modifiers run in component order, so each one works on what the earlier ones left.
  for (auto& component : Owner().Components()) {
    auto modifier = dynamic_cast<const MeshModifier*>(component.get());
    auto behaviour = dynamic_cast<const Behaviour*>(component.get());
    if (modifier && behaviour && behaviour->IsActiveAndEnabled()) modifier->ModifyMesh(mesh);
  }
}

void Graphic::PopulateMesh(Mesh& mesh) const {
  MeshBuilder builder;
  builder.AddQuad(rectangle_->LocalRect(), {0, 0, 1, 1}, color_);
  builder.FillMesh(mesh);
}

}  // namespace engine::ui
