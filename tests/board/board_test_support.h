#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/cs_element_pattern_helper.h"
#include "board/pattern_search.h"
#include "tests/board/pattern_oracle.h"

namespace board_test {

struct Board {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> codes;  // row after row
};

// Rows top to bottom; a digit is that code, '.' is None (1) and any other letter is 10 + its
// distance from 'a'.
inline Board FromPicture(std::vector<std::string> rows) {
  Board b;
  b.height = static_cast<int32_t>(rows.size());
  b.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) {
      if (c == '.') {
        b.codes.push_back(1);
      } else if (c >= '0' && c <= '9') {
        b.codes.push_back(c - '0');
      } else {
        b.codes.push_back(10 + (c - 'a'));
      }
    }
  }
  return b;
}

// A board of None with `code` on the named cells.
inline Board WithCells(int32_t width, int32_t height, int32_t code,
                       const std::vector<std::pair<int32_t, int32_t>>& cells) {
  Board b{width, height, std::vector<int32_t>(static_cast<size_t>(width) * height, 1)};
  for (auto [x, y] : cells) b.codes[static_cast<size_t>(x + width * y)] = code;
  return b;
}

inline std::string Describe(const Board& b) {
  std::ostringstream out;
  out << b.width << " x " << b.height << " board, row after row:";
  for (int32_t y = 0; y < b.height; ++y) {
    out << "\n  ";
    for (int32_t x = 0; x < b.width; ++x) {
      out << (x ? " " : "") << b.codes[static_cast<size_t>(x + b.width * y)];
    }
  }
  return out.str();
}

// A pattern in a form that compares and prints whole.
struct Record {
  int32_t type = 0;
  int32_t element = 0;
  std::vector<std::pair<int32_t, int32_t>> cells;
  friend bool operator==(const Record&, const Record&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Record& r) {
  out << "{type " << r.type << ", element " << r.element << ",";
  for (auto [x, y] : r.cells) out << " (" << x << ", " << y << ")";
  return out << "}";
}

inline std::vector<Record> ToRecords(const std::vector<board::CSMatchPatternInfo>& infos) {
  std::vector<Record> records;
  for (const board::CSMatchPatternInfo& info : infos) {
    Record r{info.Type, info.Element, {}};
    if (info.XList->size() != info.YList->size()) {
      r.cells.emplace_back(-999, -999);  // never equal to a real record
    }
    for (size_t i = 0; i < info.XList->size() && i < info.YList->size(); ++i) {
      r.cells.emplace_back((*info.XList)[i], (*info.YList)[i]);
    }
    records.push_back(std::move(r));
  }
  return records;
}

// The three implementations under test: the product as called, the product's general path,
// and the literal oracle. Each gives the records and the board value.
struct Implementation {
  std::string name;
  std::function<std::vector<Record>(const Board&)> find;
  std::function<int32_t(const Board&)> estimate;
};

inline const std::vector<Implementation>& Implementations() {
  using board::CSElementPatternHelper;
  using board::detail::SearchPath;
  static const std::vector<Implementation> kAll = {
      {"product",
       [](const Board& b) {
         return ToRecords(
             CSElementPatternHelper::FindAllPatternsOnBoardCS(b.width, b.height, b.codes));
       },
       [](const Board& b) {
         return CSElementPatternHelper::EstimateBoardValueCS(b.width, b.height, b.codes);
       }},
      {"general path",
       [](const Board& b) {
         return ToRecords(
             board::detail::FindAllPatterns(SearchPath::kGeneral, b.width, b.height, b.codes));
       },
       [](const Board& b) {
         return board::detail::EstimateBoardValue(SearchPath::kGeneral, b.width, b.height, b.codes);
       }},
      {"oracle",
       [](const Board& b) {
         return ToRecords(board_oracle::FindAllPatternsOnBoardCS(b.width, b.height, &b.codes));
       },
       [](const Board& b) {
         return board_oracle::EstimateBoardValueCS(b.width, b.height, &b.codes);
       }},
  };
  return kAll;
}

}  // namespace board_test
