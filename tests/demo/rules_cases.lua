-- Focused cases of the demo's match-3 rules on known boards, run as a build's
-- entry script: swaps, gravity and refill, a cascade, scoring, dealing and
-- the end of a level. Prints "rules cases: N checks, M failed" and quits.
local Board = require("match3.board")
local Cascade = require("match3.cascade")
local Deal = require("match3.deal")
local Gravity = require("match3.gravity")
local Level = require("match3.level")
local Moves = require("match3.moves")
local Patterns = require("match3.patterns")
local Random = require("match3.random")
local Scoring = require("match3.scoring")
local Swap = require("match3.swap")
local Check = require("testing.check")

local function Cell(x, y) return {x = x, y = y} end

-- Swaps on a board without a match: which are moves, and why the others are not.
do
  local rows = {
    "22343",
    "45256",
    "34565",
    "56434",
  }
  local board = Board.FromRows(rows)
  Check.Equal(#Patterns.Find(board), 0, "the swap board starts without a match")
  local cases = {
    {Cell(2, 0), Cell(2, 1), true, nil, "a line of three in row 0"},
    {Cell(2, 1), Cell(2, 0), true, nil, "the same swap the other way"},
    {Cell(3, 2), Cell(3, 1), true, nil, "a 5 down into row 2 makes a line of three 5s"},
    {Cell(0, 0), Cell(0, 1), false, "no match", "neighbours in a column, nothing lines up"},
    {Cell(0, 0), Cell(1, 0), false, "the same gem", "two equal gems"},
    {Cell(0, 0), Cell(2, 0), false, "not neighbours", "two cells apart"},
    {Cell(0, 0), Cell(1, 1), false, "not neighbours", "diagonal neighbours"},
    {Cell(1, 1), Cell(1, 1), false, "not neighbours", "a cell with itself"},
    {Cell(4, 3), Cell(5, 3), false, "off the board", "past the right edge"},
    {Cell(0, -1), Cell(0, 0), false, "off the board", "above the top row"},
    {Cell(0.5, 0), Cell(1.5, 0), false, "off the board", "between cells"},
    {{x = 2.0, y = 0.0}, Cell(2, 1), true, nil, "whole numbers as floats name cells"},
    {{x = "2", y = 0}, Cell(2, 1), false, "off the board", "a coordinate that is not a number"},
  }
  for _, case in ipairs(cases) do
    local legal, reason = Swap.Check(board, case[1], case[2])
    Check.Equal({legal, reason}, {case[3], case[4]}, "swap: " .. case[5])
  end
  Check.Equal(board:ToRows(), rows, "checking swaps leaves the board as it was")
  Check.Equal(Board.FromRows({"2.3", "323"}):ToRows(), {"2.3", "323"},
              "empty cells read and written")
  local empty = Board.FromRows({"2.2", "323"})
  Check.Equal({Swap.Check(empty, Cell(1, 0), Cell(1, 1))}, {false, "an empty cell"},
              "swap: a gem into an empty cell")

  -- Every legal swap once, from the cell first in scan order.
  local expected = {
    {from = Cell(2, 0), to = Cell(2, 1)},
    {from = Cell(2, 1), to = Cell(2, 2)},
    {from = Cell(3, 1), to = Cell(3, 2)},
  }
  Check.Equal(Moves.All(board), expected, "moves: every legal swap")
  Check.Equal(Moves.Hint(board), expected[1], "hint: the first legal move")
  Check.Equal(Moves.Hint(Board.FromRows({"23", "45"})), nil, "hint: none on a board without a move")
end

-- Gravity: gems fall over the holes below them; new gems come in stacked above each column.
do
  local board = Board.FromRows({
    "2.4",
    ".3.",
    "5.4",
    "..6",
  })
  Check.Equal(Gravity.Fall(board), {
    {x = 0, fromY = 2, toY = 3, gem = 5}, {x = 0, fromY = 0, toY = 2, gem = 2},
    {x = 1, fromY = 1, toY = 3, gem = 3},
    {x = 2, fromY = 0, toY = 1, gem = 4},
  }, "gravity: the falls, lowest gem of each column first")
  Check.Equal(board:ToRows(), {"...", "..4", "2.4", "536"}, "gravity: the board after the fall")

  local spawns = Gravity.Refill(board, Random.New(7))
  local entries = {}
  for i, spawn in ipairs(spawns) do
    entries[i] = {spawn.x, spawn.fromY, spawn.toY}
    Check.That(board:Get(spawn.x, spawn.toY) == spawn.gem,
               "refill: the spawned gem is on the board")
  end
  Check.Equal(entries, {{0, -2, 0}, {1, -3, 0}, {2, -1, 0}, {0, -1, 1}, {1, -2, 1}, {1, -1, 2}},
              "refill: every hole, in scan order, entering from above its column")
  for _, code in ipairs(board.cells) do
    Check.That(code ~= Board.EMPTY, "refill: no empty cell is left")
  end
end

-- Refill and dealing follow the seed alone.
do
  local function RefillOfEmpty(seed)
    local board = Board.New(8, 8)
    Gravity.Refill(board, Random.New(seed))
    return board:ToRows()
  end
  Check.Equal(RefillOfEmpty(42), RefillOfEmpty(42), "refill: the same seed gives the same gems")
  Check.That(Check.Describe(RefillOfEmpty(42)) ~= Check.Describe(RefillOfEmpty(43)),
             "refill: another seed gives other gems")
  local kinds = {}
  for _, row in ipairs(RefillOfEmpty(42)) do
    for code in row:gmatch(".") do kinds[tonumber(code)] = true end
  end
  local all = true
  for _, gem in ipairs(Board.GEMS) do all = all and kinds[gem] end
  Check.That(all, "refill: all six gems come in")
  local function Dealt(seed) return Deal.New(8, 8, Random.New(seed)):ToRows() end
  Check.Equal(Dealt(5), Dealt(5), "deal: the same seed deals the same board")
  Check.That(Check.Describe(Dealt(5)) ~= Check.Describe(Dealt(6)),
             "deal: another seed, another board")

  -- Every gem kind comes up; draws stay in range, for seeds of any sign.
  for _, seed in ipairs({0, -1, math.maxinteger, math.mininteger}) do
    local random, seen, inRange = Random.New(seed), {}, true
    for _ = 1, 600 do
      local n = random:Below(6)
      inRange = inRange and n >= 0 and n < 6
      seen[n] = true
    end
    local kinds = 0
    for _ in pairs(seen) do kinds = kinds + 1 end
    Check.That(inRange and kinds == 6, "random: 0 to 5 all drawn, seed " .. seed)
  end
  Check.That(not pcall(Random.New, 1.5), "random: a seed that is no integer is refused")
end

-- A cascade: the swap lines up three 2s in row 2; once they clear, column 2
-- falls onto three 3s, which clear in the second step.
do
  local board = Board.FromRows({
    "456",
    "523",
    "262",
    "643",
    "453",
  })
  Check.Equal(#Patterns.Find(board), 0, "cascade: the board starts without a match")
  Check.That(Swap.Check(board, Cell(1, 1), Cell(1, 2)), "cascade: the swap is legal")
  board:Swap(Cell(1, 1), Cell(1, 2))
  local steps, points = Cascade.Resolve(board, Random.New(1))
  Check.That(#steps >= 2, "cascade: at least two steps")
  local row2 = {Cell(0, 2), Cell(1, 2), Cell(2, 2)}
  Check.Equal(steps[1].patterns, {{type = 3, gem = 2, cells = row2}},
              "cascade: the first step clears the swapped line")
  Check.Equal(steps[1].cleared, row2, "cascade: the cells cleared first")
  Check.Equal(steps[1].falls, {
    {x = 0, fromY = 1, toY = 2, gem = 5}, {x = 0, fromY = 0, toY = 1, gem = 4},
    {x = 1, fromY = 1, toY = 2, gem = 6}, {x = 1, fromY = 0, toY = 1, gem = 5},
    {x = 2, fromY = 1, toY = 2, gem = 3}, {x = 2, fromY = 0, toY = 1, gem = 6},
  }, "cascade: the gems above the line fall one row")
  local secondLine = false
  for _, pattern in ipairs(steps[2] and steps[2].patterns or {}) do
    local column2 = {Cell(2, 2), Cell(2, 3), Cell(2, 4)}
    secondLine = secondLine or Check.Describe(pattern.cells) == Check.Describe(column2)
  end
  Check.That(secondLine, "cascade: the second step clears the column of 3s the fall made")
  local sum = 0
  for _, step in ipairs(steps) do
    Check.Equal(step.points, Scoring.PointsOfAll(step.patterns),
                "cascade: a step's points are its patterns'")
    sum = sum + step.points
  end
  Check.Equal(points, sum, "cascade: the move scores the sum of its steps")
  Check.Equal(#Patterns.Find(board), 0, "cascade: no match is left")
end

-- Scoring by pattern kind, attached cells adding nothing.
do
  local cases = {
    {{"222"}, 30, "a line of three"},
    {{"2222"}, 60, "a line of four"},
    {{"22222"}, 100, "a line of five"},
    {{"222222"}, 100, "a line of six is a line of five with a cell attached"},
    {{"222", "2..", "2.."}, 80, "an L is a cross"},
    {{"2223", "3323", "3323"}, 80 + 30, "an L of 2s and a column of three 3s"},
  }
  for _, case in ipairs(cases) do
    local patterns = Patterns.Find(Board.FromRows(case[1]))
    Check.Equal(Scoring.PointsOfAll(patterns), case[2], "scoring: " .. case[3])
  end
  Check.That(not pcall(Scoring.PointsOf, {type = 7, cells = {}}),
             "scoring: an unknown pattern type is an error")
end

-- The end of a level, and what an illegal swap costs.
do
  local function FirstMove(level) return Moves.Hint(level.board) end
  local level = Level.New({seed = 3, moves = 5, target = 1})
  local before = level.board:ToRows()
  local result = level:Play(Cell(0, 0), Cell(2, 0))
  Check.Equal({result.legal, result.reason, level.movesLeft}, {false, "not neighbours", 5},
              "level: an illegal swap costs no move")
  Check.Equal(level.board:ToRows(), before, "level: an illegal swap leaves the board")
  local move = FirstMove(level)
  result = level:Play(move.from, move.to)
  Check.Equal({result.legal, level.state, level.movesLeft}, {true, "won", 4},
              "level: won on reaching the target")
  Check.Equal(level.score, result.points, "level: the score is the move's points")
  result = level:Play(move.from, move.to)
  Check.Equal({result.legal, result.reason}, {false, "the level is over"},
              "level: no move after the end")

  for _, bad in ipairs({{seed = 3, target = 10}, {seed = 3, moves = 0, target = 10},
                        {seed = 3, moves = 2.5, target = 10}, {seed = 3, moves = 5},
                        {seed = "3", moves = 5, target = 10}}) do
    Check.That(not pcall(Level.New, bad), "level: refused, " .. Check.Describe(bad))
  end

  local hard = Level.New({seed = 3, moves = 1, target = 1000000})
  move = FirstMove(hard)
  hard:Play(move.from, move.to)
  Check.Equal({hard.state, hard.movesLeft}, {"lost", 0}, "level: lost when the moves run out")
end

-- A board left without a legal move is dealt anew; small boards run out often.
do
  local reshuffles = 0
  for seed = 1, 20 do
    local level = Level.New({seed = seed, moves = 3, target = 1000000, width = 3, height = 3})
    while not level:IsOver() do
      local move = Moves.Hint(level.board)
      local result = level:Play(move.from, move.to)
      reshuffles = reshuffles + (result.reshuffled and 1 or 0)
      if not level:IsOver() then
        Check.That(Moves.Hint(level.board) ~= nil and #Patterns.Find(level.board) == 0,
                   "reshuffle: the board has a move and no match, seed " .. seed)
      end
    end
  end
  Check.That(reshuffles > 0, "reshuffle: some 3 x 3 boards run out of moves")
end

Check.Report("rules cases")

function LuaUpdate()
  CS.HostApplication.Quit()
end
