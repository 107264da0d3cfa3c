/*
 * Feeds a body buffer pieces of known content and checks that Take returns them joined in order.
 * The declared length serves as a hint for the reservation: wrong, zero or unknown (-1), it must
 * not change the bytes.
 */
#include "net/body_buffer.h"

#include <gtest/gtest.h>

namespace Tavik::Net {
namespace {

TEST(BodyBuffer, JoinsWhatArrivedWhateverTheDeclaredLength) {
  struct Case {
    const char* name;
    int64_t declared;
    std::vector<size_t> pieces;
  };
  const Case cases[] = {
      {"nothing", -1, {}},
      {"declared, exact", 300000, {100000, 100000, 100000}},
      {"declared too short", 10, {7, 7, 7}},
      {"declared too long", 1000000, {5}},
      {"undeclared, many small pieces", -1, {1, 2, 3, 16384, 16384, 70000, 1}},
      {"undeclared, large", -1, std::vector<size_t>(200, 16384)},
      {"declared zero", 0, {3}},
      {"empty pieces", -1, {0, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BodyBuffer buffer;
    buffer.ExpectLength(c.declared);
    std::string expected;
    // A new letter for each piece makes lost or swapped pieces visible: {7, 7, 7} gives seven a,
    // seven b, seven c.
    char next = 'a';
    for (size_t size : c.pieces) {
      const std::string piece(size, next);
      next = next == 'z' ? 'a' : static_cast<char>(next + 1);
      buffer.Append(piece.data(), piece.size());
      expected += piece;
    }
    EXPECT_EQ(buffer.Size(), expected.size());
    const std::string whole = buffer.Take();
    EXPECT_EQ(whole.size(), expected.size());
    EXPECT_TRUE(whole == expected);
    EXPECT_EQ(buffer.Size(), 0u);
  }
}

TEST(BodyBuffer, DeclaredBodyIsHandedOverWithoutACopy) {
  BodyBuffer buffer;
  buffer.ExpectLength(1 << 20);
  const std::string piece(1 << 18, 'x');
  // Four pieces of 2^18 bytes fill the declared 2^20 exactly, so no growth beyond the reservation
  // is needed.
  for (int i = 0; i < 4; ++i) buffer.Append(piece.data(), piece.size());
  const std::string whole = buffer.Take();
  // The reserved chunk itself: its capacity is the declared length.
  EXPECT_EQ(whole.size(), size_t{1} << 20);
  EXPECT_EQ(whole.capacity(), size_t{1} << 20);
}

}  // namespace
}  // namespace Tavik::Net
