/*
 * Draws gem pictures with cairo and stores them as PNG files. A style gives an outline as angles
 * and relative radii plus a base colour; DrawGemPng turns it into pixel positions and paints from
 * back to front: shadow, facets, table, rim, highlight. Later layers cover the edges of earlier
 * ones, so their order matters. WriteGemSprites runs this for the built-in styles.
 */
#include "tools/gem_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "engine/io/atomic_file.h"

namespace tools {
namespace {

// In pixels, with y growing downwards as in cairo.
struct Point {
  double x, y;
};

struct Rgb {
  double r, g, b;
};

// t = 0 gives a and t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};

// A regular outline of `count` vertices, the first at `start` degrees.
GemStyle Regular(std::string name, int count, double start, Rgb color) {
  GemStyle style{std::move(name), {}, {}, color.r, color.g, color.b};
  for (int i = 0; i < count; ++i) {
    style.outline.push_back(start + 360.0 * i / count);
    style.radii.push_back(1.0);
  }
  return style;
}

// A square with its corners cut off: the step cut of a rectangular stone.
GemStyle SquareCut(std::string name, Rgb color) {
  GemStyle style{std::move(name), {}, {}, color.r, color.g, color.b};
  for (int corner = 0; corner < 4; ++corner) {
    for (double offset : {-22.0, 22.0}) {
      // Corner 0 gives 23 and 67 degrees, corner 1 gives 113 and 157: each cut spans 44 degrees
      // and each side between cuts 46.
      style.outline.push_back(45 + 90 * corner + offset);
      style.radii.push_back(0.92);
    }
  }
  return style;
}

// A triangle standing on its base, lowered so that it sits in the middle.
GemStyle Triangle(std::string name, Rgb color) {
  // With the larger radius the tip lies 1.15 reach above the centre and the base 0.575 below it;
  // lowering by 0.25 makes that 0.9 and 0.825.
  return {std::move(name), {0, 120, 240}, {1.15, 1.15, 1.15}, color.r, color.g, color.b, 0.25};
}

// A five-pointed star.
GemStyle Star(std::string name, Rgb color) {
  GemStyle style{std::move(name), {}, {}, color.r, color.g, color.b};
  for (int i = 0; i < 10; ++i) {
    style.outline.push_back(36.0 * i);
    // Even vertices are the tips, the first pointing straight up; odd ones are the notches between
    // them.
    style.radii.push_back(i % 2 == 0 ? 1.0 : 0.5);
  }
  return style;
}

// A tall rhombus, the kite of a marquise cut.
GemStyle Rhombus(std::string name, Rgb color) {
  return {std::move(name), {0, 90, 180, 270}, {1.0, 0.7, 1.0, 0.7}, color.r, color.g, color.b};
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void SetColor(cairo_t* cr, Rgb c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void Polygon(cairo_t* cr, const std::vector<Point>& points) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
}

// Cairo may deliver the PNG in several pieces; closure is the string that collects them.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// names become file names in WriteGemSprites.
const std::vector<GemStyle>& DemoGemStyles() {
  static const std::vector<GemStyle> styles = {
      SquareCut("gem_red", {0.86, 0.16, 0.20}),
      Regular("gem_orange", 6, 0, {0.97, 0.47, 0.10}),
      Triangle("gem_yellow", {0.99, 0.86, 0.20}),
      Rhombus("gem_green", {0.18, 0.74, 0.34}),
      Regular("gem_blue", 16, 0, {0.20, 0.46, 0.95}),
      Star("gem_purple", {0.62, 0.28, 0.88}),
  };
  return styles;
}

std::string DrawGemPng(const GemStyle& style, int side) {
  if (side < kMinGemSide || side > kMaxGemSide)
    throw std::invalid_argument("a gem sprite's side must be " + std::to_string(kMinGemSide) +
                                " to " + std::to_string(kMaxGemSide) + " pixels, got " +
                                std::to_string(side));
  // Polygon reads the first point unconditionally, and the radii are indexed in step with the
  // outline.
  if (style.outline.size() < 3 || style.radii.size() != style.outline.size())
    throw std::invalid_argument("gem " + style.name +
                                " needs 3 or more vertices with a radius each");
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side),
                  &cairo_surface_destroy);
  Context context(cairo_create(surface.get()), &cairo_destroy);
  cairo_t* cr = context.get();

  // The outline fits the picture with a margin for the rim and the shadow.
  const double centre = side / 2.0, reach = side * 0.42;
  // Stays in effect for the whole drawing; the save and restore pairs below return to it.
  cairo_translate(cr, 0, style.lowered * reach);
  const Rgb base{style.red, style.green, style.blue};
  std::vector<Point> outer, inner;
  for (size_t i = 0; i < style.outline.size(); ++i) {
    const double angle = style.outline[i] * std::numbers::pi / 180;
    const double r = reach * style.radii[i];
    // Angles run clockwise from the top: 0 is straight up, 90 is to the right.
    outer.push_back({centre + r * std::sin(angle), centre - r * std::cos(angle)});
    // The table is the outline at 52% size, raised by 3% of the side, so lower facets come out
    // taller. At side 100 with radius 1, the top vertex goes from y = 8 to 25.16 and the bottom
    // one from 92 to 68.84.
    inner.push_back(
        {centre + 0.52 * r * std::sin(angle), centre - 0.52 * r * std::cos(angle) - 0.03 * side});
  }

  // A soft shadow under the stone.
  cairo_save(cr);
  cairo_translate(cr, side * 0.02, side * 0.05);
  Polygon(cr, outer);
  SetColor(cr, kBlack, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);

  // The crown's facets, each between an outer edge and the table's edge,
  // lit by how much the edge faces the light (from the top left).
  const Point light{-std::sqrt(0.5), -std::sqrt(0.5)};
  for (size_t i = 0; i < outer.size(); ++i) {
    // The last vertex joins the first, which closes the ring of facets.
    const size_t j = (i + 1) % outer.size();
    // Taken relative to the centre, the edge's midpoint serves as the direction the facet faces.
    const Point mid{(outer[i].x + outer[j].x) / 2 - centre, (outer[i].y + outer[j].y) / 2 - centre};
    const double length = std::hypot(mid.x, mid.y);
    // A midpoint exactly on the centre has no direction; it counts as neutral instead of dividing
    // by zero.
    const double facing = length > 0 ? (mid.x * light.x + mid.y * light.y) / length : 0;
    const double t = 0.5 + 0.5 * facing;  // 0: away from the light, 1: towards it
    Polygon(cr, {outer[i], outer[j], inner[j], inner[i]});
    // Neutral facets keep the base colour, and the extremes mix in 45% white or black. An edge
    // facing straight up has t of about 0.85 and gets about 32% white.
    SetColor(cr, t > 0.5 ? Mix(base, kWhite, (t - 0.5) * 0.9) : Mix(base, kBlack, (0.5 - t) * 0.9));
    // Keeps the path, which the stroke below outlines.
    cairo_fill_preserve(cr);
    SetColor(cr, Mix(base, kBlack, 0.35), 0.5);
    cairo_set_line_width(cr, side / 160.0);
    cairo_stroke(cr);
  }

  // The table: lighter, brightening towards the top left.
  Polygon(cr, inner);
  cairo_pattern_t* table = cairo_pattern_create_linear(centre - reach * 0.4, centre - reach * 0.4,
                                                       centre + reach * 0.4, centre + reach * 0.4);
  const Rgb top = Mix(base, kWhite, 0.45), bottom = Mix(base, kBlack, 0.05);
  cairo_pattern_add_color_stop_rgb(table, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(table, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, table);
  cairo_fill(cr);
  // The context holds its own reference to the pattern; this drops only ours.
  cairo_pattern_destroy(table);

  // The rim, then a highlight on the upper left of the table.
  Polygon(cr, outer);
  SetColor(cr, Mix(base, kBlack, 0.55));
  cairo_set_line_width(cr, side / 48.0);
  // Round joins keep sharp corners, such as the star's tips, from growing long mitred points.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  cairo_save(cr);
  cairo_translate(cr, centre - reach * 0.2, centre - reach * 0.3);
  cairo_rotate(cr, -std::numbers::pi / 4);
  cairo_scale(cr, reach * 0.2, reach * 0.09);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  // The path keeps the shape it had when drawn, so the unit circle stays a tilted ellipse after
  // the scale is undone.
  cairo_restore(cr);
  SetColor(cr, kWhite, 0.75);
  cairo_fill(cr);

  cairo_surface_flush(surface.get());
  std::string png;
  // A surface that could not be created carries an error status, which this call returns, so that
  // failure also ends here.
  if (cairo_surface_write_to_png_stream(surface.get(), &AppendToString, &png) !=
      CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode gem " + style.name + " as PNG");
  return png;
}

std::vector<std::filesystem::path> WriteGemSprites(const std::filesystem::path& folder, int side) {
  std::vector<std::filesystem::path> written;
  for (const GemStyle& style : DemoGemStyles()) {
    const std::filesystem::path file = folder / (style.name + ".png");
    // The picture is complete before its file is touched, so a side out of range throws before
    // anything is written. A later failure leaves the earlier sprites in place.
    engine::WriteFileAtomically(file, DrawGemPng(style, side));
    written.push_back(file);
  }
  return written;
}

}  // namespace tools
