-- A Lua component class: each instance's behaviour table inherits these
-- functions through its metatable (see CreateLuaComponent in entry.lua).
local Ticker = {}
Ticker.__index = Ticker

function Ticker:Start()
  self.frames = 0
  print("demo: " .. self.sceneObject.name .. " Start")
end

function Ticker:Update()
  self.frames = self.frames + 1
  if self.frames <= 2 then
    print("demo: " .. self.sceneObject.name .. " Update " .. self.frames)
  end
end

function Ticker:OnDestroy()
  print("demo: " .. self.sceneObject.name .. " OnDestroy after " .. self.frames .. " updates")
end

return Ticker
