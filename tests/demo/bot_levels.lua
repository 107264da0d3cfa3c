-- The bot plays 50 seeded levels, one level a frame on the runner's clock,
-- and every move is checked against rules written here afresh: a move is a
-- swap of neighbours that lines up three equal gems, the bot's is one of best
-- board value, each cascade step clears exactly the patterns the board
-- analysis finds, gems fall and new ones fill the holes, no match is left
-- when the cascade ends, and the score is the sum of the patterns cleared.
-- Prints "bot levels: N checks, M failed" and quits.
local Board = require("match3.board")
local Bot = require("match3.bot")
local Level = require("match3.level")
local Levels = require("match3.levels")
local Check = require("testing.check")
local Helper = CS.CSElementPatternHelper

local LEVELS = 50
-- The scoring rule: points by pattern type (line of three, four, five; cross).
local POINTS = {[3] = 30, [4] = 60, [5] = 100, [6] = 80}

-- Whether three equal gems stand in a row or a column.
local function HasLine(board)
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      local gem = board:Get(x, y)
      if gem ~= Board.EMPTY then
        local row = x + 2 < board.width and board:Get(x + 1, y) == gem
            and board:Get(x + 2, y) == gem
        local column = y + 2 < board.height and board:Get(x, y + 1) == gem
            and board:Get(x, y + 2) == gem
        if row or column then return true end
      end
    end
  end
  return false
end

local function IsFull(board)
  for _, code in ipairs(board.cells) do
    if code == Board.EMPTY then return false end
  end
  return true
end

-- Every swap of neighbours that lines up three, with the board value after it.
local function LegalSwaps(board)
  local swaps = {}
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      for _, to in ipairs({{x = x + 1, y = y}, {x = x, y = y + 1}}) do
        if board:Contains(to.x, to.y) then
          local copy = board:Copy()
          copy:Swap({x = x, y = y}, to)
          if HasLine(copy) then
            local value = Helper.EstimateBoardValueCS(copy.width, copy.height, copy.cells)
            swaps[#swaps + 1] = {from = {x = x, y = y}, to = to, value = value}
          end
        end
      end
    end
  end
  return swaps
end

-- The patterns of the analysis as {type, cells as "x,y" keys}.
local function AnalysisPatterns(board)
  local found = Helper.FindAllPatternsOnBoardCS(board.width, board.height, board.cells)
  local patterns = {}
  for i = 0, found.Count - 1 do
    local cells = {}
    local xs, ys = found[i].XList, found[i].YList
    for j = 0, xs.Count - 1 do cells[#cells + 1] = xs[j] .. "," .. ys[j] end
    patterns[#patterns + 1] = {type = found[i].Type, cells = cells}
  end
  return patterns
end

local function Keys(cells)
  local keys = {}
  for i, cell in ipairs(cells) do keys[i] = cell.x .. "," .. cell.y end
  return keys
end

-- Replays one cascade step on `mirror`: the step must clear what the
-- analysis finds there, let the gems fall and fill every hole. Its points by
-- the rule above.
local function ReplayStep(mirror, step, where)
  local patterns = AnalysisPatterns(mirror)
  local reported = {}
  for i, pattern in ipairs(step.patterns) do
    reported[i] = {type = pattern.type, cells = Keys(pattern.cells)}
  end
  Check.Equal(reported, patterns, where .. ": the patterns are the analysis's")
  local points, clearedKeys = 0, {}
  for _, pattern in ipairs(patterns) do
    points = points + POINTS[pattern.type]
    for _, key in ipairs(pattern.cells) do clearedKeys[#clearedKeys + 1] = key end
  end
  Check.Equal(Keys(step.cleared), clearedKeys, where .. ": the cells cleared are the patterns'")
  for _, cell in ipairs(step.cleared) do mirror:Set(cell.x, cell.y, Board.EMPTY) end

  -- Each column keeps the order of its gems, pressed to the bottom; the spawns fill the rest.
  for x = 0, mirror.width - 1 do
    local gems = {}
    for y = mirror.height - 1, 0, -1 do
      if mirror:Get(x, y) ~= Board.EMPTY then gems[#gems + 1] = mirror:Get(x, y) end
    end
    for y = mirror.height - 1, 0, -1 do mirror:Set(x, y, gems[mirror.height - y] or Board.EMPTY) end
  end
  for _, spawn in ipairs(step.spawns) do
    Check.That(mirror:Get(spawn.x, spawn.toY) == Board.EMPTY, where .. ": a gem spawns into a hole")
    mirror:Set(spawn.x, spawn.toY, spawn.gem)
  end
  Check.That(IsFull(mirror), where .. ": the spawns fill every hole")
  Check.Equal(step.points, points, where .. ": the step's points")
  return points
end

local reshuffles = 0

local function PlayAndCheck(number)
  local definition = Levels.Get(number)
  local level = Level.New(definition)
  local name = "level " .. number
  Check.That(IsFull(level.board) and not HasLine(level.board),
             name .. ": dealt full, without a match")
  local sum, moves, cascades = 0, 0, 0
  while not level:IsOver() do
    moves = moves + 1
    local where = name .. " move " .. moves
    local swaps = LegalSwaps(level.board)
    if not Check.That(#swaps > 0, where .. ": the board has a move") then break end
    local move = Bot.ChooseMove(level.board)
    local chosen
    for _, swap in ipairs(swaps) do
      if Check.Describe({swap.from, swap.to}) == Check.Describe({move.from, move.to}) then
        chosen = swap
      end
    end
    if not Check.That(chosen ~= nil, where .. ": the bot's move is legal") then break end
    for _, swap in ipairs(swaps) do
      Check.That(swap.value <= chosen.value, where .. ": no legal move has a better board value")
    end

    local mirror = level.board:Copy()
    mirror:Swap(move.from, move.to)
    local result = level:Play(move.from, move.to)
    Check.That(result.legal, where .. ": the level takes the move")
    Check.That(#result.steps >= 1, where .. ": a legal move clears at least once")
    cascades = cascades + (#result.steps > 1 and 1 or 0)
    reshuffles = reshuffles + (result.reshuffled and 1 or 0)
    for i, step in ipairs(result.steps) do
      sum = sum + ReplayStep(mirror, step, where .. " step " .. i)
    end
    Check.That(not HasLine(mirror), where .. ": no match is left after the cascade")
    if result.reshuffled then
      Check.That(IsFull(level.board) and not HasLine(level.board),
                 where .. ": dealt anew without a match")
    else
      Check.Equal(level.board:ToRows(), mirror:ToRows(), where .. ": the board is the replayed one")
    end
    Check.Equal(level.score, sum, where .. ": the score is the sum of the patterns cleared")
    Check.Equal(level.movesLeft, definition.moves - moves, where .. ": one move counted")
  end
  local expected = level.score >= definition.target and "won" or "lost"
  Check.Equal(level.state, expected, name .. ": the outcome")
  if expected == "lost" then Check.Equal(level.movesLeft, 0, name .. ": lost with no move left") end
  return level.state == "won", level.score, cascades
end

local number, won, total, cascades = 0, 0, 0, 0
function LuaUpdate()
  if number == LEVELS then
    print(string.format("bot levels: %d levels, %d won, average score %d, "
                        .. "%d moves with a cascade, %d boards dealt anew",
                        LEVELS, won, total // LEVELS, cascades, reshuffles))
    -- Both ends of a level are checked above only if both come up.
    Check.That(won > 0 and won < LEVELS, "some levels are won and some lost")
    Check.Report("bot levels")
    CS.HostApplication.Quit()
    return
  end
  number = number + 1
  local levelWon, score, levelCascades = PlayAndCheck(number)
  won, total, cascades = won + (levelWon and 1 or 0), total + score, cascades + levelCascades
end
