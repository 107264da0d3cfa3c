#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "tests/board/board_test_support.h"

namespace board_test {

// Seeded random boards: a pick of one to six codes from None, 0 and 2 to 6, laid out either
// densely (every cell one of the codes) or sparsely (many cells None).
struct RandomBoardSpec {
  int32_t min_width = 0, max_width = 12;
  int32_t min_height = 0, max_height = 12;
};

inline Board RandomBoard(std::mt19937_64& rng, const RandomBoardSpec& spec) {
  auto pick = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
  };
  Board b;
  b.width = pick(spec.min_width, spec.max_width);
  b.height = pick(spec.min_height, spec.max_height);

  std::array<int32_t, 7> pool{1, 0, 2, 3, 4, 5, 6};
  std::shuffle(pool.begin(), pool.end(), rng);
  const int32_t code_count = pick(1, 6);
  // Sparse boards leave a share of the cells None on top of whatever the codes hold.
  const bool sparse = pick(0, 1) == 1;
  const int32_t none_percent = sparse ? pick(20, 80) : 0;

  b.codes.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
  for (int32_t& code : b.codes) {
    code = pick(0, 99) < none_percent ? 1 : pool[static_cast<size_t>(pick(0, code_count - 1))];
  }
  return b;
}

// Boards of the fixed sizes the benchmarks use, every cell one of `codes` codes from 2 up.
inline Board RandomFullBoard(std::mt19937_64& rng, int32_t width, int32_t height, int32_t codes) {
  Board b{width, height, std::vector<int32_t>(static_cast<size_t>(width) * height)};
  std::uniform_int_distribution<int32_t> code(2, 1 + codes);
  for (int32_t& c : b.codes) c = code(rng);
  return b;
}

}  // namespace board_test
