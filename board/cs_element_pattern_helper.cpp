/*
 * Runs a board search and turns what it reports into pattern records or a single score. The search
 * functions end in Search, which has PrepareBoard check the arguments, picks a bit-set search or
 * the cell-by-cell one, and hands each pattern to a sink. BufferSink gathers types, elements and
 * cells so that records can be built afterwards, while ValueSink only adds up scores. The public
 * overloads differ just in whether the list they pass on is marked present or missing.
 */
#include "board/cs_element_pattern_helper.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "board/bit_board_search.h"
#include "board/board_definition.h"
#include "board/general_search.h"
#include "board/pattern_search.h"

namespace board {
namespace detail {
namespace {

// Writes the board size, then fails the way the search would on its way through the board:
// a negative dimension when the first grid is made, then a missing or short list when the
// first absent entry is read. False when the board has no cells and nothing is read.
bool PrepareBoard(int32_t width, int32_t height, const ElementList& elements) {
  // The size is stored before any check, so a call that throws still leaves the new size in
  // BoardDefinition.
  BoardDefinition::SetHorizontalTiles(width);
  BoardDefinition::SetVerticalTiles(height);
  if (width < 0 || height < 0) {
    throw std::length_error("board dimension is negative: " + std::to_string(width) + " x " +
                            std::to_string(height));
  }
  // Widened before multiplying: 65536 x 65536 is 4294967296 cells, which 32 bits cannot hold.
  const int64_t cells = static_cast<int64_t>(width) * height;
  // Tested ahead of the list, so a 0 x 5 board with a missing list succeeds and yields no
  // patterns.
  if (cells == 0) return false;
  if (!elements.present) throw std::invalid_argument("the list of element codes is missing");
  // The count is positive here, so the cast loses nothing. The message names the first absent
  // index: 10 codes for a 4 x 3 board report that there is no entry 10.
  if (elements.size < static_cast<uint64_t>(cells)) {
    throw std::out_of_range("the list of element codes has no entry " +
                            std::to_string(elements.size) + " (the " + std::to_string(width) +
                            " x " + std::to_string(height) + " board needs " +
                            std::to_string(cells) + ")");
  }
  return true;
}

// The sink is a template parameter, so its kWantsCells is known at compile time and GeneralSearch
// can leave out the cell loop for a sink that needs no cells.
template <typename Sink>
void Search(SearchPath path, int32_t width, int32_t height, const ElementList& elements,
            Sink& sink) {
  if (!PrepareBoard(width, height, elements)) return;
  // Known only at run time, yet BitBoard takes it as a template argument, so both values are
  // spelled out for each size below.
  const bool narrow = NarrowBoard(width);
  // The smaller size is tried first. A board that fits neither size, or a caller asking for
  // kGeneral, ends in the last branch.
  if (path == SearchPath::kAutomatic && FitsBits<2>(width, height)) {
    if (narrow) {
      BitBoard<2, true>{width + 1}.Search(width, height, elements.data, sink);
    } else {
      BitBoard<2, false>{width + 1}.Search(width, height, elements.data, sink);
    }
  } else if (path == SearchPath::kAutomatic && FitsBits<4>(width, height)) {
    if (narrow) {
      BitBoard<4, true>{width + 1}.Search(width, height, elements.data, sink);
    } else {
      BitBoard<4, false>{width + 1}.Search(width, height, elements.data, sink);
    }
  } else {
    GeneralSearch(width, height, elements.data).Search(sink);
  }
}

// Collects the patterns of one call in buffers that are kept for the next call, so that the
// records can be made with their exact sizes.
class BufferSink {
 public:
  static constexpr bool kWantsCells = true;

  // Cells of all patterns lie end to end in xs_ and ys_; first and count cut out one pattern's
  // slice. If a pattern of 5 cells is followed by one of 3, the second has first 5 and count 3,
  // covering slots 5 to 7.
  struct Entry {
    int32_t type;
    int32_t element;
    size_t first;
    size_t count;
  };

  // Clearing a vector keeps its capacity, so later calls reuse the memory.
  void Clear() {
    entries_.clear();
    xs_.clear();
    ys_.clear();
  }
  // Must be called before the pattern's own cells arrive, because the current length of xs_ is
  // taken as the start of its slice.
  void Pattern(MatchPatternType type, int32_t element, int32_t cell_count) {
    entries_.push_back(
        {static_cast<int32_t>(type), element, xs_.size(), static_cast<size_t>(cell_count)});
  }
  void Cell(int32_t x, int32_t y) {
    xs_.push_back(x);
    ys_.push_back(y);
  }

  const std::vector<Entry>& Entries() const { return entries_; }

  // The record of one entry; both lists share one allocation.
  void Fill(const Entry& e, CSMatchPatternInfo& record) const {
    struct Lists {
      IntList x, y;
    };
    auto lists = std::make_shared<Lists>();
    const auto from = static_cast<std::ptrdiff_t>(e.first);
    const auto to = static_cast<std::ptrdiff_t>(e.first + e.count);
    lists->x.assign(xs_.begin() + from, xs_.begin() + to);
    lists->y.assign(ys_.begin() + from, ys_.begin() + to);
    record.Type = e.type;
    record.Element = e.element;
    // Each pointer aims at one list but shares ownership of the whole Lists object, so keeping
    // either one keeps both lists alive.
    record.XList = std::shared_ptr<IntList>(lists, &lists->x);
    record.YList = std::shared_ptr<IntList>(lists, &lists->y);
  }

 private:
  std::vector<Entry> entries_;
  std::vector<int32_t> xs_;
  std::vector<int32_t> ys_;
};

// Only the thread that runs Lua calls the search; one buffer per thread keeps it safe anyway.
BufferSink& SearchInto(SearchPath path, int32_t width, int32_t height,
                       const ElementList& elements) {
  thread_local BufferSink buffer;
  // Also drops whatever a search that threw halfway left behind. The returned reference is good
  // only until the next search on the same thread overwrites the buffer.
  buffer.Clear();
  Search(path, width, height, elements, buffer);
  return buffer;
}

class ValueSink {
 public:
  static constexpr bool kWantsCells = false;

  void Pattern(MatchPatternType, int32_t, int32_t cell_count) {
    // The sum wraps in 32 bits on boards with huge patterns.
    value_ += static_cast<uint32_t>(PatternScore(cell_count));
  }
  void Cell(int32_t, int32_t) {}

  int32_t Value() const { return static_cast<int32_t>(value_); }

 private:
  // Unsigned, because overflow of a signed sum would be undefined behaviour.
  uint32_t value_ = 0;
};

// Fill copies the cells out of the thread's buffer, so the returned records stay intact when the
// next search reuses it.
std::vector<CSMatchPatternInfo> FindWith(SearchPath path, int32_t width, int32_t height,
                                         const ElementList& elements) {
  const BufferSink& buffer = SearchInto(path, width, height, elements);
  std::vector<CSMatchPatternInfo> records(buffer.Entries().size());
  for (size_t i = 0; i < records.size(); ++i) buffer.Fill(buffer.Entries()[i], records[i]);
  return records;
}

int32_t EstimateWith(SearchPath path, int32_t width, int32_t height, const ElementList& elements) {
  ValueSink sink;
  Search(path, width, height, elements, sink);
  return sink.Value();
}

// Borrows the caller's memory without copying. An empty span still counts as present, so on a
// board with cells it fails as too short, not as missing.
ElementList Present(std::span<const int32_t> elements) {
  return {elements.data(), elements.size(), true};
}
constexpr ElementList kMissing{nullptr, 0, false};

}  // namespace

std::vector<std::shared_ptr<CSMatchPatternInfo>> FindAllPatternsShared(
    int32_t horizontalTiles, int32_t verticalTiles, const ElementList& elements) {
  const BufferSink& buffer =
      SearchInto(SearchPath::kAutomatic, horizontalTiles, verticalTiles, elements);
  std::vector<std::shared_ptr<CSMatchPatternInfo>> records;
  records.reserve(buffer.Entries().size());
  for (const BufferSink::Entry& e : buffer.Entries()) {
    // Each record is its own shared object; emplace_back returns the pointer just stored, and Fill
    // writes through it.
    buffer.Fill(e, *records.emplace_back(std::make_shared<CSMatchPatternInfo>()));
  }
  return records;
}

int32_t EstimateBoardValue(int32_t horizontalTiles, int32_t verticalTiles,
                           const ElementList& elements) {
  return EstimateWith(SearchPath::kAutomatic, horizontalTiles, verticalTiles, elements);
}

// Signs are tested first because PrepareBoard has not run here to reject negative sizes. Only the
// larger size is asked about, the last one Search tries before the general path.
bool FitsBitBoard(int32_t horizontalTiles, int32_t verticalTiles) {
  return horizontalTiles >= 0 && verticalTiles >= 0 && FitsBits<4>(horizontalTiles, verticalTiles);
}

// Three cells score 2^1 - 1 = 1, four score 3 and five score 7. Two cells give 0, and fewer give
// -1 because the power is then cut to 0.
int32_t PatternScore(int32_t cells) {
  const int32_t exponent = cells - 2;
  // The power 2^exponent truncated to an integer: 0 below 2^0, the 32-bit maximum above it.
  int32_t power;
  if (exponent < 0) {
    power = 0;
  } else if (exponent >= 31) {
    // A shift by 31 would not fit a positive int32_t, so from 33 cells on the score stays at
    // 2147483646.
    power = std::numeric_limits<int32_t>::max();
  } else {
    power = int32_t{1} << exponent;
  }
  return power - 1;
}

std::vector<CSMatchPatternInfo> FindAllPatterns(SearchPath path, int32_t horizontalTiles,
                                                int32_t verticalTiles,
                                                std::span<const int32_t> elements) {
  return FindWith(path, horizontalTiles, verticalTiles, Present(elements));
}

int32_t EstimateBoardValue(SearchPath path, int32_t horizontalTiles, int32_t verticalTiles,
                           std::span<const int32_t> elements) {
  return EstimateWith(path, horizontalTiles, verticalTiles, Present(elements));
}

}  // namespace detail

std::vector<CSMatchPatternInfo> CSElementPatternHelper::FindAllPatternsOnBoardCS(
    int32_t horizontalTiles, int32_t verticalTiles, std::span<const int32_t> elements) {
  return detail::FindWith(detail::SearchPath::kAutomatic, horizontalTiles, verticalTiles,
                          detail::Present(elements));
}

// Passing nullptr selects this overload, which lets the search tell a missing list from an empty
// one.
std::vector<CSMatchPatternInfo> CSElementPatternHelper::FindAllPatternsOnBoardCS(
    int32_t horizontalTiles, int32_t verticalTiles, std::nullptr_t) {
  return detail::FindWith(detail::SearchPath::kAutomatic, horizontalTiles, verticalTiles,
                          detail::kMissing);
}

int32_t CSElementPatternHelper::EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                                                     std::span<const int32_t> elements) {
  return detail::EstimateWith(detail::SearchPath::kAutomatic, horizontalTiles, verticalTiles,
                              detail::Present(elements));
}

int32_t CSElementPatternHelper::EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                                                     std::nullptr_t) {
  return detail::EstimateWith(detail::SearchPath::kAutomatic, horizontalTiles, verticalTiles,
                              detail::kMissing);
}

}  // namespace board
