/*
 * Checks the size and scale of canvases, the order in which canvases and their graphics draw, and
 * how layout reacts when components come and go. A parameterized test runs the scaler over several
 * screen sizes, and the remaining tests build small object trees by hand. Results are read
 * straight after each change, without stepping the engine, so the canvas, scaler and rectangles
 * must be up to date on demand.
 */
#include "engine/ui/canvas.h"

#include <string>
#include <vector>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::CanvasScaler;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::ScaleMode;
using engine::ui::UIRectangle;
using uitest::ExpectNear;
namespace {

// canvas_size is the screen size divided by scale. For 1536 x 2048 matched to the width, the scale
// is 1536 / 720 = 2.133 and the canvas is 720 x 960. In between, the logarithms are mixed: 1440 /
// 720 = 2 and 640 / 1280 = 0.5 give log2 values of 1 and -1, whose mean 0 means a scale of 1.
struct ScalerCase {
  int width, height;
  float match;  // 0 width, 1 height
  float scale;
  Vector2 canvas_size;
};

// The suite is instantiated without a name generator, so its tests are numbered, and this text
// tells which screen and match a failure belongs to.
void PrintTo(const ScalerCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " match " << c.match;
}

// Reference resolution 720 x 1280.
const ScalerCase kScalerCases[] = {
    {1080, 2340, 1, 2340.0f / 1280, {1080 * 1280.0f / 2340, 1280}},
    {1080, 2340, 0, 1.5f, {720, 1560}},
    {720, 1280, 1, 1, {720, 1280}},
    {720, 1280, 0, 1, {720, 1280}},
    {1536, 2048, 1, 1.6f, {960, 1280}},
    {1536, 2048, 0, 1536.0f / 720, {720, 960}},
    // Twice as wide, half as tall: the log blend at 0.5 cancels out.
    {1440, 640, 0.5f, 1, {1440, 640}},
};

class ScalerAtScreen : public uitest::UITest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerAtScreen, ScaleAndCanvasSize) {
  const ScalerCase& c = GetParam();
  UseScreen(c.width, c.height);
  auto object = engine_->CreateObject("Canvas");
  auto canvas = object->AddComponent<Canvas>();
  auto scaler = object->AddComponent<CanvasScaler>();
  scaler->SetMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  scaler->SetMatchWidthOrHeight(c.match);

  EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
  ExpectNear(canvas->CanvasSize(), c.canvas_size, 1e-2f);
  ExpectNear(canvas->Rectangle().LocalRect().Size(), c.canvas_size, 1e-2f);
  // The root object's own scale carries the factor, which is how children laid out in canvas units
  // end up in screen pixels.
  EXPECT_NEAR(object->GetTransform().LocalScale().x, c.scale, 1e-5f);

  // A child stretched over the canvas covers the screen in pixels.
  auto full = Rectangle("full", object);
  // Anchors at opposite corners with a zero size delta make the child exactly as large as its
  // parent, whatever that size is.
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  full->SetSizeDelta({0, 0});
  auto corners = full->WorldCorners();
  // Corners 0 and 2 lie diagonally opposite. At 1080 x 2340 matched to the width, the 720 x 1560
  // rectangle times 1.5 must reach (1080, 2340).
  ExpectNear(engine::ToVector2(corners[0]), {0, 0}, 1e-2f);
  ExpectNear(engine::ToVector2(corners[2]), {float(c.width), float(c.height)}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScalerAtScreen, ::testing::ValuesIn(kScalerCases));

class CanvasTest : public uitest::UITest {
 protected:
  // Joins the owners' names, so with one-letter objects a whole draw order is compared as a single
  // string.
  static std::string Names(const std::vector<Ref<Graphic>>& graphics) {
    std::string out;
    for (auto& g : graphics) out += g->Owner().Name();
    return out;
  }
};

TEST_F(CanvasTest, ScaleFactorWithoutScalerOrDisabledScaler) {
  auto object = engine_->CreateObject("Canvas");
  auto canvas = object->AddComponent<Canvas>();
  ExpectNear(canvas->CanvasSize(), {1080, 1920});
  // Doubling the factor halves the canvas: 1080 x 1920 becomes 540 x 960.
  canvas->SetScaleFactor(2);
  ExpectNear(canvas->Rectangle().LocalRect().Size(), {540, 960});
  auto scaler = object->AddComponent<CanvasScaler>();
  scaler->SetConstantScaleFactor(4);
  // An enabled scaler overrides the canvas's own factor without erasing it: the 2 set earlier is
  // back once the scaler is disabled.
  EXPECT_EQ(canvas->ScaleFactor(), 4);
  scaler->SetEnabled(false);
  EXPECT_EQ(canvas->ScaleFactor(), 2);

  // A nested canvas is laid out like any rectangle and answers the root's factor.
  auto nested = Rectangle("nested", object, {30, 40})->Owner().AddComponent<Canvas>();
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(&nested->RootCanvas(), canvas.get());
  EXPECT_EQ(nested->ScaleFactor(), 2);
  ExpectNear(nested->Rectangle().LocalRect().Size(), {30, 40});

  // The screen size is divided by both the factor and the reference resolution, so a zero in
  // either is refused.
  EXPECT_THROW(canvas->SetScaleFactor(0), std::invalid_argument);
  EXPECT_THROW(scaler->SetReferenceResolution({720, 0}), std::invalid_argument);
  EXPECT_THROW(scaler->SetMatchWidthOrHeight(NAN), std::invalid_argument);
}

TEST_F(CanvasTest, RootCanvasesDrawBySortingOrder) {
  auto make = [&](const char* name, int order) {
    auto canvas = engine_->CreateObject(name)->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    return canvas;
  };
  // a and c tie at 5 and must keep the order they were created in; b comes first with -1. The
  // disabled e would otherwise stand between d and a.
  make("a", 5);
  make("b", -1);
  make("c", 5);
  make("d", 0);
  auto hidden = make("e", 1);
  hidden->SetEnabled(false);
  std::string order;
  for (auto& canvas : Canvas::RootCanvasesInDrawOrder(*engine_)) order += canvas->Owner().Name();
  EXPECT_EQ(order, "bdac");
}

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderFollowingSiblingOrder) {
  auto root = engine_->CreateObject("R");
  root->AddComponent<Canvas>();
  auto add = [&](const char* name, const Ref<SceneObject>& parent) {
    auto object = engine_->CreateObject(name, parent);
    object->AddComponent<Image>();
    return object;
  };
  auto a = add("a", root);
  add("b", a);
  auto c = add("c", root);
  add("d", c);
  auto e = add("e", root);
  auto plain = engine_->CreateObject("p", root);  // no graphic; its child still draws
  add("f", plain);

  Canvas& canvas = *root->GetComponent<Canvas>();
  // The walk is depth first with a parent ahead of its children, so b follows a before c is
  // reached.
  EXPECT_EQ(Names(canvas.GraphicsInDrawOrder()), "abcdef");
  // Moving c takes its child d along, so both now precede a and b.
  c->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(Names(canvas.GraphicsInDrawOrder()), "cdabef");
  // Deactivating a removes its child b as well, while disabling the image on e removes just that
  // graphic.
  a->SetActive(false);
  e->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(Names(canvas.GraphicsInDrawOrder()), "cdf");
}

// Layout keeps the rectangles, canvases and scalers it finds on and above an
// object; adding or removing one later shows at once.
TEST_F(CanvasTest, LayoutFollowsRectanglesCanvasesAndScalersAddedOrRemovedLater) {
  auto stretched = [&](const char* name, const Ref<SceneObject>& parent) {
    auto rect = Rectangle(name, parent);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});  // as large as its parent
    return rect;
  };
  auto plain = engine_->CreateObject("plain");
  auto inner = stretched("inner", plain);
  // plain has no rectangle yet, so the stretched child has no size to take over and collapses to
  // zero.
  ExpectNear(inner->LocalRect().Size(), {0, 0});
  auto plain_rect = UIRectangle::Of(*plain);
  plain_rect->SetSizeDelta({50, 40});
  ExpectNear(inner->LocalRect().Size(), {50, 40});
  engine_->Destroy(*plain_rect);
  ExpectNear(inner->LocalRect().Size(), {0, 0});

  // holder starts without a canvas, which lets top act first as a root canvas and later as a
  // nested one.
  auto holder = Rectangle("holder", nullptr, {300, 200});
  auto top = Rectangle("top", ObjectOf(holder), {30, 20});
  auto child = stretched("child", ObjectOf(top));
  ExpectNear(child->LocalRect().Size(), {30, 20});
  auto canvas = ObjectOf(top)->AddComponent<Canvas>();
  // As a root canvas, top takes the screen's size instead of the 30 x 20 it was given, and the
  // child follows.
  ExpectNear(child->LocalRect().Size(), {1080, 1920});
  auto scaler = ObjectOf(top)->AddComponent<CanvasScaler>();
  scaler->SetConstantScaleFactor(2);
  ExpectNear(child->LocalRect().Size(), {540, 960});
  engine_->Destroy(*scaler);
  ExpectNear(child->LocalRect().Size(), {1080, 1920});

  // A canvas above makes this one nested: it keeps its own rectangle then.
  auto outer = ObjectOf(holder)->AddComponent<Canvas>();
  EXPECT_FALSE(canvas->IsRootCanvas());
  EXPECT_EQ(&canvas->RootCanvas(), outer.get());
  // The 30 x 20 was kept while top was a root canvas, so it applies again as soon as top is
  // nested.
  ExpectNear(child->LocalRect().Size(), {30, 20});
  engine_->Destroy(*outer);
  EXPECT_TRUE(canvas->IsRootCanvas());
  ExpectNear(child->LocalRect().Size(), {1080, 1920});
}

}  // namespace
