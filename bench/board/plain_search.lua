-- The board search written in plain Lua, as the game would run it without the host: the same
-- regions, priorities, scan order and attaching of leftover cells. Cells are numbered
-- x + width * y from 0; codes[i + 1] is the code of cell i.
local NONE = 1

local function line_at(in_region, w, h, c, length)
  local x = c % w
  local y = c // w
  if y + length <= h then
    local k = 1
    while k < length and in_region[c + k * w] do k = k + 1 end
    if k == length then
      local cells = {}
      for i = 0, length - 1 do cells[i + 1] = c + i * w end
      return cells
    end
  end
  if x + length <= w then
    local k = 1
    while k < length and in_region[c + k] do k = k + 1 end
    if k == length then
      local cells = {}
      for i = 0, length - 1 do cells[i + 1] = c + i end
      return cells
    end
  end
  return nil
end

local function has(in_region, w, h, x, y)
  return x >= 0 and x < w and y >= 0 and y < h and in_region[x + w * y]
end

local function cross_at(in_region, w, h, c)
  local x = c % w
  local y = c // w
  local row
  for i = 0, 2 do
    if has(in_region, w, h, x + i, y) and has(in_region, w, h, x + i - 1, y) and
        has(in_region, w, h, x + i - 2, y) then
      row = i
      break
    end
  end
  if not row then return nil end
  local column
  for j = 0, 2 do
    if has(in_region, w, h, x, y + j) and has(in_region, w, h, x, y + j - 1) and
        has(in_region, w, h, x, y + j - 2) then
      column = j
      break
    end
  end
  if not column then return nil end
  local cells = {}
  for i = 0, 2 do cells[#cells + 1] = x + row - i + w * y end
  for j = 0, 2 do
    if column - j ~= 0 then cells[#cells + 1] = x + w * (y + column - j) end
  end
  return cells
end

local kinds_by_priority = {5, 6, 4, 3}

-- The first pattern of the region by priority: five, cross, four, three.
local function find_one(region, in_region, w, h)
  for _, kind in ipairs(kinds_by_priority) do
    for i = 1, #region do
      local c = region[i]
      if in_region[c] then
        local cells
        if kind == 6 then cells = cross_at(in_region, w, h, c) else cells = line_at(in_region, w, h, c, kind) end
        if cells then return kind, cells end
      end
    end
  end
  return nil
end

local function in_union(in_region, in_pattern, w, h, x, y)
  if x < 0 or x >= w or y < 0 or y >= h then return false end
  local c = x + w * y
  return in_region[c] or in_pattern[c]
end

local steps = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}

local function attach(pattern, region, in_region, w, h)
  local in_pattern = {}
  for _, c in ipairs(pattern) do in_pattern[c] = true end
  for i = 1, #region do
    local c = region[i]
    if in_region[c] then
      local x = c % w
      local y = c // w
      local accepted = false
      for _, d in ipairs(steps) do
        if in_union(in_region, in_pattern, w, h, x + d[1], y + d[2]) and
            in_union(in_region, in_pattern, w, h, x + 2 * d[1], y + 2 * d[2]) then
          accepted = true
          break
        end
      end
      if not accepted then
        for k = 1, 3, 2 do
          local d = steps[k]
          if in_union(in_region, in_pattern, w, h, x + d[1], y + d[2]) and
              in_union(in_region, in_pattern, w, h, x - d[1], y - d[2]) then
            accepted = true
            break
          end
        end
      end
      if accepted then
        in_region[c] = nil
        in_pattern[c] = true
        pattern[#pattern + 1] = c
      end
    end
  end
  table.sort(pattern)
end

local function visit(visited, codes, stack, top, n, code)
  if not visited[n] and codes[n + 1] == code then
    visited[n] = true
    top = top + 1
    stack[top] = n
  end
  return top
end

-- Calls found(kind, code, cells) for every pattern in output order.
local function search(w, h, codes, found)
  local visited = {}
  local in_region = {}
  local stack = {}
  for start = 0, w * h - 1 do
    local code = codes[start + 1]
    if not visited[start] and code ~= NONE then
      local region = {}
      visited[start] = true
      local top = 1
      stack[1] = start
      while top > 0 do
        local c = stack[top]
        top = top - 1
        region[#region + 1] = c
        local x = c % w
        local y = c // w
        if y + 1 < h then top = visit(visited, codes, stack, top, c + w, code) end
        if y > 0 then top = visit(visited, codes, stack, top, c - w, code) end
        if x + 1 < w then top = visit(visited, codes, stack, top, c + 1, code) end
        if x > 0 then top = visit(visited, codes, stack, top, c - 1, code) end
      end
      if #region >= 3 then
        table.sort(region)
        for i = 1, #region do in_region[region[i]] = true end
        local kinds, patterns = {}, {}
        while true do
          local kind, cells = find_one(region, in_region, w, h)
          if not kind then break end
          for _, c in ipairs(cells) do in_region[c] = nil end
          kinds[#kinds + 1] = kind
          patterns[#patterns + 1] = cells
        end
        for i = 1, #patterns do attach(patterns[i], region, in_region, w, h) end
        for i = 1, #patterns do found(kinds[i], code, patterns[i]) end
        for i = 1, #region do in_region[region[i]] = nil end
      end
    end
  end
end

local plain = {}

function plain.FindAllPatterns(w, h, codes)
  local result = {}
  search(w, h, codes, function(kind, code, cells)
    local xs, ys = {}, {}
    for i, c in ipairs(cells) do
      xs[i] = c % w
      ys[i] = c // w
    end
    result[#result + 1] = {Type = kind, Element = code, XList = xs, YList = ys}
  end)
  return result
end

function plain.EstimateBoardValue(w, h, codes)
  local value = 0
  search(w, h, codes, function(_, _, cells) value = value + (1 << (#cells - 2)) - 1 end)
  return value
end

return plain
