#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/bit_board_search.h"
#include "board/board_definition.h"
#include "board/cs_element_pattern_helper.h"
#include "board/pattern_search.h"
#include "tests/board/board_test_support.h"
#include "tests/board/random_boards.h"

// The product against the literal oracle on seeded random boards. The work is split into
// slices by seed so that the slices run in parallel; a slice reports its first few
// mismatches with the board that caused them.
namespace {

using board::BoardDefinition;
using board::CSElementPatternHelper;
using board::detail::SearchPath;
using board_test::Board;
using board_test::Record;
using board_test::ToRecords;

bool Sanitized() {
  const char* flag = std::getenv("M3_SANITIZED_BUILD");
  return flag != nullptr && std::string(flag) == "1";
}

constexpr int kSmallSlices = 20;
constexpr int kSmallBoardsPerSlice = 50'000;  // 1,000,000 per run; a fifth when sanitized
constexpr int kLargeSlices = 4;
constexpr int kLargeBoardsPerSlice = 500;
constexpr int kWideSlices = 4;
constexpr int kWideBoardsPerSlice = 5'000;

int Scaled(int boards) {
  return Sanitized() ? boards / 5 : boards;
}

std::string Print(const std::vector<Record>& records) {
  std::ostringstream out;
  out << records.size() << " patterns";
  for (const Record& r : records) out << "\n    " << r;
  return out.str();
}

// What a call gave: its records and value, or the kind of error and the board size after it.
struct Outcome {
  std::string error;  // empty when the call returned
  std::vector<Record> records;
  int32_t value = 0;
  int32_t width_after = 0;
  int32_t height_after = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <typename F>
std::string ErrorKind(F&& f) {
  try {
    f();
    return "";
  } catch (const std::length_error&) {
    return "negative dimension";
  } catch (const std::invalid_argument&) {
    return "missing list";
  } catch (const std::out_of_range&) {
    return "index out of range";
  }
}

class Checker {
 public:
  explicit Checker(uint64_t first_seed) : first_seed_(first_seed) {}

  // Compares every implementation on one board; false once too many mismatches were seen.
  bool Check(uint64_t seed, const Board& board, const std::vector<int32_t>* list) {
    const Outcome oracle = Run(
        [&] {
          return ToRecords(board_oracle::FindAllPatternsOnBoardCS(board.width, board.height, list));
        },
        [&] { return board_oracle::EstimateBoardValueCS(board.width, board.height, list); });
    const Outcome product = Run(
        [&] {
          return ToRecords(list ? CSElementPatternHelper::FindAllPatternsOnBoardCS(
                                      board.width, board.height, *list)
                                : CSElementPatternHelper::FindAllPatternsOnBoardCS(
                                      board.width, board.height, nullptr));
        },
        [&] {
          return list ? CSElementPatternHelper::EstimateBoardValueCS(board.width, board.height,
                                                                     *list)
                      : CSElementPatternHelper::EstimateBoardValueCS(board.width, board.height,
                                                                     nullptr);
        });
    Compare("product", seed, board, list, oracle, product);
    if (list != nullptr) {
      const Outcome general = Run(
          [&] {
            return ToRecords(board::detail::FindAllPatterns(SearchPath::kGeneral, board.width,
                                                            board.height, *list));
          },
          [&] {
            return board::detail::EstimateBoardValue(SearchPath::kGeneral, board.width,
                                                     board.height, *list);
          });
      Compare("general path", seed, board, list, oracle, general);
    }
    patterns_seen_ += oracle.records.size();
    return mismatches_ < 3;
  }

  size_t PatternsSeen() const { return patterns_seen_; }

 private:
  template <typename Find, typename Estimate>
  static Outcome Run(Find&& find, Estimate&& estimate) {
    Outcome out;
    out.error = ErrorKind([&] { out.records = find(); });
    const std::string estimate_error = ErrorKind([&] { out.value = estimate(); });
    if (estimate_error != out.error) out.error += " / estimate: " + estimate_error;
    out.width_after = BoardDefinition::HorizontalTiles();
    out.height_after = BoardDefinition::VerticalTiles();
    return out;
  }

  void Compare(const char* name, uint64_t seed, const Board& board,
               const std::vector<int32_t>* list, const Outcome& oracle, const Outcome& got) {
    if (got == oracle) return;
    ++mismatches_;
    ADD_FAILURE() << name << " differs from the oracle (seed " << seed << ", slice from "
                  << first_seed_ << ")\n"
                  << board_test::Describe(board) << "\n  list: "
                  << (list ? std::to_string(list->size()) + " entries" : std::string("missing"))
                  << "\n  oracle: " << (oracle.error.empty() ? "" : oracle.error + "; ") << "value "
                  << oracle.value << ", " << Print(oracle.records) << "\n  " << name << ": "
                  << (got.error.empty() ? "" : got.error + "; ") << "value " << got.value
                  << ", size after " << got.width_after << " x " << got.height_after << ", "
                  << Print(got.records);
  }

  uint64_t first_seed_;
  int mismatches_ = 0;
  size_t patterns_seen_ = 0;
};

// One board in fifty gets a list that is too short or missing.
std::optional<std::vector<int32_t>> ListFor(std::mt19937_64& rng, const Board& board,
                                            bool& missing) {
  missing = false;
  if (rng() % 50 != 0 || board.codes.empty()) return board.codes;
  if (rng() % 2 == 0) {
    missing = true;
    return std::nullopt;
  }
  std::vector<int32_t> shorter = board.codes;
  shorter.resize(rng() % board.codes.size());
  return shorter;
}

// Which boards of a slice are compared; the others are drawn and skipped.
enum class Sizes {
  kAll,
  kGeneralPath,  // too large for the bit sets
  kWideBitSets,  // in the bit sets, but too wide for shifts within one word
};

bool Wanted(Sizes sizes, const Board& board) {
  switch (sizes) {
    case Sizes::kAll:
      return true;
    case Sizes::kGeneralPath:
      return !board::detail::FitsBitBoard(board.width, board.height);
    case Sizes::kWideBitSets:
      return board::detail::FitsBitBoard(board.width, board.height) &&
             !board::detail::NarrowBoard(board.width);
  }
  return false;
}

void RunSlice(uint64_t first_seed, int boards, const board_test::RandomBoardSpec& spec,
              Sizes sizes) {
  Checker checker(first_seed);
  int checked = 0;
  for (uint64_t seed = first_seed; checked < boards; ++seed) {
    std::mt19937_64 rng(seed);
    const Board board = board_test::RandomBoard(rng, spec);
    if (!Wanted(sizes, board)) continue;
    ++checked;
    bool missing = false;
    const std::optional<std::vector<int32_t>> list = ListFor(rng, board, missing);
    if (!checker.Check(seed, board, missing ? nullptr : &*list)) break;
  }
  // Guards the generator: random boards that hold no patterns would prove nothing.
  EXPECT_GT(checker.PatternsSeen(), static_cast<size_t>(boards)) << "too few patterns to compare";
}

class SmallBoardDifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(SmallBoardDifferentialTest, ProductMatchesOracle) {
  const int boards = Scaled(kSmallBoardsPerSlice);
  RunSlice(static_cast<uint64_t>(GetParam()) * 10'000'000u + 1, boards, {}, Sizes::kAll);
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, SmallBoardDifferentialTest, ::testing::Range(0, kSmallSlices));

// Boards that do not fit the bit sets, through the general path.
class LargeBoardDifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(LargeBoardDifferentialTest, GeneralPathMatchesOracle) {
  const int boards = Scaled(kLargeBoardsPerSlice);
  RunSlice(1'000'000'000u + static_cast<uint64_t>(GetParam()) * 10'000'000u, boards, {1, 40, 1, 40},
           Sizes::kGeneralPath);
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, LargeBoardDifferentialTest, ::testing::Range(0, kLargeSlices));

// Boards from 15 columns up that still fit the bit sets: shifts that cross words, and rows
// longer than a word when the links are made.
class WideBoardDifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(WideBoardDifferentialTest, BitSetsMatchOracleAcrossWords) {
  const int boards = Scaled(kWideBoardsPerSlice);
  RunSlice(1'500'000'000u + static_cast<uint64_t>(GetParam()) * 10'000'000u, boards,
           {15, 255, 1, 16}, Sizes::kWideBitSets);
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, WideBoardDifferentialTest, ::testing::Range(0, kWideSlices));

// Sizes at the edges of the two- and four-word bit sets and just past them.
TEST(BoundarySizeDifferentialTest, ProductMatchesOracleWhereTheRepresentationChanges) {
  const std::pair<int32_t, int32_t> sizes[] = {
      {7, 8},   {63, 1},  {64, 1},  {15, 8},  {7, 16},  {127, 1}, {1, 64},  {1, 65},
      {15, 9},  {8, 15},  {128, 1}, {15, 16}, {16, 15}, {255, 1}, {1, 128}, {1, 129},
      {16, 16}, {256, 1}, {1, 255}, {1, 256}, {17, 15}, {31, 8},  {32, 8},  {2, 86}};
  const int boards = Sanitized() ? 20 : 100;
  uint64_t seed = 2'000'000'000u;
  for (auto [w, h] : sizes) {
    Checker checker(seed);
    for (int i = 0; i < boards; ++i, ++seed) {
      std::mt19937_64 rng(seed);
      const Board board = board_test::RandomBoard(rng, {w, w, h, h});
      if (!checker.Check(seed, board, &board.codes)) break;
    }
    EXPECT_GT(checker.PatternsSeen(), 0u) << w << " x " << h;
  }
}

}  // namespace
