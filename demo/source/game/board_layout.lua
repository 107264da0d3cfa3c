-- Where a board's cells sit in the board's UI rectangle: square cells of
-- CELL units, the board centred on the rectangle's pivot, row 0 on top.
local BoardLayout = {}

BoardLayout.CELL = 80

function BoardLayout.Position(width, height, x, y)
  local cell = BoardLayout.CELL
  return CS.Engine.Vector2((x - (width - 1) / 2) * cell, ((height - 1) / 2 - y) * cell)
end

return BoardLayout
