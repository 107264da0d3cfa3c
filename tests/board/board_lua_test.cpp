#include "board/board_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/board_definition.h"
#include "board/cs_element_pattern_helper.h"
#include "board/element.h"
#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"

namespace {

using board::BoardDefinition;

// A Lua environment that sees the board types. Lua checks with assert(), which fails the
// test; `describe` writes a result list the way Describe() below does.
class BoardLuaTest : public ::testing::Test {
 protected:
  // The types are registered before the environment is created, and the chunk then finds them
  // through the global CS. Helper and describe are Lua globals, so later chunks of the same test
  // can use them.
  BoardLuaTest() {
    board::RegisterLuaTypes();
    lua_ = std::make_unique<scripting::LuaEnvironment>();
    Run(R"lua(
      Helper = CS.CSElementPatternHelper
      function describe(list)
        local out = {}
        for i = 0, list.Count - 1 do
          local p = list[i]
          local cells = {}
          for j = 0, p.XList.Count - 1 do
            cells[#cells + 1] = "(" .. p.XList[j] .. "," .. p.YList[j] .. ")"
          end
          out[#out + 1] = p.Type .. "/" .. p.Element .. ":" .. table.concat(cells)
        end
        return table.concat(out, " ")
      end
    )lua");
  }
  ~BoardLuaTest() override { lua_->Dispose(); }

  void Run(const std::string& code) { testsupport::RunLua(*lua_, code); }
  std::string Text(const std::string& global) { return lua_->GetGlobal<std::string>(global); }

  // Writes type/element:cells, records separated by a space, as in "3/4:(0,0)(0,1)(0,2)" for a
  // vertical run of three 4s. The Lua describe must give the same text, character for character.
  // Both lists must be present and YList at least as long as XList, which sets the loop's length.
  static std::string Describe(const std::vector<board::CSMatchPatternInfo>& records) {
    std::ostringstream out;
    for (size_t i = 0; i < records.size(); ++i) {
      out << (i ? " " : "") << records[i].Type << "/" << records[i].Element << ":";
      for (size_t j = 0; j < records[i].XList->size(); ++j) {
        out << "(" << (*records[i].XList)[j] << "," << (*records[i].YList)[j] << ")";
      }
    }
    return out.str();
  }

  std::unique_ptr<scripting::LuaEnvironment> lua_;
};

TEST_F(BoardLuaTest, ArrayInHostListsOutCountingFromZero) {
  // Lua index 1 is cell (0, 0): the column of 4s at x = 0 and the 4 x 3 block of 2s.
  const std::vector<int32_t> codes{4, 2, 2, 2, 2,  //
                                   4, 2, 2, 2, 2,  //
                                   4, 2, 2, 2, 2,  //
                                   1, 1, 1, 1, 3};
  // Builds a table literal such as {4,2,...,3,}; Lua allows the trailing comma.
  std::string array = "{";
  for (int32_t c : codes) array += std::to_string(c) + ",";
  array += "}";
  Run("result = describe(Helper.FindAllPatternsOnBoardCS(5, 4, " + array + "))");
  const std::string expected =
      Describe(board::CSElementPatternHelper::FindAllPatternsOnBoardCS(5, 4, codes));
  // The literal pins the C++ result too, so the two sides can't pass by agreeing on a wrong
  // answer. The twelve 2s split into records of seven and five cells with none shared, and the
  // four 1s in the bottom row give no record, since 1 means None.
  EXPECT_EQ(expected,
            "3/4:(0,0)(0,1)(0,2) 6/2:(1,0)(2,0)(3,0)(1,1)(1,2)(2,2)(3,2) "
            "6/2:(4,0)(2,1)(3,1)(4,1)(4,2)");
  EXPECT_EQ(Text("result"), expected);
}

TEST_F(BoardLuaTest, ResultListsAreHostListsNotTables) {
  // Code 0 is an ordinary element here, unlike 1: three of them in a row give one record of type
  // 3.
  Run(R"(
    local r = Helper.FindAllPatternsOnBoardCS(3, 1, {0, 0, 0})
    assert(type(r) == "userdata" and r.Count == 1 and #r == 1)
    local p = r[0]
    assert(type(p.XList) == "userdata" and p.XList.Count == 3 and p.XList[0] == 0)
    assert(p.XList[2] == 2 and p.YList[2] == 0)
    assert(math.type(p.Type) == "integer" and p.Type == 3 and p.Element == 0)
    assert(not pcall(function() return r[1] end), "index Count is out of range")
    assert(not pcall(function() return p.XList[-1] end))
    -- The record is shared: a change made through the list is seen on the next read.
    r[0].Type = 9
    assert(r[0].Type == 9)
    p.XList:Add(7)
    assert(r[0].XList.Count == 4 and r[0].XList[3] == 7)
  )");
}

// The names Lua builds boards with and reads records by are the search's own codes, as
// plain integers: they go into the element list and compare with Type and Element.
TEST_F(BoardLuaTest, ElementAndPatternTypeNamesAreTheSearchCodes) {
  const std::pair<const char*, int32_t> names[] = {
      {"BoardElement.None", static_cast<int32_t>(board::Element::None)},
      {"BoardElement.Earth", static_cast<int32_t>(board::Element::Earth)},
      {"BoardElement.Water", static_cast<int32_t>(board::Element::Water)},
      {"BoardElement.Fire", static_cast<int32_t>(board::Element::Fire)},
      {"BoardElement.Wind", static_cast<int32_t>(board::Element::Wind)},
      {"MatchPatternType.Line3", static_cast<int32_t>(board::MatchPatternType::Line3)},
      {"MatchPatternType.Line4", static_cast<int32_t>(board::MatchPatternType::Line4)},
      {"MatchPatternType.Line5", static_cast<int32_t>(board::MatchPatternType::Line5)},
      {"MatchPatternType.Cross", static_cast<int32_t>(board::MatchPatternType::Cross)},
  };
  for (const auto& [name, value] : names) {
    Run(std::string("code = CS.") + name + " assert(math.type(code) == 'integer')");
    EXPECT_EQ(lua_->GetGlobal<int64_t>("code"), value) << name;
  }
  Run(R"(
    local E, P = CS.BoardElement, CS.MatchPatternType
    -- An L of Fire, a line of three Water below it, None between.
    local board = {E.Fire,  E.Fire, E.Fire,
                   E.Fire,  E.None, E.None,
                   E.Fire,  E.None, E.None,
                   E.Water, E.Water, E.Water}
    local found = Helper.FindAllPatternsOnBoardCS(3, 4, board)
    assert(found.Count == 2, found.Count)
    assert(found[0].Type == P.Cross and found[0].Element == E.Fire)
    assert(found[1].Type == P.Line3 and found[1].Element == E.Water)
    -- A board of None only holds no pattern.
    assert(Helper.FindAllPatternsOnBoardCS(3, 1, {E.None, E.None, E.None}).Count == 0)
    assert(not pcall(function() E.Fire = 9 end), "the names are read-only")
  )");
}

TEST_F(BoardLuaTest, ValueIsAnInteger) {
  // An empty board scores 0 even with a nil list, whereas nil for a board that has cells is an
  // error.
  Run(R"(
    local v = Helper.EstimateBoardValueCS(3, 3, {2,2,2, 2,2,2, 2,2,2})
    assert(math.type(v) == "integer" and v == 127, tostring(v))
    assert(Helper.EstimateBoardValueCS(4, 1, {5, 5, 5, 5}) == 3)
    assert(Helper.EstimateBoardValueCS(0, 0, nil) == 0)
  )");
}

TEST_F(BoardLuaTest, HostListAndIntegralFloatsAreAccepted) {
  // Assigning a table converts it, so reading XList back gives a host list, which the search then
  // takes directly. 2.0 passes because it has an exact integer value. In the last call only the
  // first two of four entries lie on the 2 x 1 board, too few for a match.
  Run(R"(
    local info = CS.CSMatchPatternInfo()
    info.XList = {6, 6, 6, 6}          -- a Lua array becomes a host list
    assert(type(info.XList) == "userdata")
    result = describe(Helper.FindAllPatternsOnBoardCS(4, 1, info.XList))
    assert(Helper.EstimateBoardValueCS(3, 1, {2.0, 2, 2}) == 1)
    assert(Helper.EstimateBoardValueCS(2, 1, {2, 2, 2, 2}) == 0, "entries past the board")
  )");
  EXPECT_EQ(Text("result"), "4/6:(0,0)(1,0)(2,0)(3,0)");
}

TEST_F(BoardLuaTest, RecordConstructorAndWritableMembers) {
  // A record made in Lua starts with nil lists, and nil can be assigned again later. describe
  // can't be used on such a record, because it reads XList.Count.
  Run(R"(
    local info = CS.CSMatchPatternInfo()
    assert(info.Type == 0 and info.Element == 0 and info.XList == nil and info.YList == nil)
    info.Type = 6
    info.Element = 4
    info.YList = {1, 2}
    assert(info.Type == 6 and info.Element == 4 and info.YList.Count == 2 and info.YList[1] == 2)
    info.YList = nil
    assert(info.YList == nil)
  )");
}

TEST_F(BoardLuaTest, FailuresBecomeLuaErrorsAfterTheSizeIsWritten) {
  struct Case {
    const char* call;
    const char* message_part;
    int32_t width;
    int32_t height;
  };
  // The first list has 5 entries for 6 cells, and the message must contain that 5. The last case
  // has both a negative width and a nil list: the size is checked first, so "negative" is the
  // error reported.
  const Case cases[] = {
      {"Helper.FindAllPatternsOnBoardCS(3, 2, {2, 2, 2, 2, 2})", "5", 3, 2},
      {"Helper.EstimateBoardValueCS(3, 2, {})", "0", 3, 2},
      {"Helper.FindAllPatternsOnBoardCS(2, 2, nil)", "missing", 2, 2},
      {"Helper.EstimateBoardValueCS(-1, 4, {2})", "negative", -1, 4},
      {"Helper.FindAllPatternsOnBoardCS(-2, 0, nil)", "negative", -2, 0},
  };
  for (const Case& c : cases) {
    // No case uses 99, so finding the case's own size afterwards proves that the failing call
    // wrote it.
    BoardDefinition::SetHorizontalTiles(99);
    BoardDefinition::SetVerticalTiles(99);
    // The call sits inside a function so that errors from converting its arguments are caught too.
    // ok and message are left global for GetGlobal to read.
    Run(std::string("ok, message = pcall(function() return ") + c.call + " end)");
    EXPECT_FALSE(lua_->GetGlobal<bool>("ok")) << c.call;
    EXPECT_NE(Text("message").find(c.message_part), std::string::npos)
        << c.call << ": " << Text("message");
    EXPECT_EQ(BoardDefinition::HorizontalTiles(), c.width) << c.call;
    EXPECT_EQ(BoardDefinition::VerticalTiles(), c.height) << c.call;
  }
}

// Arguments that cannot be converted fail before anything is called: the size stays as it was.
// The whole array is converted, as any list argument is, entries past the board included.
TEST_F(BoardLuaTest, UnconvertibleArgumentsAreRefused) {
  // A string of digits is refused although Lua arithmetic would accept it, and 2^40 is integral
  // but doesn't fit in 32 bits. Leaving out the list differs from passing nil, which converts and
  // fails only later, after the size is written.
  const char* calls[] = {
      "Helper.FindAllPatternsOnBoardCS(3, 1, {2, 2.5, 2})",
      "Helper.FindAllPatternsOnBoardCS(3, 1, {2, '2', 2})",
      "Helper.EstimateBoardValueCS(3, 1, {2, 2, 2^40})",
      "Helper.EstimateBoardValueCS(3, 1, {2, 2, 2, 'past the board'})",
      "Helper.EstimateBoardValueCS(3.5, 1, {2, 2, 2})",
      "Helper.EstimateBoardValueCS(3, 1, 'abc')",
      "Helper.EstimateBoardValueCS(3, 1)",
  };
  for (const char* call : calls) {
    BoardDefinition::SetHorizontalTiles(99);
    Run(std::string("ok, message = pcall(function() return ") + call + " end)");
    EXPECT_FALSE(lua_->GetGlobal<bool>("ok")) << call;
    EXPECT_EQ(BoardDefinition::HorizontalTiles(), 99) << call << ": " << Text("message");
  }
}

}  // namespace

namespace {

// Arrays are read in batches: lengths around the batch size, and a bad entry in the last one.
TEST_F(BoardLuaTest, ArraysOfEveryLengthAreReadWhole) {
  // 15 to 17 and 31 to 33 straddle multiples of 16; 1 is too short for any match.
  for (int n : {1, 3, 15, 16, 17, 31, 32, 33, 100}) {
    const std::string size = std::to_string(n);
    // The same table serves as a row for the value and as a column for the count. Its last entry
    // is spoiled only after both results are taken, so one chunk covers success and failure.
    Run("local t = {} for i = 1, " + size + " do t[i] = 4 end\n" +
        "value = Helper.EstimateBoardValueCS(" + size + ", 1, t)\n" +
        "count = Helper.FindAllPatternsOnBoardCS(1, " + size + ", t).Count\n" + "t[" + size +
        "] = 'x'\n" + "ok, message = pcall(Helper.EstimateBoardValueCS, " + size + ", 1, t)");
    const std::vector<int32_t> row(static_cast<size_t>(n), 4);
    EXPECT_EQ(lua_->GetGlobal<int32_t>("value"),
              board::CSElementPatternHelper::EstimateBoardValueCS(n, 1, row))
        << n;
    EXPECT_EQ(lua_->GetGlobal<int32_t>("count"),
              static_cast<int32_t>(
                  board::CSElementPatternHelper::FindAllPatternsOnBoardCS(1, n, row).size()))
        << n;
    EXPECT_FALSE(lua_->GetGlobal<bool>("ok")) << n;
    // The index is Lua's own, counted from 1, so for 17 entries the bad one is "index 17 ". The
    // trailing space keeps 3 from matching a message about 33.
    EXPECT_NE(Text("message").find("index " + size + " "), std::string::npos) << Text("message");
  }
}

}  // namespace
