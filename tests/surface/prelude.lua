-- Put before every surface script: small checks that fail the run loudly.
-- A script passes when it calls surface.pass() (at its end, or from a later
-- frame through surface.after) and nothing failed before.
surface = { failures = 0, waiting = 0 }

local function fail(message)
  surface.failures = surface.failures + 1
  print("SURFACE FAIL " .. message .. "\n" .. debug.traceback("", 3))
end

-- Checks that `condition` holds; `what` names the check in the failure line.
function surface.check(condition, what)
  if not condition then fail(tostring(what)) end
  return condition
end

function surface.equal(actual, expected, what)
  if actual ~= expected then
    fail(tostring(what) .. ": got " .. tostring(actual) .. ", expected " .. tostring(expected))
    return false
  end
  return true
end

-- Checks that `fn` raises a Lua error whose message contains `text` (plain).
function surface.fails(fn, text, what)
  local ok, message = pcall(fn)
  if ok then
    fail(tostring(what) .. ": no error (expected one with '" .. text .. "')")
  elseif not string.find(tostring(message), text, 1, true) then
    fail(tostring(what) .. ": error '" .. tostring(message) .. "' lacks '" .. text .. "'")
  end
end

-- Every member in `names` is present (not nil) on `object` (a type or an object).
function surface.has(object, names, what)
  for _, name in ipairs(names) do
    local ok, value = pcall(function() return object[name] end)
    if not ok or value == nil then
      fail((what or tostring(object)) .. "." .. name .. " is missing" ..
           (ok and "" or (": " .. tostring(value))))
    end
  end
end

-- Every field in `names` of `object` can be read and written back (it may
-- hold nil, which `has` cannot tell from a missing member).
function surface.writable(object, names, what)
  for _, name in ipairs(names) do
    local ok, err = pcall(function() object[name] = object[name] end)
    if not ok then fail((what or tostring(object)) .. "." .. name .. " is not writable: " .. tostring(err)) end
  end
end

-- Runs `fn` after `frames` frames; surface.pass waits for every pending one.
local pending = {}
function surface.after(frames, fn)
  surface.waiting = surface.waiting + 1
  pending[#pending + 1] = { at = frames, fn = fn }
end

local passed = false
function surface.pass()
  if surface.waiting > 0 then
    passed = true  -- reported when the last pending check has run
    return
  end
  if surface.failures == 0 then print("SURFACE PASS") end
end

local frame = 0
local earlier_update = LuaUpdate
function LuaUpdate()
  if earlier_update then earlier_update() end
  frame = frame + 1
  for i = #pending, 1, -1 do
    local p = pending[i]
    if frame >= p.at then
      table.remove(pending, i)
      local ok, err = pcall(p.fn)
      if not ok then fail("after " .. p.at .. " frames: " .. tostring(err)) end
      surface.waiting = surface.waiting - 1
      if passed and surface.waiting == 0 then
        passed = false
        surface.pass()
      end
    end
  end
end
