-- The CDN's version of demo/greeting.lua (make run publishes it): it differs
-- from the build's own copy, so the shell downloads it before the game starts.
local Greeting = {}

function Greeting.Hello(name)
  return "hello from a module downloaded from the CDN, " .. name
end

return Greeting
