-- Checks for Lua tests that the runner plays: a failed check prints one
-- "FAIL" line and the test goes on; Report prints the totals, which the C++
-- side of the test reads.
local Check = {count = 0, failed = 0}

-- Canonical text of a value: tables with their keys sorted, so two equal
-- structures give the same text; 96 and 96.0 are one number.
function Check.Describe(value)
  if type(value) == "number" then return string.format("%.14g", value) end
  if type(value) == "string" then return string.format("%q", value) end
  if type(value) ~= "table" then return tostring(value) end
  local keys = {}
  for key in pairs(value) do keys[#keys + 1] = key end
  table.sort(keys, function(a, b)
    if type(a) == type(b) and (type(a) == "number" or type(a) == "string") then return a < b end
    return type(a) < type(b)
  end)
  local parts = {}
  for _, key in ipairs(keys) do
    parts[#parts + 1] = tostring(key) .. "=" .. Check.Describe(value[key])
  end
  return "{" .. table.concat(parts, ",") .. "}"
end

function Check.That(ok, what)
  Check.count = Check.count + 1
  if not ok then
    Check.failed = Check.failed + 1
    print("FAIL: " .. what)
  end
  return ok
end

function Check.Equal(actual, expected, what)
  local a, e = Check.Describe(actual), Check.Describe(expected)
  return Check.That(a == e, what .. ": got " .. a .. ", expected " .. e)
end

function Check.Report(name)
  print(string.format("%s: %d checks, %d failed", name, Check.count, Check.failed))
end

return Check
