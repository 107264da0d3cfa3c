/*
 * Pins down the board geometry that the pattern search rests on: vector and position arithmetic,
 * scan order, the Matrix grid and the position set. The board size is static state in
 * BoardDefinition, and positions, grids and sets depend on it, so a test sets the size before it
 * uses them. Several tests then change the size on purpose, to show what follows the current size
 * and what keeps the size it was made with.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "board/board_definition.h"
#include "board/board_position.h"
#include "board/board_position_set.h"
#include "board/board_vector.h"
#include "board/element.h"
#include "board/matrix.h"

namespace {

using board::BoardDefinition;
using board::BoardPosition;
using board::BoardPositionSet;
using board::BoardVector;
using board::Element;
using board::Matrix;

// The size persists across tests, so a test that relies on it has to call this first.
void SetBoardSize(int32_t width, int32_t height) {
  BoardDefinition::SetHorizontalTiles(width);
  BoardDefinition::SetVerticalTiles(height);
}

// Collects one full pass as a list, so that order, gaps and repeats all show up in a single
// comparison.
std::vector<BoardPosition> Walk(const BoardPositionSet& set) {
  std::vector<BoardPosition> out;
  for (BoardPosition p : set.GetIterator()) out.push_back(p);
  return out;
}

// The order is part of the contract. The oracle's line search takes the first direction that fits,
// so swapping (0, 1) and (1, 0) would change which line wins from a shared starting cell.
TEST(BoardVectorTest, DirectionTablesKeepTheirOrder) {
  EXPECT_EQ(BoardVector::Direction2Ways()[0], BoardVector(0, 1));
  EXPECT_EQ(BoardVector::Direction2Ways()[1], BoardVector(1, 0));
  const std::vector<BoardVector> four(BoardVector::Direction4Ways().begin(),
                                      BoardVector::Direction4Ways().end());
  EXPECT_EQ(four, (std::vector<BoardVector>{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}));
}

TEST(BoardVectorTest, ScalingWrapsInThirtyTwoBits) {
  EXPECT_EQ(BoardVector(3, -2) * 4, BoardVector(12, -8));
  // 2147483647 * 2 is 4294967294, which is -2 modulo 2^32.
  EXPECT_EQ(BoardVector(INT32_MAX, 1) * 2, BoardVector(-2, 2));
  // The negated minimum, 2147483648, does not fit and wraps back to the minimum.
  EXPECT_EQ(BoardVector(INT32_MIN, 0) * -1, BoardVector(INT32_MIN, 0));
}

// An increment adds one to X and moves to the next row only when X then equals the width. On a
// 3-wide board (2, 0) reaches 3 and becomes (0, 1), while (3, 0) reaches 4 and stays in its row.
TEST(BoardPositionTest, IncrementFollowsScanOrderByEqualityOnly) {
  struct Case {
    BoardPosition from;
    BoardPosition to;
    bool to_valid;
  };
  SetBoardSize(3, 2);
  const Case cases[] = {
      {{0, 0}, {1, 0}, true},
      {{2, 0}, {0, 1}, true},
      {{2, 1}, {0, 2}, false},  // past the last cell
      {{3, 0}, {4, 0}, false},  // already beyond the last column: keeps counting
      {{-1, 5}, {0, 5}, false},
      {{1, -1}, {2, -1}, false},
      {{INT32_MAX, 0}, {INT32_MIN, 0}, false},  // wraps
  };
  for (const Case& c : cases) {
    BoardPosition p = c.from;
    EXPECT_EQ(++p, c.to) << "from " << c.from;
    EXPECT_EQ(p.Valid(), c.to_valid) << "from " << c.from;
    // The postfix form must return the old position and still move on.
    BoardPosition q = c.from;
    EXPECT_EQ(q++, c.from);
    EXPECT_EQ(q, c.to);
  }
}

TEST(BoardPositionTest, ArithmeticNeverClampsAndValidFollowsTheCurrentSize) {
  SetBoardSize(3, 2);
  EXPECT_EQ(BoardPosition(1, 1) + BoardVector(-1, 0), BoardPosition(0, 1));
  // Stepping over the edge yields an ordinary position outside the board. Search code can
  // therefore step first and ask Valid() afterwards.
  const BoardPosition above = BoardPosition(0, 0) - BoardVector(0, 1);
  EXPECT_EQ(above, BoardPosition(0, -1));
  EXPECT_FALSE(above.Valid());
  EXPECT_EQ(BoardPosition(INT32_MAX, 0) + BoardVector(1, 0), BoardPosition(INT32_MIN, 0));
  EXPECT_NE(BoardPosition(1, 2), BoardPosition(2, 1));

  const BoardPosition corner(2, 1);
  EXPECT_TRUE(corner.Valid());
  // (2, 1) is the last cell of a 3 x 2 board and lies outside a 2 x 2 one. The position object is
  // the same throughout; only the static size changes.
  SetBoardSize(2, 2);
  EXPECT_FALSE(corner.Valid());
  SetBoardSize(3, 2);
  EXPECT_TRUE(corner.Valid());
}

TEST(BoardPositionTest, ScanVisitsEveryCellOnceRowByRow) {
  // With a zero dimension Begin() is already not Valid, so the loop body does not run.
  for (auto [w, h] : {std::pair{0, 0}, {0, 4}, {4, 0}, {1, 1}, {3, 2}, {1, 5}, {7, 1}}) {
    SetBoardSize(w, h);
    std::vector<BoardPosition> seen;
    for (BoardPosition p = BoardPosition::Begin(); p.Valid(); ++p) seen.push_back(p);
    std::vector<BoardPosition> expected;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) expected.emplace_back(x, y);
    }
    EXPECT_EQ(seen, expected) << w << " x " << h;
  }
}

TEST(MatrixTest, OffBoardReadsGiveTheDefaultAndOffGridWritesFail) {
  SetBoardSize(3, 2);
  Matrix<Element> elements;
  // A new grid reads as zero, the same value that an off-board read gives, so a reader cannot tell
  // the two apart without Valid().
  EXPECT_EQ(elements.Get({0, 0}), Element{0});
  elements.Set({2, 1}, Element::Fire);
  EXPECT_EQ(elements.Get({2, 1}), Element::Fire);
  EXPECT_EQ(static_cast<int32_t>(elements.Get({3, 1})), 0);  // not a named element
  EXPECT_EQ(static_cast<int32_t>(elements.Get({-1, 0})), 0);

  for (BoardPosition outside :
       {BoardPosition(3, 0), BoardPosition(0, 2), BoardPosition(-1, 0), BoardPosition(0, -1)}) {
    EXPECT_THROW(elements.Set(outside, Element::Wind), std::out_of_range) << outside;
  }
  // Cell (X, Y) is its own slot: a transposed layout would mix these two up.
  elements.Set({1, 0}, Element::Earth);
  elements.Set({0, 1}, Element::Water);
  EXPECT_EQ(elements.Get({1, 0}), Element::Earth);
  EXPECT_EQ(elements.Get({0, 1}), Element::Water);
}

// Get checks the position against the current board size first and against its own storage second.
// Growing the board therefore exposes the storage check, while shrinking it hides a stored value
// behind the default.
TEST(MatrixTest, KeepsTheSizeItWasMadeWith) {
  SetBoardSize(2, 2);
  Matrix<int32_t> grid;
  grid.Set({1, 1}, 7);
  SetBoardSize(4, 4);
  // Valid under the new size, outside the grid: fails instead of reading past the storage.
  EXPECT_THROW(grid.Get({3, 3}), std::out_of_range);
  EXPECT_EQ(grid.Get({1, 1}), 7);
  SetBoardSize(1, 1);
  EXPECT_EQ(grid.Get({1, 1}), 0);  // no longer Valid
}

TEST(MatrixTest, NegativeDimensionFailsOnCreation) {
  // In the last two pairs the product of the dimensions is 0, so a check on the cell count alone
  // would miss them.
  for (auto [w, h] : {std::pair{-1, 3}, {3, -1}, {-1, 0}, {0, INT32_MIN}}) {
    SetBoardSize(w, h);
    EXPECT_THROW(Matrix<bool>(), std::length_error) << w << " x " << h;
  }
}

TEST(BoardPositionSetTest, EmptyBoardHoldsNothing) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 3}, {3, 0}}) {
    SetBoardSize(w, h);
    EXPECT_FALSE(BoardPosition::Begin().Valid());
    BoardPositionSet set;
    EXPECT_FALSE(set.Contains({0, 0}));
    // Without cells there is no slot to insert into, not even at the origin.
    EXPECT_THROW(set.Insert({0, 0}), std::out_of_range);
    EXPECT_EQ(set.Size(), 0);
    EXPECT_TRUE(Walk(set).empty());
  }
}

TEST(BoardPositionSetTest, SizeCountsMembersOnce) {
  SetBoardSize(3, 2);
  BoardPositionSet set;
  set.Insert({1, 1});
  set.Insert({1, 1});
  EXPECT_EQ(set.Size(), 1);
  // Removing a cell that is not a member does nothing, whether it lies on the board or outside,
  // whereas inserting outside throws and leaves the size as it was.
  set.Remove({0, 0});
  set.Remove({5, 5});
  set.Remove({-1, 0});
  EXPECT_EQ(set.Size(), 1);
  EXPECT_FALSE(set.Contains({-1, 0}));
  EXPECT_THROW(set.Insert({-1, 0}), std::out_of_range);
  // As a flat index, 3 + 3 * 0 is 3, which is also cell (0, 1). The column has to be checked by
  // itself.
  EXPECT_THROW(set.Insert({3, 0}), std::out_of_range);
  EXPECT_EQ(set.Size(), 1);
  set.Remove({1, 1});
  EXPECT_EQ(set.Size(), 0);
  EXPECT_FALSE(set.Contains({1, 1}));
}

TEST(BoardPositionSetTest, WalkYieldsMembersInScanOrder) {
  SetBoardSize(3, 2);
  BoardPositionSet set;
  // The insertion order differs from the scan order, so a walk that followed insertion would fail
  // here.
  for (BoardPosition p : {BoardPosition(2, 0), BoardPosition(0, 1), BoardPosition(1, 0)}) {
    set.Insert(p);
  }
  const std::vector<BoardPosition> expected{{1, 0}, {2, 0}, {0, 1}};
  EXPECT_EQ(Walk(set), expected);
  EXPECT_EQ(Walk(set), expected);  // a second pass starts again at Begin
}

// The walk takes no snapshot. The oracle's TryAttachPositions depends on this, since it removes
// cells from the region it is walking.
TEST(BoardPositionSetTest, WalkReadsMembershipWhenItGetsThere) {
  SetBoardSize(3, 3);
  BoardPositionSet set;
  for (BoardPosition p : {BoardPosition(0, 0), BoardPosition(1, 1), BoardPosition(2, 2)}) {
    set.Insert(p);
  }
  std::vector<BoardPosition> seen;
  for (BoardPosition p : set.GetIterator()) {
    seen.push_back(p);
    set.Remove(p);  // the member just yielded
    if (p == BoardPosition(1, 1)) {
      set.Remove({0, 0});  // earlier: already passed, changes nothing
      set.Insert({0, 1});  // earlier: not yielded
      set.Insert({0, 2});  // later: yielded
    }
  }
  EXPECT_EQ(seen, (std::vector<BoardPosition>{{0, 0}, {1, 1}, {0, 2}, {2, 2}}));
  // (0, 1) was inserted behind the walk, so it was not yielded and not removed. The four yielded
  // cells were removed one by one.
  EXPECT_EQ(set.Size(), 1);
  EXPECT_TRUE(set.Contains({0, 1}));
}

// Each iterator keeps its own place, so advancing the first one must not move the second.
TEST(BoardPositionSetTest, PassesDoNotShareState) {
  SetBoardSize(2, 2);
  BoardPositionSet set;
  set.Insert({1, 0});
  set.Insert({1, 1});
  auto walk = set.GetIterator();
  auto first = walk.begin();
  ++first;
  auto second = walk.begin();
  EXPECT_EQ(*first, BoardPosition(1, 1));
  EXPECT_EQ(*second, BoardPosition(1, 0));
}

}  // namespace
