-- The board: a grid of gem codes, width x height cells addressed by column x
-- and row y, both from 0; row 0 is the top row, gems fall towards larger y.
-- Cells are kept row after row (cell (x, y) at index x + width * y + 1),
-- which is the list the board analysis takes.
local Board = {}
Board.__index = Board

local Element = CS.BoardElement

-- A cell without a gem: the element code the board analysis never matches.
Board.EMPTY = Element.None
-- The gem codes a level deals: six kinds, each with its own sprite. The
-- analysis names four; any other code but None is an element as good.
Board.GEMS = {Element.Earth, Element.Water, Element.Fire, Element.Wind, Element.Wind + 1,
              Element.Wind + 2}

function Board.New(width, height)
  local cells = {}
  for i = 1, width * height do cells[i] = Board.EMPTY end
  return setmetatable({width = width, height = height, cells = cells}, Board)
end

-- A board written as rows of digits, top row first; "." is an empty cell:
-- Board.FromRows({"234", "342"}).
function Board.FromRows(rows)
  local board = Board.New(#rows[1], #rows)
  for y, row in ipairs(rows) do
    if #row ~= board.width then
      error("row " .. y .. " is not " .. board.width .. " cells wide", 2)
    end
    for x = 1, #row do
      local c = row:sub(x, x)
      board:Set(x - 1, y - 1, c == "." and Board.EMPTY or tonumber(c))
    end
  end
  return board
end

function Board:ToRows()
  local rows = {}
  for y = 0, self.height - 1 do
    local row = {}
    for x = 0, self.width - 1 do
      local code = self:Get(x, y)
      row[x + 1] = code == Board.EMPTY and "." or tostring(code)
    end
    rows[y + 1] = table.concat(row)
  end
  return rows
end

-- Whether (x, y) is a cell: whole numbers within the board.
function Board:Contains(x, y)
  return type(x) == "number" and type(y) == "number" and x % 1 == 0 and y % 1 == 0
      and x >= 0 and x < self.width and y >= 0 and y < self.height
end

function Board:Get(x, y)
  return self.cells[x + self.width * y + 1]
end

function Board:Set(x, y, code)
  self.cells[x + self.width * y + 1] = code
end

-- Exchanges the gems of two cells, each given as {x = ..., y = ...}.
function Board:Swap(a, b)
  local first = self:Get(a.x, a.y)
  self:Set(a.x, a.y, self:Get(b.x, b.y))
  self:Set(b.x, b.y, first)
end

function Board:Copy()
  local board = Board.New(self.width, self.height)
  table.move(self.cells, 1, #self.cells, 1, board.cells)
  return board
end

function Board:Equals(other)
  if self.width ~= other.width or self.height ~= other.height then return false end
  for i = 1, #self.cells do
    if self.cells[i] ~= other.cells[i] then return false end
  end
  return true
end

return Board
