// Pictures of the screen: what each kind of graphic leaves in the picture.

#include "app/snapshot_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rectangle_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

// Channels within a rounding step or two of each other.
bool Near(Color32 a, Color32 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string Show(Color32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

class SnapshotPainterTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeEngine(400, 300); }

  void MakeEngine(int width, int height) {
    engine_.Restart({.screen_width = width, .screen_height = height});
    canvas_ = engine_->CreateObject("Canvas");
    canvas_->AddComponent<ui::Canvas>();
  }

  // A graphic of the kind in a rectangle with its bottom-left corner at
  // (x, y) of the canvas, w by h.
  template <class T>
  Ref<T> Add(const char* name, float x, float y, float w, float h,
             const Ref<SceneObject>& parent = nullptr) {
    auto object = engine_->CreateObject(name, parent ? parent : canvas_);
    auto graphic = object->AddComponent<T>();
    auto& rect = graphic->Rectangle();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
    return graphic;
  }

  testsupport::TempEngine engine_{std::nullopt};  // made by MakeEngine
  Ref<SceneObject> canvas_;
};

TEST_F(SnapshotPainterTest, AnEmptyScreenIsTheBackgroundAtTheScreenSize) {
  MakeEngine(33, 17);
  const app::Picture picture = app::PaintScreen(*engine_);
  EXPECT_EQ(picture.Width(), 33);
  EXPECT_EQ(picture.Height(), 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x) ASSERT_EQ(picture.PixelAt(x, y), app::kScreenBackground);
}

// Images: in their rectangle only, their colour times the renderer's tint and
// the canvas groups' alpha, blended over what is below.
TEST_F(SnapshotPainterTest, ImagesCoverTheirRectanglesInColourTintAndGroupAlpha) {
  auto red = Add<ui::Image>("red", 10, 20, 100, 50);
  red->SetColor({1, 0, 0, 1});
  auto group_object = engine_->CreateObject("group", canvas_);
  auto& group_rect = *ui::UIRectangle::Of(*group_object);  // the whole canvas
  group_rect.SetAnchorMin({0, 0});
  group_rect.SetAnchorMax({1, 1});
  group_rect.SetSizeDelta({0, 0});
  auto group = group_object->AddComponent<ui::CanvasGroup>();
  group->SetAlpha(0.5f);
  auto faded = Add<ui::Image>("faded", 200, 20, 100, 100, group_object);
  faded->SetColor({0, 0, 1, 1});
  auto tinted = Add<ui::Image>("tinted", 10, 200, 50, 50);
  tinted->SetColor({1, 1, 1, 1});
  tinted->Renderer().SetColor({0, 1, 0, 1});

  const app::Picture picture = app::PaintScreen(*engine_);
  EXPECT_EQ(picture.PixelAt(10, 20), (Color32{255, 0, 0, 255})) << "bottom-left pixel";
  EXPECT_EQ(picture.PixelAt(109, 69), (Color32{255, 0, 0, 255})) << "top-right pixel";
  EXPECT_EQ(picture.PixelAt(9, 20), app::kScreenBackground);
  EXPECT_EQ(picture.PixelAt(110, 20), app::kScreenBackground);
  EXPECT_EQ(picture.PixelAt(10, 70), app::kScreenBackground);
  // Half of blue over the grey background.
  EXPECT_TRUE(Near(picture.PixelAt(250, 40), {64, 64, 191, 255})) << Show(picture.PixelAt(250, 40));
  EXPECT_EQ(picture.PixelAt(30, 220), (Color32{0, 255, 0, 255}));

  // A quad at partial alpha blends each pixel once: no seam on its diagonal,
  // which runs through pixel centres.
  for (int y = 20; y < 120; ++y)
    for (int x = 200; x < 300; ++x) ASSERT_EQ(picture.PixelAt(x, y), picture.PixelAt(250, 40));
}

TEST_F(SnapshotPainterTest, LaterGraphicsAndCanvasesOfHigherOrderCoverEarlierOnes) {
  auto below = Add<ui::Image>("below", 0, 0, 100, 100);
  below->SetColor({1, 0, 0, 1});
  auto above = Add<ui::Image>("above", 50, 0, 100, 100);
  above->SetColor({0, 1, 0, 1});
  auto top_canvas = engine_->CreateObject("Top");
  top_canvas->AddComponent<ui::Canvas>()->SetSortingOrder(5);
  auto cover = Add<ui::Image>("cover", 80, 0, 10, 10, top_canvas);
  cover->SetColor({0, 0, 1, 1});
  canvas_->GetComponent<ui::Canvas>()->SetSortingOrder(1);  // still below "Top"

  const app::Picture picture = app::PaintScreen(*engine_);
  EXPECT_EQ(picture.PixelAt(25, 50), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(picture.PixelAt(75, 50), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(picture.PixelAt(85, 5), (Color32{0, 0, 255, 255}));

  above->Owner().SetActive(false);
  EXPECT_EQ(app::PaintScreen(*engine_).PixelAt(75, 50), (Color32{255, 0, 0, 255}));
}

// A sprite's texels times the image's colour; a filled image only its part.
TEST_F(SnapshotPainterTest, ImagesShowTheirSpritesAndFillAmount) {
  // Two texels: red on the left, white on the right.
  auto texture = std::make_shared<engine::Texture>(
      2, 1, std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 255});
  auto sprite = engine::Sprite::WholeTexture("two", texture);
  auto image = Add<ui::Image>("sprite", 0, 0, 200, 100);
  image->SetSprite(sprite);
  image->SetColor({1, 1, 0, 1});  // yellow: white texels become yellow
  auto bar = Add<ui::Image>("bar", 0, 200, 200, 20);
  bar->SetType(ui::ImageType::Filled);
  bar->SetFillMethod(ui::FillMethod::Horizontal);
  bar->SetFillAmount(0.25f);
  bar->SetColor({0, 0, 0, 1});

  const app::Picture picture = app::PaintScreen(*engine_);
  EXPECT_EQ(picture.PixelAt(10, 50), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(picture.PixelAt(190, 50), (Color32{255, 255, 0, 255}));
  // Bilinear between the two texel centres.
  EXPECT_TRUE(Near(picture.PixelAt(100, 50), {255, 128, 0, 255}, 4))
      << Show(picture.PixelAt(100, 50));
  EXPECT_EQ(picture.PixelAt(10, 210), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(picture.PixelAt(49, 210), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(picture.PixelAt(51, 210), app::kScreenBackground);
}

// An image still holding a destroyed sprite, or a sprite whose texture was
// destroyed, leaves the screen as it was: neither its pixels nor a box.
TEST_F(SnapshotPainterTest, ImagesWhoseSpriteOrTextureWasDestroyedLeaveNothing) {
  for (const bool texture_gone : {false, true}) {
    SCOPED_TRACE(texture_gone ? "texture destroyed" : "sprite destroyed");
    MakeEngine(400, 300);
    auto texture = std::make_shared<engine::Texture>(
        2, 1, std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 255});
    auto sprite = engine::Sprite::WholeTexture("two", texture);
    auto image = Add<ui::Image>("sliced", 0, 0, 200, 100);
    image->SetSprite(sprite);
    image->SetType(ui::ImageType::Sliced);
    auto plain = Add<ui::Image>("plain", 0, 200, 50, 50);
    ASSERT_EQ(app::PaintScreen(*engine_).PixelAt(10, 50), (Color32{255, 0, 0, 255}));
    if (texture_gone) {
      engine_->Destroy(*texture);
    } else {
      engine_->Destroy(*sprite);
    }
    const app::Picture picture = app::PaintScreen(*engine_);
    EXPECT_EQ(picture.PixelAt(10, 50), app::kScreenBackground);
    EXPECT_EQ(picture.PixelAt(190, 50), app::kScreenBackground);
    EXPECT_EQ(picture.PixelAt(10, 210), (Color32{255, 255, 255, 255})) << "no sprite: a box";
  }
}

// A renderer's own mesh is drawn with its vertex colours in the object's
// space, scaled with the canvas.
TEST_F(SnapshotPainterTest, CanvasRendererMeshesAreDrawnWithVertexColours) {
  MakeEngine(720, 1280);
  auto scaler = canvas_->AddComponent<ui::CanvasScaler>();
  scaler->SetMode(ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({360, 640});  // two screen pixels a unit
  auto graphic = Add<ui::Image>("mesh", 0, 0, 10, 10);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}});
  mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}});
  mesh->SetTriangles({0, 1, 2});
  graphic->Renderer().SetMesh(mesh);

  const app::Picture picture = app::PaintScreen(*engine_);
  EXPECT_TRUE(Near(picture.PixelAt(2, 1), {255, 0, 0, 255}, 4)) << Show(picture.PixelAt(2, 1));
  EXPECT_TRUE(Near(picture.PixelAt(2, 190), {13, 0, 242, 255}, 3)) << Show(picture.PixelAt(2, 190));
  EXPECT_NE(picture.PixelAt(90, 90), app::kScreenBackground) << "inside, scaled by 2";
  EXPECT_EQ(picture.PixelAt(110, 110), app::kScreenBackground) << "past the hypotenuse";
}

TEST_F(SnapshotPainterTest, BrokenMeshesAreLeftOutWithAnErrorLine) {
  auto graphic = Add<ui::Image>("broken", 0, 0, 10, 10);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}});
  mesh->SetTriangles({0, 1, 2});
  graphic->Renderer().SetMesh(mesh);
  mesh->SetTriangles({0, 1, 7});  // after the renderer checked it

  engine::Log::SetConsole(false);
  engine::LogCapture log;
  const app::Picture picture = app::PaintScreen(*engine_);
  engine::Log::SetConsole(true);
  EXPECT_EQ(picture.PixelAt(5, 5), app::kScreenBackground);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("the mesh of broken is not drawn"), std::string::npos);
}

// Texts draw glyphs through the font: in their colour, inside their
// rectangle where they fit, placed by the alignment.
TEST_F(SnapshotPainterTest, TextsDrawGlyphsInTheirRectangle) {
  auto text = Add<ui::Text>("label", 20, 100, 300, 60);
  text->SetText("Hello, world");
  text->SetFontSize(40);
  text->SetColor({0, 0, 0, 1});
  text->SetAlignment(ui::TextAlignment::MiddleCenter);

  auto dark_pixels = [](const app::Picture& picture, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += picture.PixelAt(x, y).r < 64;
    return n;
  };
  const app::Picture picture = app::PaintScreen(*engine_);
  const int inside = dark_pixels(picture, 20, 100, 320, 160);
  EXPECT_GT(inside, 500) << "a line of glyphs";
  EXPECT_EQ(dark_pixels(picture, 0, 0, 400, 300), inside) << "nothing outside the rectangle";
  // Centred: dark pixels on both sides of the middle, none at the rectangle's ends.
  EXPECT_GT(dark_pixels(picture, 20, 100, 170, 160), 100);
  EXPECT_GT(dark_pixels(picture, 170, 100, 320, 160), 100);
  EXPECT_EQ(dark_pixels(picture, 20, 100, 40, 160), 0);

  // Wrapped at the rectangle's width, the lines that do not fit are dropped.
  text->SetText("one two three four five six seven");
  text->SetAlignment(ui::TextAlignment::UpperLeft);
  EXPECT_EQ(dark_pixels(app::PaintScreen(*engine_), 0, 0, 400, 99), 0) << "below: truncated";
  text->SetVerticalOverflow(ui::VerticalWrapMode::Overflow);
  EXPECT_GT(dark_pixels(app::PaintScreen(*engine_), 0, 0, 400, 99), 100) << "below: overflowing";

  // An invisible text draws nothing.
  text->SetColor({0, 0, 0, 0});
  EXPECT_EQ(dark_pixels(app::PaintScreen(*engine_), 0, 0, 400, 300), 0);
}

TEST_F(SnapshotPainterTest, WriteSnapshotWritesAPngOfTheScreen) {
  Add<ui::Image>("white", 0, 0, 10, 10);
  const auto file = engine_ / "shots" / "screen.png";
  app::WriteSnapshot(*engine_, file);
  const auto texture = engine::Texture::FromPng(engine::ReadExistingFile(file));
  EXPECT_EQ(texture->Width(), 400);
  EXPECT_EQ(texture->Height(), 300);
  EXPECT_EQ(texture->PixelAt(5, 5), (Color32{255, 255, 255, 255})) << "rows bottom up";
  EXPECT_EQ(texture->PixelAt(5, 295), app::kScreenBackground);

  std::filesystem::create_directories(engine_ / "taken.png");
  EXPECT_THROW(app::WriteSnapshot(*engine_, engine_ / "taken.png"), std::runtime_error);
}

// ---------------------------------------------------------------- masks

// A view at x 100..300, y 100..200 (no graphic unless a case gives it one)
// and a red child below it at x 50..350, y 50..250: larger than the view.
struct MaskScene {
  Ref<SceneObject> view;
  Ref<ui::Image> child;
};

// A screen rectangle, [x0, x1) by [y0, y1), and the colour expected there.
struct Region {
  int x0, y0, x1, y1;
  Color32 colour;
};

struct MaskPictureCase {
  const char* name;
  std::function<void(MaskScene&)> setup;
  std::vector<Region> regions;  // later ones over earlier ones; background elsewhere
};

void PrintTo(const MaskPictureCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Four texels across, white, white, then two fully transparent.
Ref<engine::Sprite> HalfTransparentSprite() {
  std::vector<uint8_t> texels;
  for (int i = 0; i < 4; ++i)
    texels.insert(texels.end(), {255, 255, 255, uint8_t(i < 2 ? 255 : 0)});
  return engine::Sprite::WholeTexture("half",
                                      std::make_shared<engine::Texture>(4, 1, std::move(texels)));
}

class MaskedPicture : public SnapshotPainterTest,
                      public ::testing::WithParamInterface<MaskPictureCase> {};

TEST_P(MaskedPicture, ShowsTheMaskedChildOnlyWhereTheMasksLetIt) {
  MaskScene scene;
  scene.view = engine_->CreateObject("view", canvas_);
  auto& view_rect = *ui::UIRectangle::Of(*scene.view);
  view_rect.SetAnchorMin({0, 0});
  view_rect.SetAnchorMax({0, 0});
  view_rect.SetPivot({0, 0});
  view_rect.SetAnchoredPosition({100, 100});
  view_rect.SetSizeDelta({200, 100});
  scene.child = Add<ui::Image>("child", -50, -50, 300, 200, scene.view);
  scene.child->SetColor({1, 0, 0, 1});
  GetParam().setup(scene);

  const app::Picture picture = app::PaintScreen(*engine_);
  int wrong = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Color32 expected = app::kScreenBackground;
      for (const Region& r : GetParam().regions)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) expected = r.colour;
      const Color32 actual = picture.PixelAt(x, y);
      if (actual == expected) continue;
      if (++wrong <= 5)
        ADD_FAILURE() << "at " << x << ", " << y << ": " << Show(actual) << ", expected "
                      << Show(expected);
    }
  EXPECT_EQ(wrong, 0) << "pixels unlike the expected picture";
}

const MaskPictureCase kMaskPictureCases[] = {
    {"WithoutAMaskTheChildOverhangs", [](MaskScene&) {}, {{50, 50, 350, 250, kRed}}},
    {"RectangleMaskClipsToItsRectangle",
     [](MaskScene& s) { s.view->AddComponent<ui::RectangleMask>(); },
     {{100, 100, 300, 200, kRed}}},
    {"PaddingInsetsEachEdge",
     [](MaskScene& s) {
       s.view->AddComponent<ui::RectangleMask>()->SetPadding({10, 20, 30, 40});
     },
     {{110, 120, 270, 160, kRed}}},
    {"DisabledMaskClipsNothing",
     [](MaskScene& s) { s.view->AddComponent<ui::RectangleMask>()->SetEnabled(false); },
     {{50, 50, 350, 250, kRed}}},
    {"NonMaskableGraphicIsNotClipped",
     [](MaskScene& s) {
       s.view->AddComponent<ui::RectangleMask>();
       s.child->SetMaskable(false);
     },
     {{50, 50, 350, 250, kRed}}},
    // inner spans x 200..400 over the view's right half and beyond; the
    // child, moved under it, stays where it was.
    {"NestedMasksIntersect",
     [](MaskScene& s) {
       s.view->AddComponent<ui::RectangleMask>();
       auto inner = s.view->OwningEngine().CreateObject("inner", s.view);
       auto& rect = *ui::UIRectangle::Of(*inner);
       rect.SetAnchorMin({0, 0});
       rect.SetAnchorMax({0, 0});
       rect.SetPivot({0, 0});
       rect.SetAnchoredPosition({100, 0});
       rect.SetSizeDelta({200, 100});
       inner->AddComponent<ui::RectangleMask>();
       s.child->Owner().SetParent(inner);
       s.child->Rectangle().SetAnchoredPosition({-150, -50});
     },
     {{200, 100, 300, 200, kRed}}},
    // A quarter turn about the view's bottom-left corner (100, 100): the view
    // covers x 0..100, y 100..300, the turned child x -50..150, y 50..350.
    {"TurnedMaskClipsToItsTurnedRectangle",
     [](MaskScene& s) {
       s.view->AddComponent<ui::RectangleMask>();
       s.view->GetTransform().SetLocalEulerAngles({0, 0, 90});
     },
     {{0, 100, 100, 300, kRed}}},
    // The sprite's alpha fades out between its second and third texel centres,
    // 125 pixels into the view.
    {"StencilMaskClipsToItsSpritesAlpha",
     [](MaskScene& s) {
       s.view->AddComponent<ui::Image>()->SetSprite(HalfTransparentSprite());
       s.view->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
     },
     {{100, 100, 225, 200, kRed}}},
    {"StencilMaskClipsToItsMeshShape",
     [](MaskScene& s) {
       auto shape = s.view->AddComponent<ui::Image>();
       shape->SetType(ui::ImageType::Filled);
       shape->SetFillMethod(ui::FillMethod::Horizontal);
       shape->SetFillAmount(0.5f);
       shape->SetColor({0, 0, 1, 0});  // its colour, even transparent, does not matter
       s.view->AddComponent<ui::Mask>();
     },
     {{100, 100, 200, 200, kRed}}},
    {"StencilMaskShowsItsGraphicUnderTheClippedChild",
     [](MaskScene& s) {
       s.view->AddComponent<ui::Image>()->SetColor({0, 0, 1, 1});
       s.view->AddComponent<ui::Mask>();
       s.child->Rectangle().SetSizeDelta({150, 100});  // x 50..200, y 50..150
     },
     {{100, 100, 300, 200, kBlue}, {100, 100, 200, 150, kRed}}},
    {"HiddenMaskGraphicStillMasks",
     [](MaskScene& s) {
       s.view->AddComponent<ui::Image>()->SetColor({0, 0, 1, 1});
       s.view->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
       s.child->Rectangle().SetSizeDelta({150, 100});
     },
     {{100, 100, 200, 150, kRed}}},
    {"StencilMaskWithoutAGraphicClipsNothing",
     [](MaskScene& s) { s.view->AddComponent<ui::Mask>(); },
     {{50, 50, 350, 250, kRed}}},
    // A rectangle mask on the canvas keeps x 0..150 of the screen; the
    // stencil below it the view.
    {"StencilMaskInsideARectangleMaskIntersects",
     [](MaskScene& s) {
       s.view->Parent()->AddComponent<ui::RectangleMask>()->SetPadding({0, 0, 250, 0});
       s.view->AddComponent<ui::Image>();
       s.view->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
     },
     {{100, 100, 150, 200, kRed}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MaskedPicture, ::testing::ValuesIn(kMaskPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts are clipped glyph by glyph, by either kind of mask.
TEST_F(SnapshotPainterTest, MaskedTextsKeepTheirGlyphsInsideTheMask) {
  for (const bool stencil : {false, true}) {
    SCOPED_TRACE(stencil ? "stencil mask" : "rectangle mask");
    MakeEngine(400, 300);
    // The mask spans x 100..200 (the stencil: the left half of its 200-wide
    // rectangle), y 100..200; the text runs well past it on every side.
    auto view = Add<ui::Image>("view", 100, 100, stencil ? 200 : 100, 100);
    view->SetColor({1, 1, 1, 1});
    if (stencil) {
      view->SetType(ui::ImageType::Filled);
      view->SetFillMethod(ui::FillMethod::Horizontal);
      view->SetFillAmount(0.5f);
      view->Owner().AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
    } else {
      view->SetEnabled(false);
      view->Owner().AddComponent<ui::RectangleMask>();
    }
    auto text = Add<ui::Text>("label", -100, 0, 400, 100, view->OwnerRef());
    text->SetText("WWWWWWWWWWWWWW");
    text->SetFontSize(90);
    text->SetColor({0, 0, 0, 1});
    text->SetAlignment(ui::TextAlignment::MiddleCenter);
    text->SetHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
    text->SetVerticalOverflow(ui::VerticalWrapMode::Overflow);

    const app::Picture picture = app::PaintScreen(*engine_);
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool dark = picture.PixelAt(x, y).r < 100;
        (x >= 100 && x < 200 && y >= 100 && y < 200 ? inside : outside) += dark;
      }
    EXPECT_GT(inside, 1000) << "glyphs inside the mask";
    EXPECT_EQ(outside, 0) << "none outside";
  }
}

}  // namespace
