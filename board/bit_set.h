#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace board::detail {

// Without a population-count instruction in the baseline instruction set, std::popcount
// becomes a library call; this is a few inline operations.
constexpr int CountBits(uint64_t w) {
  w = w - ((w >> 1) & 0x5555555555555555ull);
  w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

// A fixed set of N * 64 bits for the bit-set search. Trivially constructible, so that arrays
// of them cost nothing until used; start from Zero().
template <int N>
struct BitSet {
  std::array<uint64_t, N> words;

  static BitSet Zero() {
    BitSet b;
    b.words.fill(0);
    return b;
  }
  static BitSet Single(int index) {
    BitSet b = Zero();
    b.Set(index);
    return b;
  }

  bool Any() const {
    uint64_t acc = 0;
    for (int i = 0; i < N; ++i) acc |= words[i];
    return acc != 0;
  }
  // Index of the lowest member; the set must not be empty.
  int Lowest() const {
    for (int i = 0; i < N - 1; ++i) {
      if (words[i] != 0) return i * 64 + std::countr_zero(words[i]);
    }
    return (N - 1) * 64 + std::countr_zero(words[N - 1]);
  }
  int Count() const {
    int n = 0;
    for (int i = 0; i < N; ++i) n += CountBits(words[i]);
    return n;
  }
  bool Test(int index) const { return (words[index >> 6] >> (index & 63)) & 1u; }
  void Set(int index) { words[index >> 6] |= uint64_t{1} << (index & 63); }

  // Adds the bits of `bits`, moved up by `offset`.
  void OrAt(int offset, uint64_t bits) {
    const int word = offset >> 6;
    const int shift = offset & 63;
    words[word] |= bits << shift;
    if (shift != 0 && word + 1 < N) words[word + 1] |= bits >> (64 - shift);
  }

  // Member i of the result is member i + k of this set: the set moves towards index 0.
  BitSet Down(int k) const {
    const int q = k >> 6;
    const int r = k & 63;
    BitSet out;
    for (int i = 0; i < N; ++i) {
      const uint64_t lo = i + q < N ? words[i + q] : 0;
      const uint64_t hi = i + q + 1 < N ? words[i + q + 1] : 0;
      out.words[i] = r == 0 ? lo : (lo >> r) | (hi << (64 - r));
    }
    return out;
  }
  // Member i of the result is member i - k of this set.
  BitSet Up(int k) const {
    const int q = k >> 6;
    const int r = k & 63;
    BitSet out;
    for (int i = 0; i < N; ++i) {
      const uint64_t hi = i - q >= 0 ? words[i - q] : 0;
      const uint64_t lo = i - q - 1 >= 0 ? words[i - q - 1] : 0;
      out.words[i] = r == 0 ? hi : (hi << r) | (lo >> (64 - r));
    }
    return out;
  }

  // Down and Up for 0 < k < 64, without the word-skipping cases.
  BitSet DownNarrow(int k) const {
    BitSet out;
    for (int i = 0; i < N - 1; ++i) out.words[i] = (words[i] >> k) | (words[i + 1] << (64 - k));
    out.words[N - 1] = words[N - 1] >> k;
    return out;
  }
  BitSet UpNarrow(int k) const {
    BitSet out;
    out.words[0] = words[0] << k;
    for (int i = 1; i < N; ++i) out.words[i] = (words[i] << k) | (words[i - 1] >> (64 - k));
    return out;
  }

  friend BitSet operator&(BitSet a, const BitSet& b) {
    for (int i = 0; i < N; ++i) a.words[i] &= b.words[i];
    return a;
  }
  friend BitSet operator|(BitSet a, const BitSet& b) {
    for (int i = 0; i < N; ++i) a.words[i] |= b.words[i];
    return a;
  }
  // Members of a that are not in b.
  friend BitSet Without(BitSet a, const BitSet& b) {
    for (int i = 0; i < N; ++i) a.words[i] &= ~b.words[i];
    return a;
  }
  friend bool operator==(const BitSet& a, const BitSet& b) { return a.words == b.words; }

  // Calls f(index) for every member in ascending order.
  template <typename F>
  void ForEach(F&& f) const {
    for (int i = 0; i < N; ++i) {
      for (uint64_t w = words[i]; w != 0; w &= w - 1) f(i * 64 + std::countr_zero(w));
    }
  }
};

}  // namespace board::detail
