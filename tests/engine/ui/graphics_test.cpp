/*
 * Checks the meshes that images and texts build, mostly by measuring them instead of listing
 * vertices. A test sets up an image, calls RebuildMesh itself, fetches the mesh from the renderer
 * and reduces it to a covered area and a centre, so it does not depend on how the shape is split
 * into triangles. Exact vertices and texture coordinates are compared only where corners or
 * borders matter. The rest covers sprites and textures destroyed while in use, meshes the renderer
 * refuses, and text, which has a mesh without vertices.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Mesh;
using engine::Rect;
using engine::Ref;
using engine::Sprite;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;
using engine::ui::CanvasRenderer;
using engine::ui::FillMethod;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::Text;
using engine::ui::UIRectangle;
using uitest::ExpectNear;
namespace {

// Four bytes a pixel, all 255. The sizes are widened before they are multiplied, so the product is
// not computed in int; 64 x 32 gives 8192 bytes.
Ref<Texture> BlankTexture(int w, int h) {
  return std::make_shared<Texture>(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255));
}

// Total area of a mesh's triangles, and their area-weighted centre.
struct Coverage {
  float area = 0;
  // Stays at the origin when the mesh covers nothing, which is what the zero-amount fill case
  // expects.
  Vector2 centre;
};

// Triangles are added up one by one, so an overlap counts twice and a gap is missing from the sum.
// An area equal to the rectangle's therefore speaks against both.
Coverage CoverageOf(const Mesh& mesh) {
  Coverage out;
  Vector2 weighted;
  auto& v = mesh.Vertices();
  auto t = mesh.AllTriangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector2 a = engine::ToVector2(v[t[i]]), b = engine::ToVector2(v[t[i + 1]]),
            c = engine::ToVector2(v[t[i + 2]]);
    // Half the absolute cross product of two edges, so the winding does not matter. Each half of a
    // 100 x 100 quad gives 5000.
    float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    out.area += area;
    // A triangle's centre is the mean of its corners, weighted here by its area; the division by
    // the total follows after the loop.
    weighted += (a + b + c) * (area / 3);
  }
  // An empty mesh, or one of flat triangles only, would divide by zero here.
  if (out.area > 0) out.centre = weighted / out.area;
  return out;
}

class GraphicsTest : public uitest::UITest {
 protected:
  // An image in a 100 x 100 rectangle centred on its origin.
  Ref<Image> MakeImage() {
    auto object = engine_->CreateObject("image");
    auto image = object->AddComponent<Image>();
    image->Rectangle().SetSizeDelta({100, 100});
    return image;
  }
  // Sets every fill setting on each call, so cases can share one image without inheriting anything
  // from the case before.
  Coverage Filled(Image& image, FillMethod method, int origin, float amount, bool clockwise) {
    image.SetType(ImageType::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(origin);
    image.SetFillAmount(amount);
    image.SetFillClockwise(clockwise);
    image.RebuildMesh();
    return CoverageOf(*image.Renderer().GetMesh());
  }
};

TEST_F(GraphicsTest, ImageAddsWhatItNeedsAndTakesTheSpritesNativeSize) {
  auto image = MakeImage();
  EXPECT_TRUE(image->Owner().GetComponent<engine::ui::UIRectangle>());
  EXPECT_EQ(image->Owner().GetComponent<CanvasRenderer>().get(), &image->Renderer());
  // The anchors are stretched first so that the native size has something to undo: it is a fixed
  // size, and the anchors must end up together for it to hold under any parent.
  image->Rectangle().SetAnchorMax({1, 1});
  image->SetNativeSize();  // no sprite: nothing
  ExpectNear(image->Rectangle().SizeDelta(), {100, 100});

  auto texture = BlankTexture(64, 32);
  image->SetSprite(Sprite::WholeTexture("logo", texture));
  image->SetNativeSize();
  ExpectNear(image->Rectangle().LocalRect().Size(), {64, 32});
  ExpectNear(image->Rectangle().AnchorMax(), image->Rectangle().AnchorMin());
  // At 200 pixels per unit the same 64 x 32 pixels are half as large, 32 x 16.
  image->SetSprite(
      std::make_shared<Sprite>("dense", texture, Rect{0, 0, 64, 32}, Vector2{0.5f, 0.5f}, 200.0f));
  image->SetNativeSize();
  ExpectNear(image->Rectangle().LocalRect().Size(), {32, 16});
}

TEST_F(GraphicsTest, SimpleImageIsOneQuadWithTheSpritesTextureRectangle) {
  auto image = MakeImage();
  image->SetColor({1, 0, 0, 0.5f});
  // The right half of a 64 x 32 texture.
  image->SetSprite(std::make_shared<Sprite>("half", BlankTexture(64, 32), Rect{32, 0, 32, 32}));
  image->RebuildMesh();
  const Mesh& mesh = *image->Renderer().GetMesh();
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  // Vertices 0 and 2 are opposite corners, bottom left and top right, so these two fix the whole
  // quad.
  EXPECT_EQ(mesh.Vertices()[0], (Vector3{-50, -50, 0}));
  EXPECT_EQ(mesh.Vertices()[2], (Vector3{50, 50, 0}));
  // The sprite starts at pixel 32 of 64, so its left edge is at 0.5 and its right edge at 1.
  EXPECT_EQ(mesh.UVs()[0], (Vector2{0.5f, 0}));
  EXPECT_EQ(mesh.UVs()[2], (Vector2{1, 1}));
  EXPECT_EQ(mesh.Colors()[1], (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(CoverageOf(mesh).area, 10000);

  // Preserving a 2:1 aspect in a square, pivot at the bottom: a 100 x 50 strip at the bottom.
  image->SetSprite(Sprite::WholeTexture("wide", BlankTexture(64, 32)));
  image->SetPreserveAspect(true);
  // The pivot now puts the rectangle at y 0 to 100, and the strip settles at the pivot's end of
  // it, from 0 to 50, instead of in the middle.
  image->Rectangle().SetPivot({0.5f, 0});
  image->RebuildMesh();
  EXPECT_EQ(image->Renderer().GetMesh()->Vertices()[0], (Vector3{-50, 0, 0}));
  EXPECT_EQ(image->Renderer().GetMesh()->Vertices()[2], (Vector3{50, 50, 0}));
}

TEST_F(GraphicsTest, SlicedImageKeepsItsBorders) {
  auto image = MakeImage();
  image->Rectangle().SetSizeDelta({200, 100});
  // A 40 x 40 sprite with borders left 10, bottom 5, right 10, top 15.
  image->SetSprite(std::make_shared<Sprite>("frame", BlankTexture(40, 40), Rect{0, 0, 40, 40},
                                            Vector2{0.5f, 0.5f}, 100.0f,
                                            engine::Vector4{10, 5, 10, 15}));
  image->SetType(ImageType::Sliced);
  image->RebuildMesh();
  const Mesh& mesh = *image->Renderer().GetMesh();
  EXPECT_EQ(mesh.Vertices().size(), 36u);  // nine quads
  std::vector<float> xs, us;
  for (size_t i = 0; i < mesh.Vertices().size(); ++i) {
    xs.push_back(mesh.Vertices()[i].x);
    us.push_back(mesh.UVs()[i].x);
  }
  // The rectangle runs from -100 to 100, and the 10-wide borders keep their size, which puts the
  // inner edges at -90 and 90 however wide the image is.
  for (float x : {-100.0f, -90.0f, 90.0f, 100.0f})
    EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << x;
  // On the sprite's 40 pixels the same borders end at 10 / 40 = 0.25 and 30 / 40 = 0.75.
  for (float u : {0.0f, 0.25f, 0.75f, 1.0f})
    EXPECT_NE(std::find(us.begin(), us.end(), u), us.end()) << u;
  EXPECT_FLOAT_EQ(CoverageOf(mesh).area, 20000);

  // Too small for its borders: they shrink together and nothing overlaps.
  image->Rectangle().SetSizeDelta({10, 100});
  image->RebuildMesh();
  // The borders want 10 + 10 = 20 in a width of 10, so each gets 5. Left unscaled they would cross
  // and the area would exceed 10 x 100 = 1000.
  EXPECT_FLOAT_EQ(CoverageOf(*image->Renderer().GetMesh()).area, 1000);
}

// Destroying a sprite or its texture releases it; an image still holding it
// then draws nothing, of any type, where one without a sprite draws a box.
TEST_F(GraphicsTest, AnImageWhoseSpriteOrTextureWasDestroyedDrawsNothing) {
  const struct {
    const char* what;
    bool destroy_texture;
    ImageType type;
  } cases[] = {
      {"sprite, simple", false, ImageType::Simple}, {"sprite, sliced", false, ImageType::Sliced},
      {"sprite, filled", false, ImageType::Filled}, {"texture, simple", true, ImageType::Simple},
      {"texture, sliced", true, ImageType::Sliced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto texture = BlankTexture(40, 40);
    auto sprite =
        std::make_shared<Sprite>("frame", texture, Rect{0, 0, 40, 40}, Vector2{0.5f, 0.5f}, 100.0f,
                                 engine::Vector4{10, 5, 10, 15});
    // A new image, sprite and texture for every case, since the ones before have been destroyed.
    auto image = MakeImage();
    image->SetType(c.type);
    image->SetSprite(sprite);
    image->RebuildMesh();
    // The image must draw something beforehand, or the empty mesh at the end would prove nothing.
    ASSERT_GT(CoverageOf(*image->Renderer().GetMesh()).area, 0);
    if (c.destroy_texture) {
      engine_->Destroy(*texture);
      EXPECT_TRUE(texture->IsReleased());
      EXPECT_EQ(texture->Width(), 0);
      EXPECT_TRUE(texture->Pixels().empty());
      // The sprite outlives its texture and is itself not destroyed, yet it has no pixels left to
      // show, so an image cannot go by the sprite's own state alone.
      EXPECT_FALSE(sprite->IsDestroyed());
    } else {
      engine_->Destroy(*sprite);
      EXPECT_TRUE(sprite->IsReleased());
      EXPECT_EQ(sprite->GetTexture(), nullptr);
      EXPECT_FALSE(texture->IsDestroyed()) << "the texture is not the sprite's to destroy";
    }
    // Both ways of destroying end in the same state: no pixels and an empty texture rectangle.
    EXPECT_FALSE(sprite->HasPixels());
    EXPECT_EQ(sprite->UVRect(), Rect{});
    image->RebuildMesh();
    EXPECT_TRUE(image->Renderer().GetMesh()->Vertices().empty());
    ExpectNear(image->NativeSize(), {40, 40});  // its size is not its pixels
  }
  // The counterpart: an image that was not given a sprite still fills its whole 100 x 100 box.
  auto plain = MakeImage();
  plain->RebuildMesh();
  EXPECT_FLOAT_EQ(CoverageOf(*plain->Renderer().GetMesh()).area, 10000);
}

TEST_F(GraphicsTest, FilledImageCoversItsFillAmount) {
  auto image = MakeImage();
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vector2 centre;
  };
  // Centres are relative to the middle of the 100 x 100 rectangle. A quarter filled from the left
  // covers x -50 to -25, so its centre is at -37.5; an eighth of a turn from the top is the
  // triangle (0, 0), (0, 50), (50, 50) with area 1250.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, true, 2500, {-37.5f, 0}},
      {FillMethod::Horizontal, 1, 0.25f, true, 2500, {37.5f, 0}},
      {FillMethod::Vertical, 1, 0.5f, true, 5000, {0, 25}},
      {FillMethod::Horizontal, 0, 0, true, 0, {0, 0}},
      // From the bottom, clockwise turns to the left, counter-clockwise to the right.
      {FillMethod::Radial360, 0, 0.5f, true, 5000, {-25, 0}},
      {FillMethod::Radial360, 0, 0.25f, false, 2500, {25, -25}},
      // From the top to the top-right corner: the triangle centre, top, corner.
      {FillMethod::Radial360, 2, 0.125f, true, 1250, {50.0f / 3, 100.0f / 3}},
      {FillMethod::Radial360, 1, 1, true, 10000, {0, 0}},
      // From the bottom-left corner up to the diagonal.
      {FillMethod::Radial90, 0, 0.5f, true, 5000, {-50 + 100.0f / 3, 50 - 100.0f / 3}},
      // From the bottom edge's middle, right then up: the right half.
      {FillMethod::Radial180, 0, 0.5f, false, 5000, {25, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.method) << " origin " << c.origin << " amount "
                                      << c.amount << (c.clockwise ? " cw" : " ccw"));
    Coverage got = Filled(*image, c.method, c.origin, c.amount, c.clockwise);
    // Area alone cannot tell a fill from its mirror image, so the centre is compared as well to
    // catch a wrong origin or direction.
    EXPECT_NEAR(got.area, c.area, 0.5f);
    ExpectNear(got.centre, c.centre, 0.5f);
  }
}

TEST_F(GraphicsTest, RendererTakesOnlyUsableMeshes) {
  auto renderer = engine_->CreateObject("r")->AddComponent<CanvasRenderer>();
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  renderer->SetMesh(mesh);
  EXPECT_EQ(renderer->GetMesh(), mesh);

  auto bad = std::make_shared<Mesh>();
  bad->SetVertices({{0, 0, 0}, {1, 0, 0}});
  // Index 2 needs a third vertex and there are two. The mesh accepts this, as vertices may still
  // follow; it is the renderer that refuses it.
  bad->SetTriangles({0, 1, 2});
  EXPECT_THROW(renderer->SetMesh(bad), std::invalid_argument);
  bad->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The triangle is valid now, but one colour for three vertices is a mismatch that Problem names.
  bad->SetColors({{1, 1, 1, 1}});
  EXPECT_NE(bad->Problem().find("colours"), std::string::npos);
  EXPECT_EQ(renderer->GetMesh(), mesh);  // the refused mesh changed nothing

  // Indices come in threes and cannot be negative, and sub-mesh 1 does not exist until the count
  // is raised below.
  EXPECT_THROW(mesh->SetTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh->SetTriangles({0, 1, -1}), std::invalid_argument);
  EXPECT_THROW(mesh->SetTriangles({0, 1, 2}, 1), std::out_of_range);
  mesh->SetSubMeshCount(2);
  mesh->SetTriangles({2, 1, 0}, 1);
  // The sub-meshes are joined in order. The first still holds 0, 1, 2, so the refused calls above
  // did not change it.
  EXPECT_EQ(mesh->AllTriangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));

  renderer->SetAlpha(3);
  // An alpha above 1 is clamped, not refused.
  EXPECT_EQ(renderer->GetAlpha(), 1);
  renderer->Clear();
  EXPECT_FALSE(renderer->GetMesh());
}

TEST_F(GraphicsTest, TextKeepsItsSettingsAndDrawsNoGlyphs) {
  auto text = engine_->CreateObject("label")->AddComponent<Text>();
  text->SetText("Fps: 60");
  text->SetFontSize(24);
  EXPECT_EQ(text->GetText(), "Fps: 60");
  EXPECT_THROW(text->SetFontSize(0), std::invalid_argument);
  // The refused size of 0 leaves the earlier 24 in place.
  EXPECT_EQ(text->FontSize(), 24);
  // The rebuild still gives the renderer a mesh, so it can be dereferenced; it just has no
  // vertices.
  text->RebuildMesh();
  EXPECT_TRUE(text->Renderer().GetMesh()->Vertices().empty());
}

}  // namespace
