/*
 * Feeds bad, missing and empty boards to the pattern search and the valuation, in the product and
 * in the oracle, and checks which exception comes out and which board size is left behind. Calls()
 * gives the entry points one signature, RunCall turns the exception type into an Outcome, and the
 * table test crosses the two. The board size is static state in BoardDefinition that outlives a
 * call, so the table test reads it back after success and after failure alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "board/board_definition.h"
#include "board/cs_element_pattern_helper.h"
#include "board/pattern_search.h"
#include "tests/board/pattern_oracle.h"

namespace {

using board::BoardDefinition;
using board::CSElementPatternHelper;
using board::detail::SearchPath;

enum class Outcome { kResult, kNegativeDimension, kMissingList, kShortList };

// Every entry point, called with an optional list (nullopt is a missing list).
using Call = std::function<void(int32_t, int32_t, const std::optional<std::vector<int32_t>>&)>;

const std::vector<std::pair<std::string, Call>>& Calls() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, Call>> kCalls = {
      {"find",
       [](int32_t w, int32_t h, const std::optional<std::vector<int32_t>>& list) {
         // An empty optional must not be dereferenced, so a missing list goes in as a literal
         // nullptr instead.
         if (list) {
           CSElementPatternHelper::FindAllPatternsOnBoardCS(w, h, *list);
         } else {
           CSElementPatternHelper::FindAllPatternsOnBoardCS(w, h, nullptr);
         }
       }},
      {"estimate",
       [](int32_t w, int32_t h, const std::optional<std::vector<int32_t>>& list) {
         if (list) {
           CSElementPatternHelper::EstimateBoardValueCS(w, h, *list);
         } else {
           CSElementPatternHelper::EstimateBoardValueCS(w, h, nullptr);
         }
       }},
      {"general path",
       [](int32_t w, int32_t h, const std::optional<std::vector<int32_t>>& list) {
         // Forcing the general path needs an existing list. Without one, this entry makes the same
         // call as "find".
         if (list)
           board::detail::FindAllPatterns(SearchPath::kGeneral, w, h, *list);
         else
           CSElementPatternHelper::FindAllPatternsOnBoardCS(w, h, nullptr);
       }},
      {"oracle find",
       [](int32_t w, int32_t h, const std::optional<std::vector<int32_t>>& list) {
         // The oracle takes a pointer; &*list points into the caller's optional, which outlives
         // the call.
         board_oracle::FindAllPatternsOnBoardCS(w, h, list ? &*list : nullptr);
       }},
      {"oracle estimate",
       [](int32_t w, int32_t h, const std::optional<std::vector<int32_t>>& list) {
         board_oracle::EstimateBoardValueCS(w, h, list ? &*list : nullptr);
       }},
  };
  return kCalls;
}

Outcome RunCall(const Call& call, int32_t w, int32_t h,
                const std::optional<std::vector<int32_t>>& list) {
  // The three exception types are siblings under std::logic_error, so the order of the handlers
  // does not matter. Another type is not caught here and makes gtest fail the test.
  try {
    call(w, h, list);
    return Outcome::kResult;
  } catch (const std::length_error&) {
    return Outcome::kNegativeDimension;
  } catch (const std::invalid_argument&) {
    return Outcome::kMissingList;
  } catch (const std::out_of_range&) {
    return Outcome::kShortList;
  }
}

// The size is stored first, then negative dimensions fail, and after that the list is judged. The
// list matters only where there are cells: 0 x 5 succeeds without one, while 3 x 2 needs 6 entries
// and fails with 5.
TEST(BoardFailureTest, FailsInTheOrderTheBoardIsReadAfterWritingTheSize) {
  struct Case {
    std::string name;
    int32_t width;
    int32_t height;
    std::optional<size_t> list_size;  // nullopt: missing
    Outcome expected;
    bool product_only = false;  // the oracle would allocate the whole grid first
  };
  const Case cases[] = {
      {"exact list", 3, 2, 6, Outcome::kResult},
      {"longer list: extra entries ignored", 3, 2, 100, Outcome::kResult},
      {"one entry short", 3, 2, 5, Outcome::kShortList},
      {"empty list", 3, 2, 0, Outcome::kShortList},
      {"missing list", 3, 2, std::nullopt, Outcome::kMissingList},
      {"no columns: nothing is read", 0, 5, std::nullopt, Outcome::kResult},
      {"no rows: nothing is read", 5, 0, 0, Outcome::kResult},
      {"0 x 0 with a missing list", 0, 0, std::nullopt, Outcome::kResult},
      {"negative width", -1, 3, 3, Outcome::kNegativeDimension},
      {"negative height", 3, -2, 9, Outcome::kNegativeDimension},
      {"negative beats a missing list", -4, 2, std::nullopt, Outcome::kNegativeDimension},
      {"negative with the other dimension 0", -1, 0, std::nullopt, Outcome::kNegativeDimension},
      {"most negative", INT32_MIN, INT32_MIN, 0, Outcome::kNegativeDimension},
      {"huge board, short list", 100000, 100000, 10, Outcome::kShortList, true},
  };
  for (const auto& [call_name, call] : Calls()) {
    for (const Case& c : cases) {
      // 100000 x 100000 is 10^10 cells, and the oracle builds its Matrix before it looks at the
      // list.
      if (c.product_only && call_name.starts_with("oracle")) continue;
      std::optional<std::vector<int32_t>> list;
      // A size of 0 gives a list that exists but is empty. On a board with cells that counts as
      // short, not as missing.
      if (c.list_size) list.emplace(*c.list_size, 2);
      // 77 is no dimension in the table, so the size checks below pass only if the call stored its
      // own size, even when it then threw.
      BoardDefinition::SetHorizontalTiles(77);
      BoardDefinition::SetVerticalTiles(77);
      EXPECT_EQ(RunCall(call, c.width, c.height, list), c.expected) << call_name << ": " << c.name;
      EXPECT_EQ(BoardDefinition::HorizontalTiles(), c.width) << call_name << ": " << c.name;
      EXPECT_EQ(BoardDefinition::VerticalTiles(), c.height) << call_name << ": " << c.name;
    }
  }
}

TEST(BoardFailureTest, BoardWithoutCellsGivesNothing) {
  // Naming std::pair once fixes the element type for the braced pairs after it.
  for (auto [w, h] : {std::pair{0, 0}, {0, 9}, {9, 0}}) {
    EXPECT_TRUE(CSElementPatternHelper::FindAllPatternsOnBoardCS(w, h, nullptr).empty());
    EXPECT_EQ(CSElementPatternHelper::EstimateBoardValueCS(w, h, nullptr), 0);
  }
}

TEST(BoardFailureTest, ErrorsSayWhatIsWrong) {
  const std::vector<int32_t> five(5, 2);
  try {
    CSElementPatternHelper::FindAllPatternsOnBoardCS(3, 2, five);
    // Reached only when nothing was thrown; without this line the test would pass in that case.
    ADD_FAILURE() << "a short list was accepted";
  } catch (const std::out_of_range& e) {
    // 5 is the length of the list and also the index of the first missing entry, cell (2, 1) at 2
    // + 3 * 1, so a message naming either one passes.
    EXPECT_NE(std::string(e.what()).find("5"), std::string::npos) << e.what();
  }
  try {
    CSElementPatternHelper::EstimateBoardValueCS(-3, 2, five);
    ADD_FAILURE() << "a negative dimension was accepted";
  } catch (const std::length_error& e) {
    EXPECT_NE(std::string(e.what()).find("-3"), std::string::npos) << e.what();
  }
}

// Each call stands alone: a failed call leaves nothing behind that changes the next one.
TEST(BoardFailureTest, CallsAfterAFailureAreUnaffected) {
  const std::vector<int32_t> row{2, 2, 2};
  // 4 x 4 needs 16 entries and gets 3, so this call fails with its size already stored.
  EXPECT_THROW(CSElementPatternHelper::FindAllPatternsOnBoardCS(4, 4, row), std::out_of_range);
  EXPECT_EQ(CSElementPatternHelper::EstimateBoardValueCS(3, 1, row), 1);
  EXPECT_EQ(CSElementPatternHelper::FindAllPatternsOnBoardCS(3, 1, row).size(), 1u);
  // The 4 x 4 of the failed call must have been replaced by the later calls.
  EXPECT_EQ(BoardDefinition::HorizontalTiles(), 3);
  EXPECT_EQ(BoardDefinition::VerticalTiles(), 1);
}

}  // namespace
