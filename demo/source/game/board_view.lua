-- The board on the screen: a cell under every square, a gem sprite on every
-- gem, and a level's moves played out with tweens: the swap, matched gems
-- fading, gems falling and new ones dropping in from above the board (the
-- gem layer's mask hides them until they enter). The rules have already
-- resolved the move; this only shows the steps they report.
local BoardLayout = require("game.board_layout")
local GemSprites = require("game.gem_sprites")

local BoardView = {}
BoardView.__index = BoardView

BoardView.SWAP_SECONDS = 0.15
BoardView.FADE_SECONDS = 0.2
BoardView.FALL_SECONDS = 0.35
BoardView.CELL_COLORS = {{0.16, 0.2, 0.34, 1}, {0.2, 0.25, 0.41, 1}}
BoardView.SELECTED_COLOR = {0.95, 0.8, 0.35, 1}

local E = CS.Engine
local T = CS.Tweening

local function Color(rgba) return E.Color(rgba[1], rgba[2], rgba[3], rgba[4]) end

-- Runs fn once `seconds` of play have passed.
local function After(seconds, fn)
  T.Tweens.Sequence():ThenWait(seconds):ThenCall(fn)
end

function BoardView:Index(x, y) return x + self.width * y + 1 end

-- Makes the cells, once: cell (x, y) is the object Cells/Cell<x><y>.
function BoardView:Build(width, height)
  if self.cells then return end
  self.width, self.height = width, height
  self.cells, self.gems = {}, {}
  self.gemLayer = self.sceneObject:FindChild("Gems")
  self.gemPrefab = E.Resources.LoadPrefab("game/gem")
  local cellPrefab = E.Resources.LoadPrefab("game/cell")
  local cellLayer = self.sceneObject:FindChild("Cells")
  for y = 0, height - 1 do
    for x = 0, width - 1 do
      local cell = E.Object.Instantiate(cellPrefab, cellLayer)
      cell.name = "Cell" .. x .. y
      cell:GetComponent(E.UI.UIRectangle).anchoredPosition = BoardLayout.Position(width, height, x, y)
      self.cells[self:Index(x, y)] = cell
      self:Select(x, y, false)
    end
  end
end

function BoardView:Cell(x, y) return self.cells[self:Index(x, y)] end

function BoardView:Select(x, y, selected)
  local shade = BoardView.CELL_COLORS[(x + y) % 2 + 1]
  self:Cell(x, y):GetComponent(E.UI.Image).color = Color(selected and BoardView.SELECTED_COLOR or shade)
end

-- The gem object on cell (x, y), or nil.
function BoardView:GemAt(x, y) return self.gems[self:Index(x, y)] end

function BoardView:NewGem(code, x, y)
  local object = E.Object.Instantiate(self.gemPrefab, self.gemLayer)
  object:GetComponent(E.UI.Image).sprite = GemSprites.Of(code)
  local rect = object:GetComponent(E.UI.UIRectangle)
  rect.anchoredPosition = BoardLayout.Position(self.width, self.height, x, y)
  return {object = object, rect = rect, code = code}
end

function BoardView:MoveGem(gem, x, y, seconds, ease)
  return gem.rect:TweenAnchoredPosition(BoardLayout.Position(self.width, self.height, x, y), seconds)
      :WithEase(ease)
end

-- Shows a board as it is, without animation (a new level, a new deal).
function BoardView:Show(board)
  self:Build(board.width, board.height)
  for _, gem in pairs(self.gems) do E.Object.Destroy(gem.object) end
  self.gems = {}
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      self.gems[self:Index(x, y)] = self:NewGem(board:Get(x, y), x, y)
    end
  end
end

-- The gems of two cells trade places on the screen.
function BoardView:SwapGems(a, b)
  local i, j = self:Index(a.x, a.y), self:Index(b.x, b.y)
  self.gems[i], self.gems[j] = self.gems[j], self.gems[i]
  self:MoveGem(self.gems[i], a.x, a.y, BoardView.SWAP_SECONDS, T.EaseKind.OutQuad)
  self:MoveGem(self.gems[j], b.x, b.y, BoardView.SWAP_SECONDS, T.EaseKind.OutQuad)
end

-- A refused swap: the gems go halfway and come back.
function BoardView:Refuse(a, b, onDone)
  local first, second = self:GemAt(a.x, a.y), self:GemAt(b.x, b.y)
  for _, pair in ipairs({{first, b}, {second, a}}) do
    local gem, toward = pair[1], pair[2]
    local start = gem.rect.anchoredPosition
    local target = BoardLayout.Position(self.width, self.height, toward.x, toward.y)
    gem.rect:TweenAnchoredPosition((start + target) * 0.5, BoardView.SWAP_SECONDS)
        :WithLoops(2, T.LoopKind.BackAndForth)
  end
  After(2 * BoardView.SWAP_SECONDS, onDone)
end

-- One step of a cascade: {cleared, falls, spawns} of match3.cascade.
function BoardView:PlayStep(step, onDone)
  for _, cell in ipairs(step.cleared) do
    local i = self:Index(cell.x, cell.y)
    local gem = self.gems[i]
    self.gems[i] = nil
    gem.object:GetComponent(E.UI.Image):TweenAlpha(0, BoardView.FADE_SECONDS)
    gem.object:TweenScale(1.3, BoardView.FADE_SECONDS)
    E.Object.Destroy(gem.object, BoardView.FADE_SECONDS)
  end
  After(BoardView.FADE_SECONDS, function()
    for _, fall in ipairs(step.falls) do
      local gem = self.gems[self:Index(fall.x, fall.fromY)]
      self.gems[self:Index(fall.x, fall.fromY)] = nil
      self.gems[self:Index(fall.x, fall.toY)] = gem
      self:MoveGem(gem, fall.x, fall.toY, BoardView.FALL_SECONDS, T.EaseKind.OutBounce)
    end
    for _, spawn in ipairs(step.spawns) do
      local gem = self:NewGem(spawn.gem, spawn.x, spawn.fromY)
      self.gems[self:Index(spawn.x, spawn.toY)] = gem
      self:MoveGem(gem, spawn.x, spawn.toY, BoardView.FALL_SECONDS, T.EaseKind.OutBounce)
    end
    After(BoardView.FALL_SECONDS, onDone)
  end)
end

-- A legal move: the swap, then each step of its cascade in turn; onStep(k)
-- as step k begins, onDone once the board on the screen is `board`.
function BoardView:PlayMove(from, to, steps, board, onStep, onDone)
  self:SwapGems(from, to)
  local function Play(k)
    if k > #steps then
      self:Check(board)
      return onDone()
    end
    onStep(k)
    self:PlayStep(steps[k], function() Play(k + 1) end)
  end
  After(BoardView.SWAP_SECONDS, function() Play(1) end)
end

-- The screen and the rules agree on every gem; a difference is a fault of
-- this module, logged as an error.
function BoardView:Check(board)
  for y = 0, board.height - 1 do
    for x = 0, board.width - 1 do
      local gem = self:GemAt(x, y)
      if not gem or gem.code ~= board:Get(x, y) then
        E.DebugLog.LogError(string.format("board view: cell %d,%d shows %s, the board has %d", x, y,
                                          gem and gem.code or "nothing", board:Get(x, y)))
        return
      end
    end
  end
end

return BoardView
