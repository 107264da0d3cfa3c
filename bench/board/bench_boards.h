/*
 * Builds the shared benchmark boards on first use and keeps them for the rest of the run, so the
 * first call to Boards pays for all 2 * 256 = 512. The shape argument is an index into kShapes and
 * is not checked.
 */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/board/random_boards.h"

namespace board_bench {

// The boards every benchmark of this program runs on: seeded, full, a few codes.
struct Shape {
  int32_t width, height, codes;
};
inline constexpr Shape kShapes[] = {{9, 9, 5}, {8, 8, 4}};
inline constexpr int kShapeCount = static_cast<int>(std::size(kShapes));
inline constexpr int kBoardsPerShape = 256;

inline const std::vector<board_test::Board>& Boards(int shape) {
  static const std::vector<std::vector<board_test::Board>> kAll = [] {
    std::vector<std::vector<board_test::Board>> all;
    for (const Shape& s : kShapes) {
      // A fixed seed per width gives the same boards in each run.
      std::mt19937_64 rng(20240611u + static_cast<uint64_t>(s.width));
      std::vector<board_test::Board>& boards = all.emplace_back();
      for (int i = 0; i < kBoardsPerShape; ++i) {
        boards.push_back(board_test::RandomFullBoard(rng, s.width, s.height, s.codes));
      }
    }
    return all;
  }();
  return kAll[static_cast<size_t>(shape)];
}

}  // namespace board_bench
