#pragma once

#include <cstdint>
#include <iterator>

#include "board/board_position.h"
#include "board/matrix.h"

namespace board {

// A set of cells of the board with a member count. Its walk is lazy: membership is read
// when the walk reaches each cell, so changes made during a pass show up later in it.
// The cells of CSElementPatternHelper::MatchPatternInfo; see Matrix for why the product's
// search does without it.
class BoardPositionSet {
 public:
  BoardPositionSet() = default;

  int32_t Size() const noexcept { return size_; }

  bool Contains(BoardPosition position) const { return data_.Get(position); }

  // Fails with std::out_of_range for an off-board cell; the set stays as it was.
  void Insert(BoardPosition position) {
    if (Contains(position)) return;
    data_.Set(position, true);
    ++size_;
  }

  // Does nothing for a non-member, off-board cells included.
  void Remove(BoardPosition position) {
    if (!Contains(position)) return;
    data_.Set(position, false);
    --size_;
  }

  // One pass over the members in scan order. Every pass covers the whole board.
  class Pass {
   public:
    using value_type = BoardPosition;
    using difference_type = std::ptrdiff_t;

    Pass() = default;
    explicit Pass(const BoardPositionSet* set) : set_(set) { SkipNonMembers(); }

    BoardPosition operator*() const { return position_; }
    Pass& operator++() {
      ++position_;
      SkipNonMembers();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return !position_.Valid(); }

   private:
    void SkipNonMembers() {
      while (position_.Valid() && !set_->Contains(position_)) ++position_;
    }

    const BoardPositionSet* set_ = nullptr;
    BoardPosition position_ = BoardPosition::Begin();
  };

  // The sequence can be walked any number of times; each begin() starts a fresh pass.
  class Walk {
   public:
    explicit Walk(const BoardPositionSet* set) : set_(set) {}
    Pass begin() const { return Pass(set_); }
    std::default_sentinel_t end() const { return {}; }

   private:
    const BoardPositionSet* set_;
  };

  Walk GetIterator() const { return Walk(this); }

 private:
  int32_t size_ = 0;
  Matrix<bool> data_;
};

}  // namespace board
