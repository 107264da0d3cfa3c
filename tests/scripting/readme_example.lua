local Example = CS.Example
local canvas = Example.Canvas.Instance
canvas.points:Add(Example.Point(1, 2))
canvas.points:Add(Example.Point())
print(canvas.Count, canvas.points[0].y)  -- 2  2: lists count from 0
canvas.shape = Example.Shape.Line
canvas:Draw(function(n) print("drew " .. n) end)
canvas:Draw()
Example.Steps.Each(3, function(i) print("step " .. i) end)
