#pragma once

#include <array>
#include <cstdint>

#include "board/bit_set.h"
#include "board/element.h"

// The search on boards that fit a BitSet<N>. Cell (x, y) is bit x + stride * y with
// stride = width + 1: the clear guard bit at the end of every row stops row runs from
// wrapping into the next row, so runs and neighbours are found with word-wide shifts.
//
// A Sink takes the patterns in output order:
//   static constexpr bool kWantsCells;
//   void Pattern(MatchPatternType type, int32_t element, int32_t cell_count);
//   void Cell(int32_t x, int32_t y);   // cell_count times after Pattern, in scan order
namespace board::detail {

inline constexpr int32_t kNoneCode = static_cast<int32_t>(Element::None);

template <int N>
struct BitBoard {
  using Bits = BitSet<N>;
  int stride;

  // Start cells of runs of three to the right / downwards.
  Bits RowTriples(const Bits& r) const { return r & r.Down(1) & r.Down(2); }
  Bits ColumnTriples(const Bits& r) const { return r & r.Down(stride) & r.Down(2 * stride); }

  // Cells that lie on a run of three in a row or a column.
  Bits OnTriples(const Bits& r) const {
    const Bits h = RowTriples(r);
    const Bits v = ColumnTriples(r);
    return h | h.Up(1) | h.Up(2) | v | v.Up(stride) | v.Up(2 * stride);
  }

  // The cells of `within` connected to `seed` through edge neighbours.
  Bits Fill(Bits reached, const Bits& within) const {
    for (;;) {
      const Bits grown =
          (reached | reached.Up(1) | reached.Down(1) | reached.Up(stride) | reached.Down(stride)) &
          within;
      if (grown == reached) return reached;
      reached = grown;
    }
  }

  Bits Line(int start, int step, int length) const {
    Bits cells = Bits::Zero();
    for (int i = 0; i < length; ++i) cells.Set(start + i * step);
    return cells;
  }

  // First line of `length` by scan order of its first cell; a column wins over a row that
  // starts at the same cell. `h` and `v` are the start cells of row and column runs.
  Bits TakeLine(const Bits& h, const Bits& v, int length) const {
    const int start = (h | v).Lowest();
    return Line(start, v.Test(start) ? stride : 1, length);
  }

  // The cross of the first shared cell in scan order. Its row arm is the first of columns
  // x-2..x, x-1..x+1, x..x+2 that is whole, its column arm likewise over the rows.
  Bits TakeCross(const Bits& centres, const Bits& h3, const Bits& v3) const {
    const int p = centres.Lowest();
    int row_start = p;
    for (int i = 0; i < 3; ++i) {
      const int s = p + i - 2;
      if (s >= 0 && h3.Test(s)) {
        row_start = s;
        break;
      }
    }
    int column_start = p;
    for (int j = 0; j < 3; ++j) {
      const int s = p + (j - 2) * stride;
      if (s >= 0 && v3.Test(s)) {
        column_start = s;
        break;
      }
    }
    return Line(row_start, 1, 3) | Line(column_start, stride, 3);
  }

  // All patterns of one region, in the order found, with leftover cells attached.
  template <typename Sink>
  void SearchRegion(Bits region, int32_t element, Sink& sink) const {
    // A pattern has at least three cells.
    constexpr int kMaxPatterns = N * 64 / 3 + 1;
    std::array<Bits, kMaxPatterns> cells;
    std::array<MatchPatternType, kMaxPatterns> types;
    int count = 0;

    // Taking cells out of the region only breaks runs, never makes new ones: once a kind is
    // used up it stays used up, so the kinds are searched in priority order one after another.
    enum { kFive, kCross, kFour, kThree } kind = kFive;
    for (;;) {
      const Bits h3 = RowTriples(region);
      const Bits v3 = ColumnTriples(region);
      if (!(h3 | v3).Any()) break;
      Bits taken;
      MatchPatternType type;
      for (;;) {
        if (kind == kFive || kind == kFour) {
          const int k = kind == kFive ? 4 : 3;
          Bits h = h3 & region.Down(3);
          Bits v = v3 & region.Down(3 * stride);
          if (k == 4) {
            h = h & region.Down(4);
            v = v & region.Down(4 * stride);
          }
          if ((h | v).Any()) {
            taken = TakeLine(h, v, k + 1);
            type = k == 4 ? MatchPatternType::Line5 : MatchPatternType::Line4;
            break;
          }
          kind = kind == kFive ? kCross : kThree;
          continue;
        }
        if (kind == kCross) {
          const Bits centres =
              (h3 | h3.Up(1) | h3.Up(2)) & (v3 | v3.Up(stride) | v3.Up(2 * stride));
          if (centres.Any()) {
            taken = TakeCross(centres, h3, v3);
            type = MatchPatternType::Cross;
            break;
          }
          kind = kFour;
          continue;
        }
        taken = TakeLine(h3, v3, 3);
        type = MatchPatternType::Line3;
        break;
      }
      region = Without(region, taken);
      cells[count] = taken;
      types[count] = type;
      ++count;
    }

    // A leftover cell goes to the first pattern with which it stands on a run of three.
    // Moving cells from the region to the pattern keeps their union, so one pass is exact.
    for (int i = 0; i < count; ++i) {
      const Bits attached = OnTriples(cells[i] | region) & region;
      cells[i] = cells[i] | attached;
      region = Without(region, attached);
    }

    for (int i = 0; i < count; ++i) {
      sink.Pattern(types[i], element, cells[i].Count());
      if constexpr (Sink::kWantsCells) {
        cells[i].ForEach([&](int bit) { sink.Cell(bit % stride, bit / stride); });
      }
    }
  }

  // The whole board: regions by the scan order of their first cell.
  template <typename Sink>
  void Search(int32_t width, int32_t height, const int32_t* codes, Sink& sink) const {
    constexpr int kCapacity = N * 64;
    std::array<int32_t, kCapacity> code_of;
    std::array<Bits, kCapacity> cells_of;
    int distinct = 0;
    int last = -1;
    for (int32_t y = 0; y < height; ++y) {
      const int32_t* row = codes + static_cast<int64_t>(width) * y;
      for (int32_t x = 0; x < width; ++x) {
        const int32_t code = row[x];
        if (code == kNoneCode) continue;
        if (last < 0 || code_of[last] != code) {
          last = 0;
          while (last < distinct && code_of[last] != code) ++last;
          if (last == distinct) {
            code_of[distinct] = code;
            cells_of[distinct] = Bits::Zero();
            ++distinct;
          }
        }
        cells_of[last].Set(x + stride * y);
      }
    }

    // Only regions with a run of three can hold a pattern; every such run lies in exactly one.
    struct Region {
      int first;
      int32_t code;
      Bits cells;
    };
    std::array<Region, kCapacity / 3 + 1> regions;
    int region_count = 0;
    for (int e = 0; e < distinct; ++e) {
      Bits seeds = OnTriples(cells_of[e]);
      while (seeds.Any()) {
        const Bits region = Fill(Bits::Single(seeds.Lowest()), cells_of[e]);
        seeds = Without(seeds, region);
        // Insertion by first cell keeps the list in scan order.
        const int first = region.Lowest();
        int at = region_count++;
        while (at > 0 && regions[at - 1].first > first) {
          regions[at] = regions[at - 1];
          --at;
        }
        regions[at] = Region{first, code_of[e], region};
      }
    }
    for (int i = 0; i < region_count; ++i) SearchRegion(regions[i].cells, regions[i].code, sink);
  }
};

// True when a board fits BitSet<N> in this layout.
template <int N>
constexpr bool FitsBits(int64_t width, int64_t height) {
  return (width + 1) * height <= N * 64;
}

}  // namespace board::detail
