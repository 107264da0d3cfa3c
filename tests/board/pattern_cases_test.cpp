/*
 * Checks pattern records and board values against a fixed table of small boards, for every
 * implementation that Implementations() lists. A Case ties a board to its records, in order, and
 * to its value. One test compares the records, one the value, and a third places the same shapes
 * on larger boards and shifts the expected cells to match. Further tests cover regions of a
 * million cells and the upper limit of the score.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/board/board_test_support.h"

namespace {

using board_test::Board;
using board_test::FromPicture;
using board_test::Implementations;
using board_test::Record;
using board_test::WithCells;

// These numbers are compared with the Type field of the records, so they must stay equal to the
// integer values of the pattern types.
constexpr int32_t kLine3 = 3, kLine4 = 4, kLine5 = 5, kCross = 6;

// The records are compared as a sequence, so their order counts, and so does the order of the
// cells inside a record: row by row, left to right. The value is the sum of 2^(n - 2) - 1 over the
// patterns, with n the number of cells including attached ones.
struct Case {
  std::string name;
  Board board;
  std::vector<Record> expected;
  int32_t value;
};

// Makes a board one row high in which all cells hold the same code, so the length alone decides
// the outcome.
Board Row(int32_t length, int32_t code = 2) {
  return Board{length, 1, std::vector<int32_t>(static_cast<size_t>(length), code)};
}

// Both ends are included: RowCells(0, 5) gives six cells. A from greater than to gives an empty
// list.
std::vector<std::pair<int32_t, int32_t>> RowCells(int32_t from, int32_t to, int32_t y = 0) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t x = from; x <= to; ++x) cells.emplace_back(x, y);
  return cells;
}

// The fixed column comes first, then the inclusive range of rows, whereas RowCells takes its fixed
// row last.
std::vector<std::pair<int32_t, int32_t>> ColumnCells(int32_t x, int32_t from, int32_t to) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t y = from; y <= to; ++y) cells.emplace_back(x, y);
  return cells;
}

// The rows show the order of the search: a line of five, then a cross, then a line of four, then a
// line of three, with leftover cells attached at the end. In a row of 8, cells 0 to 4 go first and
// 5 to 7 still make a line of three, worth 7 + 1 = 8. In a row of 7 the two leftovers make no
// line, so they join the first: 7 cells, 2^5 - 1 = 31.
const std::vector<Case>& Cases() {
  // The 4x3 block shows a leftover going to an earlier pattern. The first cross takes row 0 and
  // column 0, the second meets at (3, 1), and (1, 2) and (2, 2) remain. (1, 2) lies between (0, 2)
  // of the first cross and (2, 2), so it joins that cross, and (2, 2) follows with (1, 2) and (0,
  // 2) to its left. That makes 7 and 5 cells, worth 31 + 7 = 38.
  static const std::vector<Case> kCases = {
      // Nothing stands three in a line.
      {"2x2 block", FromPicture({"22", "22"}), {}, 0},
      {"checkerboard", FromPicture({"2323", "3232", "2323", "3232"}), {}, 0},
      {"staircase", FromPicture({"2..", "22.", ".22"}), {}, 0},
      {"None only", FromPicture({"...", "...", "..."}), {}, 0},
      {"None breaks a run", FromPicture({"22.22"}), {}, 0},
      {"different codes do not join", FromPicture({"223", "332"}), {}, 0},

      // Lines along a row.
      {"code 0 is an element", Row(3, 0), {{kLine3, 0, RowCells(0, 2)}}, 1},
      {"negative code", Row(3, -7), {{kLine3, -7, RowCells(0, 2)}}, 1},
      {"unnamed code", Row(3, 2147483647), {{kLine3, 2147483647, RowCells(0, 2)}}, 1},
      {"row of 4", Row(4), {{kLine4, 2, RowCells(0, 3)}}, 3},
      {"row of 5", Row(5), {{kLine5, 2, RowCells(0, 4)}}, 7},
      {"row of 6: the sixth cell is attached", Row(6), {{kLine5, 2, RowCells(0, 5)}}, 15},
      {"row of 7", Row(7), {{kLine5, 2, RowCells(0, 6)}}, 31},
      {"row of 8", Row(8), {{kLine5, 2, RowCells(0, 4)}, {kLine3, 2, RowCells(5, 7)}}, 8},
      {"row of 9", Row(9), {{kLine5, 2, RowCells(0, 4)}, {kLine4, 2, RowCells(5, 8)}}, 10},
      {"row of 10", Row(10), {{kLine5, 2, RowCells(0, 4)}, {kLine5, 2, RowCells(5, 9)}}, 14},
      {"row of 11: the leftover joins the line it touches",
       Row(11),
       {{kLine5, 2, RowCells(0, 4)}, {kLine5, 2, RowCells(5, 10)}},
       22},
      {"two lines split by None",
       FromPicture({"222.222"}),
       {{kLine3, 2, RowCells(0, 2)}, {kLine3, 2, RowCells(4, 6)}},
       2},
      {"two codes side by side",
       FromPicture({"2223333"}),
       {{kLine3, 2, RowCells(0, 2)}, {kLine4, 3, RowCells(3, 6)}},
       4},

      // Columns.
      {"column of 6",
       WithCells(1, 6, 4, ColumnCells(0, 0, 5)),
       {{kLine5, 4, ColumnCells(0, 0, 5)}},
       15},
      {"column of 8",
       WithCells(1, 8, 4, ColumnCells(0, 0, 7)),
       {{kLine5, 4, ColumnCells(0, 0, 4)}, {kLine3, 4, ColumnCells(0, 5, 7)}},
       8},
      {"column on the right edge",
       FromPicture({"..3", "..3", "..3"}),
       {{kLine3, 3, ColumnCells(2, 0, 2)}},
       1},

      // Blocks.
      {"3x2 block: row 0, then row 1",
       FromPicture({"222", "222"}),
       {{kLine3, 2, RowCells(0, 2, 0)}, {kLine3, 2, RowCells(0, 2, 1)}},
       2},
      {"2x3 block: column 0, then column 1",
       FromPicture({"22", "22", "22"}),
       {{kLine3, 2, ColumnCells(0, 0, 2)}, {kLine3, 2, ColumnCells(1, 0, 2)}},
       2},
      {"three regions in rows",
       FromPicture({"222", "333", "222"}),
       {{kLine3, 2, RowCells(0, 2, 0)},
        {kLine3, 3, RowCells(0, 2, 1)},
        {kLine3, 2, RowCells(0, 2, 2)}},
       3},
      {"3x3 block: one cross of nine",
       FromPicture({"222", "222", "222"}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}}},
       127},
      {"4x3 block: two crosses",
       FromPicture({"2222", "2222", "2222"}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {kCross, 2, {{3, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}}},
       38},

      // Crosses.
      {"L",
       FromPicture({"222", "2..", "2.."}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
       7},
      {"T",
       FromPicture({"222", ".2.", ".2."}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}}},
       7},
      {"plus",
       FromPicture({".2.", "222", ".2."}),
       {{kCross, 2, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}}},
       7},
      {"L turned: arms meet at the bottom right",
       FromPicture({"..2", "..2", "222"}),
       {{kCross, 2, {{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}}},
       7},
      {"cross with a fourth row cell attached",
       WithCells(4, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}}}},
       15},
      {"cross before a line of four",
       WithCells(4, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}),
       {{kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}}},
       15},
      {"line of five before a cross",
       WithCells(5, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}),
       {{kLine5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}}},
       31},
      {"a line of five anywhere comes before an earlier cross",
       FromPicture({"222...", "2.....", "2.....", "222222"}),
       {{kLine5, 2, RowCells(0, 5, 3)}, {kCross, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
       22},
      {"a line of four anywhere comes before an earlier line of three",
       FromPicture({"222...", "..2222"}),
       {{kLine4, 2, RowCells(2, 5, 1)}, {kLine3, 2, RowCells(0, 2, 0)}},
       4},
      {"line of five with three cells attached",
       FromPicture({"222222", "2.....", "2....."}),
       {{kLine5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {0, 2}}}},
       63},
      {"three cells left under a line of five are a line of their own",
       WithCells(5, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}, {2, 3}}),
       {{kLine5, 2, RowCells(0, 4)}, {kLine3, 2, ColumnCells(2, 1, 3)}},
       8},
      {"column before row from the same cell",
       WithCells(5, 5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}),
       {{kLine5, 2, ColumnCells(0, 0, 4)}, {kLine4, 2, RowCells(1, 4)}},
       10},

      // Leftover cells.
      {"leftovers that line up with nothing",
       WithCells(5, 2, 2, {{0, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {4, 1}}),
       {{kLine3, 2, RowCells(2, 4, 0)}, {kLine3, 2, RowCells(0, 2, 1)}},
       2},
      {"a corner cell goes to the pattern found first",
       WithCells(6, 6, 3,
                 {{5, 0},
                  {5, 1},
                  {5, 2},
                  {5, 3},
                  {5, 4},
                  {5, 5},
                  {0, 5},
                  {1, 5},
                  {2, 5},
                  {3, 5},
                  {4, 5}}),
       {{kLine5, 3, ColumnCells(5, 0, 5)}, {kLine5, 3, RowCells(0, 4, 5)}},
       22},

      {"patterns of a region come in the order found, not by first cell",
       FromPicture({"...2.", "2222.", ".2222", ".2...", ".2..."}),
       {{kCross, 2, {{0, 1}, {1, 1}, {2, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {kCross, 2, {{3, 0}, {3, 1}, {2, 2}, {3, 2}, {4, 2}}}},
       22},

      // Regions come in the scan order of their first cell, not of their first pattern.
      {"region order by first cell",
       FromPicture({"2.333", "22...", ".222."}),
       {{kLine3, 2, RowCells(1, 3, 2)}, {kLine3, 3, RowCells(2, 4, 0)}},
       2},
  };
  return kCases;
}

TEST(PatternCasesTest, EveryImplementationFindsTheExpectedRecords) {
  for (const auto& impl : Implementations()) {
    for (const Case& c : Cases()) {
      // The message prints the board, because the case name alone does not show which cells were
      // searched.
      EXPECT_EQ(impl.find(c.board), c.expected) << impl.name << ": " << c.name << "\n"
                                                << board_test::Describe(c.board);
    }
  }
}

// The value stands in the table as its own number instead of being worked out from the records, so
// an error in the scoring shows even when the records are right.
TEST(PatternCasesTest, EveryImplementationGivesTheExpectedValue) {
  for (const auto& impl : Implementations()) {
    for (const Case& c : Cases()) {
      EXPECT_EQ(impl.estimate(c.board), c.value) << impl.name << ": " << c.name << "\n"
                                                 << board_test::Describe(c.board);
    }
  }
}

// The same shapes placed away from the origin, against the edges and on boards that need more
// than one machine word: only the offsets may change.
TEST(PatternCasesTest, ShapesKeepTheirResultWhereverTheyStand) {
  const std::vector<Case>& cases = Cases();
  // The growth leaves room for the shift: (0, 0) keeps the board as it is, and (30, 2) adds enough
  // columns to make a 3-wide board 33 wide.
  for (auto [grow_x, grow_y] : {std::pair{0, 0}, {7, 0}, {0, 9}, {12, 11}, {30, 2}}) {
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {3, 2}}) {
      // A shift larger than the growth would push the shape over the edge. With no growth, only
      // the unshifted placement remains.
      if (dx > grow_x || dy > grow_y) continue;
      for (const Case& c : cases) {
        Board moved{c.board.width + grow_x, c.board.height + grow_y, {}};
        // The surrounding cells get code 1. The unchanged expectations hold only if that code
        // forms no patterns and joins no shape.
        moved.codes.assign(static_cast<size_t>(moved.width) * moved.height, 1);
        for (int32_t y = 0; y < c.board.height; ++y) {
          for (int32_t x = 0; x < c.board.width; ++x) {
            // Both boards are stored row by row, but with different widths. Cell (0, 1) of a
            // 3-wide board, moved by (3, 2) onto a 15-wide one, goes from index 3 to 3 + 15 * 3 =
            // 48.
            moved.codes[static_cast<size_t>(x + dx + moved.width * (y + dy))] =
                c.board.codes[static_cast<size_t>(x + c.board.width * y)];
          }
        }
        // A copy, since the table is shared by the other placements. Shifting the cells is enough:
        // a shift keeps the scan order, so the order of records and cells stays the same.
        std::vector<Record> expected = c.expected;
        for (Record& r : expected) {
          for (auto& [x, y] : r.cells) {
            x += dx;
            y += dy;
          }
        }
        for (const auto& impl : Implementations()) {
          // Stops at the first mismatch, which keeps one error from being repeated for many
          // placements and implementations.
          ASSERT_EQ(impl.find(moved), expected)
              << impl.name << ": " << c.name << " moved by (" << dx << ", " << dy << ")\n"
              << board_test::Describe(moved);
        }
      }
    }
  }
}

}  // namespace

namespace {

// A region as long as a board of a million cells is filled without recursion; every fifth
// cell starts a new line.
TEST(PatternCasesTest, MillionCellRegionsNeedNoDeepStack) {
  // A multiple of five, so the lines use up the whole region and no leftover cell changes a score.
  // This test calls the product alone; the oracle fills regions by recursion.
  constexpr int32_t kCells = 1'000'000;
  const std::vector<int32_t> codes(kCells, 3);
  // One long column, then one long row, so both directions are covered.
  for (auto [w, h] : {std::pair{1, kCells}, {kCells, 1}}) {
    const auto records = board::CSElementPatternHelper::FindAllPatternsOnBoardCS(w, h, codes);
    // Must stop the test on a mismatch, because back() on an empty list is undefined.
    ASSERT_EQ(records.size(), static_cast<size_t>(kCells / 5));
    const auto& last = records.back();
    EXPECT_EQ(last.Type, kLine5);
    // Only one coordinate varies along the board: Y when the width is 1, otherwise X. The lists
    // are held through pointers, so they are dereferenced to compare contents.
    EXPECT_EQ(*(w == 1 ? last.YList : last.XList),
              (board::IntList{kCells - 5, kCells - 4, kCells - 3, kCells - 2, kCells - 1}));
    // 200000 lines of five at 7 each give 1400000, well within 32 bits.
    EXPECT_EQ(board::CSElementPatternHelper::EstimateBoardValueCS(w, h, codes), 7 * (kCells / 5));
  }
}

}  // namespace

namespace {

// Past 32 cells the power no longer fits 32 bits; it saturates instead of overflowing.
TEST(PatternScoreTest, DoublesPerCellAndSaturatesPastThirtyTwoBits) {
  // Three cells score 1, and every further cell doubles the score plus one.
  const int32_t from_three[] = {1, 3, 7, 15, 31, 63, 127};
  // The table runs from 3 to 9 cells. For 9 cells the score is 2^7 - 1 = 127, the value of the 3x3
  // block above.
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(board::detail::PatternScore(3 + i), from_three[i]) << 3 + i << " cells";
  }
  // For 33 cells the power is 2^31, one more than a signed 32-bit integer holds. It is held at
  // 2147483647 before the 1 is subtracted, which gives 2147483646, and larger counts stay there.
  const std::pair<int32_t, int32_t> large[] = {
      {32, (1 << 30) - 1}, {33, 2147483646}, {34, 2147483646}, {100000, 2147483646}};
  for (auto [cells, score] : large) EXPECT_EQ(board::detail::PatternScore(cells), score) << cells;
}

}  // namespace
