#pragma once

#include <array>
#include <cstdint>

#include "board/bit_set.h"
#include "board/element.h"

// The search on boards that fit a BitSet<N>. Cell (x, y) is bit x + stride * y with
// stride = width + 1: the clear guard bit at the end of every row stops row runs from
// wrapping into the next row, so runs and neighbours are found with word-wide shifts.
// Ascending bits are the scan order of BoardPosition, and where a column and a row compete
// the column wins, as in BoardVector::Direction2Ways.
//
// A Sink takes the patterns in output order:
//   static constexpr bool kWantsCells;
//   void Pattern(MatchPatternType type, int32_t element, int32_t cell_count);
//   void Cell(int32_t x, int32_t y);   // cell_count times after Pattern, in scan order
namespace board::detail {

inline constexpr int32_t kNoneCode = static_cast<int32_t>(Element::None);

// kNarrow: every shift used (up to 4 * stride) is shorter than a word.
template <int N, bool kNarrow>
struct BitBoard {
  using Bits = BitSet<N>;
  int stride;

  static Bits Down(const Bits& b, int k) { return kNarrow ? b.DownNarrow(k) : b.Down(k); }
  static Bits Up(const Bits& b, int k) { return kNarrow ? b.UpNarrow(k) : b.Up(k); }

  // Start cells of runs of three to the right / downwards.
  Bits RowTriples(const Bits& r) const { return r & Down(r, 1) & Down(r, 2); }
  Bits ColumnTriples(const Bits& r) const { return r & Down(r, stride) & Down(r, 2 * stride); }

  // Cells that lie on a run of three in a row or a column.
  Bits OnTriples(const Bits& r) const {
    const Bits h = RowTriples(r);
    const Bits v = ColumnTriples(r);
    return h | Up(h, 1) | Up(h, 2) | v | Up(v, stride) | Up(v, 2 * stride);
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
          Bits h = h3 & Down(region, 3);
          Bits v = v3 & Down(region, 3 * stride);
          if (k == 4) {
            h = h & Down(region, 4);
            v = v & Down(region, 4 * stride);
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
              (h3 | Up(h3, 1) | Up(h3, 2)) & (v3 | Up(v3, stride) | Up(v3, 2 * stride));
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

  // Links between equal neighbours: bit i of `right` when cell i and the cell to its right
  // hold the same code other than None, bit i of `below` likewise for the cell below.
  struct Links {
    Bits right;
    Bits below;
  };

  Links LinkCells(int32_t width, int32_t height, const int32_t* codes) const {
    Links links{Bits::Zero(), Bits::Zero()};
    for (int32_t y = 0; y < height; ++y) {
      const int32_t* row = codes + static_cast<int64_t>(width) * y;
      const int32_t* next = row + width;
      const bool has_next = y + 1 < height;
      const int base = stride * y;
      if (width <= 64) {
        // One row at a time in a register, each new bit entering at the top so that every
        // shift is by a constant; no branch depends on the codes.
        uint64_t right = 0;
        uint64_t below = 0;
        for (int32_t x = 0; x < width; ++x) {
          const uint64_t live = row[x] != kNoneCode;
          const uint64_t same_right = x + 1 < width && row[x] == row[x + 1];
          right = (right >> 1) | ((live & same_right) << 63);
        }
        if (has_next) {
          for (int32_t x = 0; x < width; ++x) {
            const uint64_t same_below = (row[x] == next[x]) & (row[x] != kNoneCode);
            below = (below >> 1) | (same_below << 63);
          }
        }
        links.right.OrAt(base, right >> (64 - width));
        links.below.OrAt(base, below >> (64 - width));
      } else {
        for (int32_t x = 0; x < width; ++x) {
          if (row[x] == kNoneCode) continue;
          if (x + 1 < width && row[x] == row[x + 1]) links.right.Set(base + x);
          if (has_next && row[x] == next[x]) links.below.Set(base + x);
        }
      }
    }
    return links;
  }

  // The region of `reached`: every cell joined to it through links.
  Bits Fill(Bits reached, const Links& links) const {
    for (;;) {
      const Bits grown = reached | Up(reached & links.right, 1) | (Down(reached, 1) & links.right) |
                         Up(reached & links.below, stride) | (Down(reached, stride) & links.below);
      if (grown == reached) return reached;
      reached = grown;
    }
  }

  // The whole board: regions by the scan order of their first cell.
  template <typename Sink>
  void Search(int32_t width, int32_t height, const int32_t* codes, Sink& sink) const {
    const Links links = LinkCells(width, height, codes);

    // Only regions with a run of three can hold a pattern; every such run lies in exactly one.
    const Bits row_triples = links.right & Down(links.right, 1);
    const Bits column_triples = links.below & Down(links.below, stride);
    Bits seeds = row_triples | Up(row_triples, 1) | Up(row_triples, 2) | column_triples |
                 Up(column_triples, stride) | Up(column_triples, 2 * stride);

    struct Region {
      int first;
      Bits cells;
    };
    std::array<Region, N * 64 / 3 + 1> regions;
    int region_count = 0;
    while (seeds.Any()) {
      const Bits region = Fill(Bits::Single(seeds.Lowest()), links);
      seeds = Without(seeds, region);
      // Insertion by first cell keeps the list in scan order.
      const int first = region.Lowest();
      int at = region_count++;
      while (at > 0 && regions[at - 1].first > first) {
        regions[at] = regions[at - 1];
        --at;
      }
      regions[at] = Region{first, region};
    }
    for (int i = 0; i < region_count; ++i) {
      const int first = regions[i].first;
      const int32_t code = codes[static_cast<int64_t>(width) * (first / stride) + first % stride];
      SearchRegion(regions[i].cells, code, sink);
    }
  }
};

// True when a board fits BitSet<N> in this layout.
template <int N>
constexpr bool FitsBits(int64_t width, int64_t height) {
  return (width + 1) * height <= N * 64;
}

// True when the shifts of a board this wide stay within one word.
constexpr bool NarrowBoard(int64_t width) {
  return 4 * (width + 1) < 64;
}

}  // namespace board::detail
