#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/cs_element_pattern_helper.h"
#include "board/cs_match_pattern_info.h"
#include "board/matrix.h"

// A plain, step-by-step transcription of the pattern search and the board value, written for
// clarity and nothing else. The product is checked against it; it is not part of the product.
namespace board_oracle {

using board::BoardPosition;
using board::BoardPositionSet;
using board::Element;
using board::Matrix;
using MatchPatternInfo = board::CSElementPatternHelper::MatchPatternInfo;

// A null `elements` stands for a missing list.
std::vector<board::CSMatchPatternInfo> FindAllPatternsOnBoardCS(
    int32_t horizontalTiles, int32_t verticalTiles, const std::vector<int32_t>* elements);
int32_t EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                             const std::vector<int32_t>* elements);

// The steps, in calling order.
Matrix<Element> GetElementMap(const std::vector<int32_t>* elements);
std::vector<MatchPatternInfo> FindAllPatternsOnBoard(const Matrix<Element>& elementMap);
void FindElementRegion(const Matrix<Element>& elementMap, BoardPosition position,
                       Matrix<bool>& visitedFlags, BoardPositionSet& elementRegion);
std::vector<MatchPatternInfo> FindAllMatchPatternsInRegion(BoardPositionSet& region);
std::optional<MatchPatternInfo> FindOnePattern(const BoardPositionSet& elementRegion);
std::optional<MatchPatternInfo> CheckLinePattern(const BoardPositionSet& elementRegion,
                                                 int32_t length);
std::optional<MatchPatternInfo> CheckLinePatternOnOnePoint(const BoardPositionSet& elementRegion,
                                                           int32_t length, BoardPosition position);
std::optional<MatchPatternInfo> CheckCrossPattern(const BoardPositionSet& elementRegion);
std::optional<MatchPatternInfo> CheckCrossPatternOnOnePoint(const BoardPositionSet& elementRegion,
                                                            BoardPosition position);
void TryAttachPositions(BoardPositionSet& positionSet, BoardPositionSet& region);

}  // namespace board_oracle
