#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/board_vector.h"
#include "board/element.h"

// The search for boards of any size, one cell at a time. Each region is labelled once with an
// explicit stack (no recursion, so a region as large as the board cannot exhaust the call
// stack), and its patterns are found with one scan per kind: taking cells out of a region only
// breaks runs, so a cell that starts no pattern of a kind never starts one later. Attaching
// looks only near the pattern: a leftover cell can only line up through one of its cells.
// Cells are flat indices x + width * y, so ascending order is the scan order; steps come from
// the direction tables of BoardVector, in their order. Sinks are those of bit_board_search.h.
namespace board::detail {

class GeneralSearch {
 public:
  GeneralSearch(int32_t width, int32_t height, const int32_t* codes)
      : width_(width),
        height_(height),
        codes_(codes),
        cells_(static_cast<int64_t>(width) * height),
        visited_(static_cast<size_t>(cells_), 0),
        state_(static_cast<size_t>(cells_), kOutside) {}

  template <typename Sink>
  void Search(Sink& sink) {
    constexpr int32_t kNone = static_cast<int32_t>(Element::None);
    for (int64_t start = 0; start < cells_; ++start) {
      if (visited_[start] || codes_[start] == kNone) continue;
      LabelRegion(start);
      if (region_.size() >= 3) {
        std::sort(region_.begin(), region_.end());
        SearchRegion(codes_[start], sink);
      }
      for (int64_t cell : region_) state_[cell] = kOutside;
    }
  }

 private:
  enum State : unsigned char { kOutside, kInRegion, kInPattern };
  struct Pattern {
    MatchPatternType type;
    std::vector<int64_t> cells;
  };

  bool OnBoard(int64_t x, int64_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  bool InRegion(int64_t x, int64_t y) const {
    return OnBoard(x, y) && state_[x + width_ * y] == kInRegion;
  }
  // The region together with the pattern being served.
  bool InUnion(int64_t x, int64_t y) const {
    return OnBoard(x, y) && state_[x + width_ * y] != kOutside;
  }

  void LabelRegion(int64_t start) {
    const int32_t code = codes_[start];
    region_.clear();
    stack_.assign(1, start);
    visited_[start] = 1;
    while (!stack_.empty()) {
      const int64_t cell = stack_.back();
      stack_.pop_back();
      region_.push_back(cell);
      state_[cell] = kInRegion;
      const int64_t x = cell % width_;
      const int64_t y = cell / width_;
      for (const BoardVector& step : BoardVector::Direction4Ways()) {
        const int64_t dx = step.X();
        const int64_t dy = step.Y();
        if (!OnBoard(x + dx, y + dy)) continue;
        const int64_t next = cell + dx + width_ * dy;
        if (visited_[next] || codes_[next] != code) continue;
        visited_[next] = 1;
        stack_.push_back(next);
      }
    }
  }

  // A line of `length` from (x, y), downwards first, then to the right.
  bool FindLine(int64_t x, int64_t y, int length, std::vector<int64_t>& cells) const {
    for (const BoardVector& step : BoardVector::Direction2Ways()) {
      const int64_t dx = step.X();
      const int64_t dy = step.Y();
      int k = 1;
      while (k < length && InRegion(x + k * dx, y + k * dy)) ++k;
      if (k == length) {
        for (int i = 0; i < length; ++i) cells.push_back(x + i * dx + width_ * (y + i * dy));
        return true;
      }
    }
    return false;
  }

  bool FindCross(int64_t x, int64_t y, std::vector<int64_t>& cells) const {
    int row = 0;
    while (row < 3 &&
           !(InRegion(x + row, y) && InRegion(x + row - 1, y) && InRegion(x + row - 2, y))) {
      ++row;
    }
    if (row == 3) return false;
    int column = 0;
    while (column < 3 && !(InRegion(x, y + column) && InRegion(x, y + column - 1) &&
                           InRegion(x, y + column - 2))) {
      ++column;
    }
    if (column == 3) return false;
    for (int i = 0; i < 3; ++i) cells.push_back(x + row - i + width_ * y);
    for (int j = 0; j < 3; ++j) {
      if (column - j != 0) cells.push_back(x + width_ * (y + column - j));
    }
    return true;
  }

  bool OnTripleInUnion(int64_t x, int64_t y) const {
    for (const BoardVector& step : BoardVector::Direction2Ways()) {
      const int64_t dx = step.X();
      const int64_t dy = step.Y();
      for (int from = -2; from <= 0; ++from) {
        if (InUnion(x + from * dx, y + from * dy) &&
            InUnion(x + (from + 1) * dx, y + (from + 1) * dy) &&
            InUnion(x + (from + 2) * dx, y + (from + 2) * dy)) {
          return true;
        }
      }
    }
    return false;
  }

  template <typename Sink>
  void SearchRegion(int32_t code, Sink& sink) {
    patterns_.clear();
    static constexpr MatchPatternType kKinds[] = {MatchPatternType::Line5, MatchPatternType::Cross,
                                                  MatchPatternType::Line4, MatchPatternType::Line3};
    for (MatchPatternType kind : kKinds) {
      for (int64_t cell : region_) {
        if (state_[cell] != kInRegion) continue;
        const int64_t x = cell % width_;
        const int64_t y = cell / width_;
        Pattern found{kind, {}};
        const bool hit = kind == MatchPatternType::Cross
                             ? FindCross(x, y, found.cells)
                             : FindLine(x, y, static_cast<int>(kind), found.cells);
        if (!hit) continue;
        for (int64_t c : found.cells) state_[c] = kOutside;
        patterns_.push_back(std::move(found));
      }
    }

    for (Pattern& pattern : patterns_) {
      for (int64_t c : pattern.cells) state_[c] = kInPattern;
      const size_t original = pattern.cells.size();
      for (size_t i = 0; i < original; ++i) {
        const int64_t px = pattern.cells[i] % width_;
        const int64_t py = pattern.cells[i] / width_;
        for (const BoardVector& step : BoardVector::Direction4Ways()) {
          const int64_t dx = step.X();
          const int64_t dy = step.Y();
          for (int k = 1; k <= 2; ++k) {
            const int64_t x = px + k * dx;
            const int64_t y = py + k * dy;
            if (!InRegion(x, y) || !OnTripleInUnion(x, y)) continue;
            // Into the pattern: the union that the next tests read stays the same.
            state_[x + width_ * y] = kInPattern;
            pattern.cells.push_back(x + width_ * y);
          }
        }
      }
      for (int64_t c : pattern.cells) state_[c] = kOutside;
      std::sort(pattern.cells.begin(), pattern.cells.end());
    }

    for (const Pattern& pattern : patterns_) {
      sink.Pattern(pattern.type, code, static_cast<int32_t>(pattern.cells.size()));
      if constexpr (Sink::kWantsCells) {
        for (int64_t c : pattern.cells) {
          sink.Cell(static_cast<int32_t>(c % width_), static_cast<int32_t>(c / width_));
        }
      }
    }
  }

  int64_t width_;
  int64_t height_;
  const int32_t* codes_;
  int64_t cells_;
  std::vector<unsigned char> visited_;
  std::vector<State> state_;
  std::vector<int64_t> region_;
  std::vector<int64_t> stack_;
  std::vector<Pattern> patterns_;
};

}  // namespace board::detail
