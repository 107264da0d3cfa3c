#pragma once
// An image: a sprite (or a plain colour without one) drawn in the rectangle.
// An image whose sprite, or the sprite's texture, was destroyed draws nothing.
// Simple stretches the sprite over the rectangle; sliced keeps the sprite's
// border unstretched and stretches the middle; filled draws only the part
// given by fill_amount, growing from the fill origin along the fill method.
//
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
// radial 90 from the corner 0 bottom-left, 1 top-left, 2 top-right,
// 3 bottom-right; radial 180 from the edge 0 bottom, 1 left, 2 top, 3 right;
// radial 360 starting at 0 bottom, 1 right, 2 top, 3 left.

#include "engine/assets/sprite.h"
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

constexpr auto EnumNamesOf(ImageType) {
  return std::to_array<EnumName<ImageType>>({{"Simple", ImageType::Simple},
                                             {"Sliced", ImageType::Sliced},
                                             {"Filled", ImageType::Filled}});
}
constexpr auto EnumNamesOf(FillMethod) {
  return std::to_array<EnumName<FillMethod>>({{"Horizontal", FillMethod::Horizontal},
                                              {"Vertical", FillMethod::Vertical},
                                              {"Radial90", FillMethod::Radial90},
                                              {"Radial180", FillMethod::Radial180},
                                              {"Radial360", FillMethod::Radial360}});
}

class Image : public MaskableGraphic {
 public:
  M3_SCENE_SETTINGS(Image)

 public:
  template <class V>
  static void Settings(V& v) {
    MaskableGraphic::Settings(v);
    v("sprite", &Image::sprite_);
    v("type", &Image::type_);
    v("fillMethod", &Image::fill_method_);
    v("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
    v("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    v("fillClockwise", &Image::fill_clockwise_);
    v("preserveAspect", &Image::preserve_aspect_);
  }

  const Ref<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(Ref<Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }

  FillMethod GetFillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { fill_method_ = method; }
  // Clamped to 0..3 (0..1 for horizontal and vertical fills when drawn).
  int FillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin);
  // Clamped to 0..1.
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);
  // Radial fills sweep clockwise when set, counter-clockwise otherwise.
  bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool on) { fill_clockwise_ = on; }

  // Simple and filled images keep the sprite's aspect ratio, fitted inside the
  // rectangle and placed by its pivot.
  bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool on) { preserve_aspect_ = on; }

  // The sprite's size in UI units: its pixel size at 100 pixels per unit.
  Vector2 NativeSize() const;
  // Sizes the rectangle to the sprite's native size, collapsing the anchors
  // to the minimum anchor; nothing without a sprite.
  void SetNativeSize();

  void PopulateMesh(Mesh& mesh) const override;

 private:
  Rect DrawingRect() const;
  void AddSliced(MeshBuilder& builder, const Rect& rect, const Rect& uv) const;
  void AddFilled(MeshBuilder& builder, const Rect& rect, const Rect& uv) const;
  void AddRadial(MeshBuilder& builder, const Rect& rect, const Rect& uv) const;

  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fill_method_ = FillMethod::Radial360;
  int fill_origin_ = 0;
  float fill_amount_ = 1;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
};

}  // namespace engine::ui
