/*
 * Finds lines and crosses by plain search over sets of positions, as a reference for the tests. A
 * call stores the board size, reads the list into a Matrix, floods connected regions of equal code
 * in scan order, takes patterns out of a region until none is left, and then hands the leftover
 * cells to those patterns. The result is returned as records or summed into a value. The size must
 * be stored before the grids, sets and scans are made, because they read it.
 */
#include "tests/board/pattern_oracle.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "board/board_definition.h"
#include "board/board_vector.h"

namespace board_oracle {

using board::BoardDefinition;
using board::BoardVector;
using board::CSMatchPatternInfo;
using board::MatchPatternType;

std::vector<CSMatchPatternInfo> FindAllPatternsOnBoardCS(int32_t horizontalTiles,
                                                         int32_t verticalTiles,
                                                         const std::vector<int32_t>* elements) {
  // Stored before anything can fail, so the new size remains even when the call throws.
  BoardDefinition::SetHorizontalTiles(horizontalTiles);
  BoardDefinition::SetVerticalTiles(verticalTiles);
  Matrix<Element> elementMap = GetElementMap(elements);
  std::vector<MatchPatternInfo> patterns = FindAllPatternsOnBoard(elementMap);
  std::vector<CSMatchPatternInfo> result;
  for (const MatchPatternInfo& pattern : patterns) {
    CSMatchPatternInfo info;
    info.Type = static_cast<int32_t>(pattern.Type);
    // value() throws on an empty optional. The search builds patterns without a code, and
    // FindAllPatternsOnBoard fills it in.
    info.Element = static_cast<int32_t>(pattern.Element.value());
    // New lists for each record, so records share no storage. Entry i of both lists together names
    // one cell.
    info.XList = std::make_shared<board::IntList>();
    info.YList = std::make_shared<board::IntList>();
    for (BoardPosition position : pattern.PositionSet.GetIterator()) {
      info.XList->push_back(position.X());
      info.YList->push_back(position.Y());
    }
    result.push_back(info);
  }
  return result;
}

Matrix<Element> GetElementMap(const std::vector<int32_t>* elements) {
  // Creating the grid fails on a negative dimension, which is why that error comes before a
  // missing list.
  Matrix<Element> elementMap;
  for (BoardPosition p = BoardPosition::Begin(); p.Valid(); ++p) {
    // Checked inside the loop, so a board without cells accepts a missing list.
    if (elements == nullptr) throw std::invalid_argument("elements is null");
    // Row by row: on a 3-wide board (2, 1) is entry 2 + 3 * 1 = 5. The arithmetic wraps, so on a
    // huge board the index may turn negative, and the next check rejects that too.
    const int32_t index =
        board::WrappingAdd(p.X(), board::WrappingMul(BoardDefinition::HorizontalTiles(), p.Y()));
    if (index < 0 || static_cast<size_t>(index) >= elements->size()) {
      throw std::out_of_range("index out of range");
    }
    elementMap.Set(p, static_cast<Element>((*elements)[static_cast<size_t>(index)]));
  }
  return elementMap;
}

std::vector<MatchPatternInfo> FindAllPatternsOnBoard(const Matrix<Element>& elementMap) {
  std::vector<MatchPatternInfo> result;
  // Shared by all fills, so a cell belongs to one region and a region is found from its first cell
  // in scan order.
  Matrix<bool> visitedFlags;
  for (BoardPosition p = BoardPosition::Begin(); p.Valid(); ++p) {
    if (visitedFlags.Get(p) || elementMap.Get(p) == Element::None) continue;
    BoardPositionSet region;
    FindElementRegion(elementMap, p, visitedFlags, region);
    // Even the shortest line needs three cells.
    if (region.Size() < 3) continue;
    for (MatchPatternInfo& pattern : FindAllMatchPatternsInRegion(region)) {
      // A region holds a single code, so the code of its first cell fits every pattern in it.
      pattern.Element = elementMap.Get(p);
      result.push_back(std::move(pattern));
    }
  }
  return result;
}

void FindElementRegion(const Matrix<Element>& elementMap, BoardPosition position,
                       Matrix<bool>& visitedFlags, BoardPositionSet& elementRegion) {
  // Marked before the recursion, otherwise neighbours would call each other without end. The depth
  // can reach the number of cells in the region.
  visitedFlags.Set(position, true);
  if (elementMap.Get(position) == Element::None) return;
  elementRegion.Insert(position);
  for (BoardVector d : BoardVector::Direction4Ways()) {
    BoardPosition n = position + d;
    // Valid() has to be asked first. An off-board read gives 0, which is also a usable code, so a
    // region of code 0 would otherwise run over the edge and Set would throw.
    if (n.Valid() && !visitedFlags.Get(n) && elementMap.Get(n) == elementMap.Get(position)) {
      FindElementRegion(elementMap, n, visitedFlags, elementRegion);
    }
  }
}

// Attaching waits until no pattern is left to find. Done earlier, it could use up cells that form
// a line of their own, such as the last three in a row of 8. Patterns found first also choose
// first among the leftovers.
std::vector<MatchPatternInfo> FindAllMatchPatternsInRegion(BoardPositionSet& region) {
  std::vector<MatchPatternInfo> patterns;
  for (;;) {
    std::optional<MatchPatternInfo> pattern = FindOnePattern(region);
    if (!pattern) break;
    // Taking the cells out keeps the patterns disjoint and ends the loop, since the region shrinks
    // with each pass.
    for (BoardPosition position : pattern->PositionSet.GetIterator()) region.Remove(position);
    patterns.push_back(std::move(*pattern));
  }
  for (MatchPatternInfo& pattern : patterns) TryAttachPositions(pattern.PositionSet, region);
  return patterns;
}

// Each kind is sought in the whole region before the next one, so a line of five at the bottom
// beats a cross at the top.
std::optional<MatchPatternInfo> FindOnePattern(const BoardPositionSet& elementRegion) {
  if (auto found = CheckLinePattern(elementRegion, 5)) return found;
  if (auto found = CheckCrossPattern(elementRegion)) return found;
  if (auto found = CheckLinePattern(elementRegion, 4)) return found;
  return CheckLinePattern(elementRegion, 3);
}

std::optional<MatchPatternInfo> CheckLinePattern(const BoardPositionSet& elementRegion,
                                                 int32_t length) {
  for (BoardPosition p : elementRegion.GetIterator()) {
    if (auto found = CheckLinePatternOnOnePoint(elementRegion, length, p)) return found;
  }
  return std::nullopt;
}

std::optional<MatchPatternInfo> CheckLinePatternOnOnePoint(const BoardPositionSet& elementRegion,
                                                           int32_t length, BoardPosition position) {
  // Looks down before right and forward only, because the scan reaches the start of a line first.
  // A longer run yields just its first cells up to the length.
  for (BoardVector d : BoardVector::Direction2Ways()) {
    BoardPositionSet set;
    set.Insert(position);
    BoardPosition q = position + d;
    while (q.Valid() && elementRegion.Contains(q)) {
      set.Insert(q);
      if (set.Size() == length) {
        MatchPatternType type = length == 5   ? MatchPatternType::Line5
                                : length == 4 ? MatchPatternType::Line4
                                              : MatchPatternType::Line3;
        return MatchPatternInfo{type, std::nullopt, set};
      }
      q = q + d;
    }
  }
  return std::nullopt;
}

std::optional<MatchPatternInfo> CheckCrossPattern(const BoardPositionSet& elementRegion) {
  for (BoardPosition p : elementRegion.GetIterator()) {
    if (auto found = CheckCrossPatternOnOnePoint(elementRegion, p)) return found;
  }
  return std::nullopt;
}

// The position is where the two arms meet. An arm is a run of three containing it, tried with the
// position as last cell, then as middle, then as first. For a T, (1, 0) is the middle of its row
// and the top of its column. Contains is false outside the board, so the edges need no check.
std::optional<MatchPatternInfo> CheckCrossPatternOnOnePoint(const BoardPositionSet& elementRegion,
                                                            BoardPosition position) {
  const int32_t x = position.X();
  const int32_t y = position.Y();
  std::optional<std::array<BoardPosition, 3>> rowArm;
  for (int32_t i = 0; i < 3 && !rowArm; ++i) {
    BoardPosition a(x + i, y), b(x + i - 1, y), c(x + i - 2, y);
    if (elementRegion.Contains(a) && elementRegion.Contains(b) && elementRegion.Contains(c)) {
      rowArm = std::array<BoardPosition, 3>{a, b, c};
    }
  }
  if (!rowArm) return std::nullopt;
  std::optional<std::array<BoardPosition, 3>> columnArm;
  for (int32_t j = 0; j < 3 && !columnArm; ++j) {
    BoardPosition a(x, y + j), b(x, y + j - 1), c(x, y + j - 2);
    if (elementRegion.Contains(a) && elementRegion.Contains(b) && elementRegion.Contains(c)) {
      columnArm = std::array<BoardPosition, 3>{a, b, c};
    }
  }
  if (!columnArm) return std::nullopt;
  // The arms share the position, and the set keeps it once, which leaves 3 + 3 - 1 = 5 cells.
  BoardPositionSet set;
  for (BoardPosition cell : *rowArm) set.Insert(cell);
  for (BoardPosition cell : *columnArm) set.Insert(cell);
  return MatchPatternInfo{MatchPatternType::Cross, std::nullopt, set};
}

// Moves a leftover cell into the pattern if it completes a run of three with cells of the pattern
// or the region. No run of three is left in the region by now, so at least one of the two
// neighbours belongs to the pattern. Moving a cell leaves the union of both sets unchanged, so the
// order within a pass does not affect the outcome.
void TryAttachPositions(BoardPositionSet& positionSet, BoardPositionSet& region) {
  auto inEither = [&](BoardPosition p) { return positionSet.Contains(p) || region.Contains(p); };
  for (BoardPosition p : region.GetIterator()) {
    bool accepted = false;
    // First the cell as an end of the run: in a row of 6, cell 5 has 4 and 3 to its left.
    for (BoardVector d : BoardVector::Direction4Ways()) {
      BoardPosition step1 = p + d;
      BoardPosition step2 = step1 + d;
      if (inEither(step1) && inEither(step2)) {
        accepted = true;
        break;
      }
    }
    if (!accepted) {
      // Then the cell as the middle, where two opposite directions are enough.
      for (BoardVector d : BoardVector::Direction2Ways()) {
        BoardPosition step1 = p + d;
        BoardPosition step2 = p - d;
        if (inEither(step1) && inEither(step2)) {
          accepted = true;
          break;
        }
      }
    }
    if (accepted) {
      positionSet.Insert(p);
      // Removing the current cell does not disturb the walk, and it keeps later patterns from
      // claiming the same cell.
      region.Remove(p);
    }
  }
}

int32_t EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                             const std::vector<int32_t>* elements) {
  BoardDefinition::SetHorizontalTiles(horizontalTiles);
  BoardDefinition::SetVerticalTiles(verticalTiles);
  Matrix<Element> elementMap = GetElementMap(elements);
  // Unsigned, so a very large sum wraps instead of overflowing a signed integer.
  uint32_t value = 0;
  for (const MatchPatternInfo& pattern : FindAllPatternsOnBoard(elementMap)) {
    // A pattern of n cells scores 2^(n - 2) - 1, so 3 cells give 1 and 5 give 7.
    const double power = std::pow(2.0, pattern.PositionSet.Size() - 2);
    // Truncation towards zero; out of range it saturates, which keeps the conversion defined.
    const int32_t truncated =
        power >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(power);
    value += static_cast<uint32_t>(truncated - 1);
  }
  return static_cast<int32_t>(value);
}

}  // namespace board_oracle
