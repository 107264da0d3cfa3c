-- A module shipped ciphered in the build's resources (resources/demo/greeting.lua).
local Greeting = {}

function Greeting.Hello(name)
  return "hello from a ciphered module, " .. name
end

return Greeting
