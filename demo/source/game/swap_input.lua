-- The player's swaps: tap a gem and then a neighbour, or drag a gem towards
-- a neighbour. Each swap asked for goes to the function given to Attach;
-- what it means is the level's business.
local SwapInput = {}
SwapInput.__index = SwapInput

local E = CS.Engine

-- A drag shorter than this, in screen pixels, names no direction.
SwapInput.DRAG_PIXELS = 12

function SwapInput:Attach(view, onSwap, onTouch)
  self.view, self.onSwap, self.onTouch = view, onSwap, onTouch
  for y = 0, view.height - 1 do
    for x = 0, view.width - 1 do
      local cell = view:Cell(x, y)
      local here = {x = x, y = y}
      cell:GetComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = function()
        self:Tapped(here)
      end
      cell:GetComponent(CS.LuaBeginDragHandler).OnLuaBeginDrag = function(data)
        self:Dragged(here, data.position - data.pressPosition)
      end
      cell:GetComponent(CS.LuaDragHandler).OnLuaDrag = function() end
    end
  end
end

function SwapInput:Deselect()
  if self.selected then self.view:Select(self.selected.x, self.selected.y, false) end
  self.selected = nil
end

function SwapInput:Tapped(cell)
  self.onTouch()
  local selected = self.selected
  self:Deselect()
  if selected and math.abs(selected.x - cell.x) + math.abs(selected.y - cell.y) == 1 then
    self.onSwap(selected, cell)
  elseif not (selected and selected.x == cell.x and selected.y == cell.y) then
    self.selected = cell
    self.view:Select(cell.x, cell.y, true)
  end
end

-- Screen y grows upwards, board rows downwards.
function SwapInput:Dragged(cell, offset)
  self.onTouch()
  self:Deselect()
  if math.max(math.abs(offset.x), math.abs(offset.y)) < SwapInput.DRAG_PIXELS then return end
  local to
  if math.abs(offset.x) >= math.abs(offset.y) then
    to = {x = cell.x + (offset.x > 0 and 1 or -1), y = cell.y}
  else
    to = {x = cell.x, y = cell.y + (offset.y > 0 and -1 or 1)}
  end
  self.onSwap(cell, to)
end

return SwapInput
