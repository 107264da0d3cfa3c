-- The engine's UI toolkit and event system as a Lua game uses them.
local E = CS.Engine
local UI, Events = E.UI, E.Events

surface.has(UI, { "Graphic", "MaskableGraphic", "Image", "Text", "Font", "FontStyle", "TextAnchor",
  "HorizontalWrapMode", "VerticalWrapMode", "Outline", "Button", "Toggle", "ToggleGroup", "Slider",
  "ScrollBar", "ScrollRectangle", "Dropdown", "DropdownOption", "InputField", "LayoutElement",
  "LayoutRebuilder", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
  "CanvasScaler", "GraphicRaycaster", "Canvas", "CanvasGroup", "RenderMode", "UIRectangle",
  "RectangleMask", "Mask" }, "CS.Engine.UI")
surface.has(Events, { "EventSystem", "EventRouting", "EventKind", "PointerEventData",
  "BaseEventData", "AxisEventData", "RaycastResult", "RaycastResultList", "PointerButton",
  "MoveDirection", "Raycaster", "StandaloneInputModule" }, "CS.Engine.Events")
surface.check(E.EventSystem == nil and E.PointerEventData == nil, "event types live under Events only")

-- A screen-space canvas of its own, over the boot screen, one unit a pixel.
local root = E.SceneObject("Surface Canvas")
local canvas = root:AddComponent(UI.Canvas)
canvas.sortingOrder = 100
root:AddComponent(UI.GraphicRaycaster)
surface.equal(canvas.renderMode, UI.RenderMode.ScreenSpaceOverlay, "canvas render mode")
canvas.renderMode = UI.RenderMode.WorldSpace
surface.equal(canvas.renderMode, UI.RenderMode.WorldSpace, "render mode kept")
canvas.renderMode = UI.RenderMode.ScreenSpaceOverlay

-- An object whose rectangle spans x, y, w, h from the bottom-left of its parent.
local function Box(name, x, y, w, h, parent)
  local o = E.SceneObject(name, parent or root)
  local r = o:AddComponent(UI.UIRectangle)
  r.anchorMin, r.anchorMax, r.pivot = E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(0, 0)
  r.anchoredPosition, r.sizeDelta = E.Vector2(x, y), E.Vector2(w, h)
  return o, r
end

local es = Events.EventSystem.current
surface.check(es ~= nil, "an event system")
local function Pointer(x, y)
  local d = Events.PointerEventData(es)
  d.position = E.Vector2(x, y)
  d.button = Events.PointerButton.Left
  return d
end
local Routing = Events.EventRouting
local function Click(object, x, y)
  return Routing.Execute(object, Pointer(x or 0, y or 0), Routing.pointerClickHandler)
end

-- Graphics: maskable images and texts, fonts, styles, wrap modes, an outline.
local imageObject = Box("Picture", 600, 600, 100, 100)
local image = imageObject:AddComponent(UI.Image)
surface.equal(image.maskable, true, "images are maskable")
image.maskable = false
surface.equal(image.maskable, false, "maskable set")
local outline = imageObject:AddComponent(UI.Outline)
outline.effectColor, outline.effectDistance = E.Color(1, 0, 0, 1), E.Vector2(3, -3)
surface.equal(outline.effectDistance.x, 3, "outline distance")
surface.equal(outline.useGraphicAlpha, true, "outline alpha default")

local label = E.SceneObject("Label", root):AddComponent(UI.Text)
surface.equal(label.font, UI.Font.builtin, "texts start with the built-in font")
surface.equal(UI.Font.Find("dejavu sans"), UI.Font.builtin, "the built-in family found by name")
surface.equal(UI.Font.Find("Some Other Font"), nil, "no other family")
local named = UI.Font("Title Font", 30)
label.font, label.fontStyle = named, UI.FontStyle.BoldAndItalic
surface.equal(label.font.name, "Title Font", "a named font")
surface.equal(named.fontSize, 30, "its size")
label.font = nil
surface.equal(label.font, UI.Font.builtin, "nil gives the built-in font")
label.horizontalOverflow = UI.HorizontalWrapMode.Overflow
label.verticalOverflow = UI.VerticalWrapMode.Overflow
label.alignment = UI.TextAnchor.LowerRight
surface.equal(label.horizontalOverflow, UI.HorizontalWrapMode.Overflow, "horizontal wrap mode")
surface.equal(label.verticalOverflow, UI.VerticalWrapMode.Overflow, "vertical wrap mode")
surface.equal(label.fontStyle, UI.FontStyle.BoldAndItalic, "font style")

-- Raycasts: the picture is under its centre.
local hits = Events.RaycastResultList()
es:RaycastAll(Pointer(650, 650), hits)
surface.check(hits.Count >= 1, "RaycastAll fills the list")
surface.equal(hits[0].object, imageObject, "the top hit first, at index 0")
local again = es:RaycastAll(Pointer(650, 650), hits)
surface.equal(again.Count, hits.Count, "the list is emptied before it is filled")

-- Masks: what lies below a mask is hit only inside it (the boot screen's
-- canvas may answer too, so the hits are searched for the row).
local function Hits(object, x, y)
  es:RaycastAll(Pointer(x, y), hits)
  for i = 0, hits.Count - 1 do
    if hits[i].object == object then return true end
  end
  return false
end
local viewObject, viewRect = Box("View", 800, 600, 100, 100)
local clip = viewObject:AddComponent(UI.RectangleMask)
surface.equal(clip.padding, E.Vector4(0, 0, 0, 0), "no padding at first")
surface.equal(clip.rectangle, viewRect, "the mask's rectangle")
local maskedRow = Box("Masked Row", -50, 40, 200, 20, viewObject)  -- x 750..950
maskedRow:AddComponent(UI.Image)
surface.check(Hits(maskedRow, 850, 650), "inside the mask the row is hit")
surface.check(not Hits(maskedRow, 770, 650), "outside it the row is not")
clip.padding = E.Vector4(20, 0, 0, 0)
surface.equal(clip.padding.x, 20, "padding set")
surface.check(not Hits(maskedRow, 810, 650), "the padding narrows the mask")
clip.enabled = false
surface.check(Hits(maskedRow, 770, 650), "a disabled mask clips nothing")
viewObject:GetComponent(UI.RectangleMask).enabled = true
local stencil = Box("Stencil", 800, 800, 100, 100):AddComponent(UI.Mask)
surface.equal(stencil.graphic, nil, "a stencil mask without a graphic")
surface.equal(stencil.showMaskGraphic, true, "shows its graphic by default")
stencil.showMaskGraphic = false
surface.equal(stencil.showMaskGraphic, false, "showMaskGraphic set")
local shape = stencil.sceneObject:AddComponent(UI.Image)
surface.equal(stencil.graphic, shape, "masks with the image on its object")

-- Toggles: (boolean) listeners; a click flips; a group keeps one on.
local toggleObject = Box("Toggle", 10, 10, 40, 40)
toggleObject:AddComponent(UI.Image)
local check = E.SceneObject("Checkmark", toggleObject):AddComponent(UI.Image)
local toggle = toggleObject:AddComponent(UI.Toggle)
toggle.graphic = check
surface.equal(toggle.targetGraphic, nil, "no target graphic at first")
toggle.targetGraphic = toggleObject:GetComponent(UI.Image)
surface.equal(toggle.targetGraphic, toggleObject:GetComponent(UI.Image), "a target graphic set")
local toggled = {}
toggle.onValueChanged:AddListener(function(on) toggled[#toggled + 1] = on end)
surface.equal(toggle.isOn, true, "toggles start on")
surface.check(Click(toggleObject), "the toggle takes the click")
surface.equal(toggle.isOn, false, "a click turns it off")
surface.equal(toggled[1], false, "the listener hears false")
surface.equal(type(toggled[1]), "boolean", "a boolean")
toggle.isOn = true
surface.equal(toggled[2], true, "setting isOn notifies")
toggle:SetIsOnWithoutNotify(false)
surface.equal(#toggled, 2, "without notify, nobody hears")

local group = E.SceneObject("Group", root):AddComponent(UI.ToggleGroup)
local other = Box("Other", 60, 10, 40, 40):AddComponent(UI.Toggle)
toggle.isOn = true
toggle.group = group
other.group = group
surface.equal(other.isOn, true, "the toggle that joined last while on wins")
surface.equal(toggle.isOn, false, "the other one went off")
surface.check(not other:Click(), "without allowSwitchOff the one on stays on")
group.allowSwitchOff = true
surface.check(other:Click(), "with allowSwitchOff it goes off")
surface.equal(group:AnyTogglesOn(), false, "none on")

-- Dropdowns: options, value, caption, (integer) listeners, a click on an item.
local dropObject = Box("Dropdown", 200, 400, 200, 50)
dropObject:AddComponent(UI.Image)
local caption = E.SceneObject("Caption", dropObject):AddComponent(UI.Text)
local dropdown = dropObject:AddComponent(UI.Dropdown)
dropdown.captionText = caption
dropdown:AddOptions({ "Easy", "Normal" })
dropdown:AddOptions({ UI.DropdownOption("Hard") })
surface.equal(dropdown.options.Count, 3, "three options")
surface.equal(caption.text, "Easy", "the caption shows option 0")
local chosen = {}
dropdown.onValueChanged:AddListener(function(i) chosen[#chosen + 1] = i end)
dropdown.value = 2
surface.equal(chosen[1], 2, "setting value notifies")
surface.equal(math.type(chosen[1]), "integer", "with an integer")
surface.equal(caption.text, "Hard", "the caption follows")
dropdown.options[0].text = "Very easy"
dropdown.value = 0
surface.equal(caption.text, "Very easy", "options changed in place show")
surface.check(Click(dropObject, 250, 420), "a click on the dropdown")
surface.check(dropdown.isExpanded, "opens the list")
local item = dropdown.listObject:FindChild("Item 1")
surface.check(item ~= nil, "one item per option")
surface.check(Click(item), "a click on an item")
surface.equal(chosen[#chosen], 1, "chooses its option")
surface.equal(dropdown.value, 1, "value follows")
surface.check(not dropdown.isExpanded, "and closes the list")
dropdown:ClearOptions()
surface.equal(dropdown.value, 0, "no options: value 0")
surface.equal(caption.text, "", "and an empty caption")

-- Input fields: (text) listeners for changes and for the end of editing.
local fieldObject = Box("Field", 10, 300, 300, 50)
local shown = E.SceneObject("Text", fieldObject):AddComponent(UI.Text)
local placeholder = E.SceneObject("Placeholder", fieldObject):AddComponent(UI.Text)
local field = fieldObject:AddComponent(UI.InputField)
field.textComponent, field.placeholder, field.characterLimit = shown, placeholder, 5
local changes, ended = {}, {}
field.onValueChanged:AddListener(function(t) changes[#changes + 1] = t end)
field.onEndEdit:AddListener(function(t) ended[#ended + 1] = t end)
field.text = "abcdefgh"
surface.equal(changes[1], "abcde", "cut to the character limit, then heard")
surface.equal(shown.text, "abcde", "the text component shows it")
field.contentType = UI.ContentType.IntegerNumber
surface.equal(field.text, "", "letters are not a number")
field.text = "-12x3"
surface.equal(field.text, "-123", "digits kept")
field:ActivateInputField()
surface.check(field.isFocused, "focused")
field:DeactivateInputField()
surface.equal(ended[1], "-123", "the end of editing is heard with the text")
surface.equal(field.lineType, UI.LineType.SingleLine, "single line by default")

-- Scroll bars: (number) listeners; dragging the handle moves the value.
local barObject, barRect = Box("Bar", 100, 100, 400, 40)
local handle = E.SceneObject("Handle", barObject):AddComponent(UI.UIRectangle)
handle.sizeDelta = E.Vector2(0, 0)
local bar = barObject:AddComponent(UI.ScrollBar)
bar.handleRect, bar.size = handle, 0.2
local values = {}
bar.onValueChanged:AddListener(function(v) values[#values + 1] = v end)
bar.value = 0.5
surface.equal(values[1], 0.5, "setting value notifies")
surface.equal(math.type(values[1]), "float", "with a number")
bar.value = 0
local press = Pointer(140, 120)  -- the handle's centre
press.pressPosition = press.position
Routing.Execute(barObject, press, Routing.beginDragHandler)
press.position = E.Vector2(340, 120)
Routing.Execute(barObject, press, Routing.dragHandler)
surface.check(math.abs(bar.value - 0.625) < 1e-4, "the dragged handle moved to 0.625: " .. bar.value)
bar.numberOfSteps = 3
surface.equal(bar.value, 0.5, "three steps snap to 0.5")

-- Sliders and scroll rectangles are reachable with their events.
local slider = Box("Slider", 100, 200, 300, 20):AddComponent(UI.Slider)
local slid
slider.onValueChanged:AddListener(function(v) slid = v end)
slider.value = 0.25
surface.equal(slid, 0.25, "slider listener")
local scroll = Box("Scroll", 600, 100, 200, 200):AddComponent(UI.ScrollRectangle)
surface.equal(scroll.movementType, UI.MovementType.Elastic, "scroll rectangle movement")
surface.has(scroll, { "onValueChanged", "velocity", "normalizedPosition" }, "ScrollRectangle")
surface.equal(scroll.verticalScrollBar, nil, "no scroll bar at first")
scroll.verticalScrollBar = bar
surface.equal(scroll.verticalScrollBar, bar, "a vertical scroll bar set")
scroll.verticalScrollBar = nil

-- A horizontal layout group places three children in its rectangle.
local rowObject, rowRect = Box("Row", 100, 800, 300, 100)
local row = rowObject:AddComponent(UI.HorizontalLayoutGroup)
row.padding = E.RectOffset(10, 10, 5, 5)
row.spacing = 5
local cells = {}
for i = 1, 3 do cells[i] = Box("Cell " .. i, 0, 0, 10, 10, rowObject):GetComponent(UI.UIRectangle) end
UI.LayoutRebuilder.ForceRebuildLayoutImmediate(rowRect)
for i = 1, 3 do
  surface.equal(cells[i].rect.width, 90, "cell " .. i .. " width")
  surface.equal(cells[i].rect.height, 90, "cell " .. i .. " height")
  -- Pivots at the bottom-left corner: the position is the left edge.
  surface.equal(cells[i].anchoredPosition.x, 10 + (i - 1) * 95, "cell " .. i .. " x")
  surface.equal(cells[i].anchoredPosition.y, -5 - 90, "cell " .. i .. " y")
end
-- Widths by layout element: a fixed 40 and three that share what is left,
-- laid out at the end of the frame (a fourth child and the elements' changes).
row.childForceExpandWidth = false
local fixed = cells[1].sceneObject:AddComponent(UI.LayoutElement)
fixed.preferredWidth, fixed.flexibleWidth = 40, 0
cells[4] = Box("Cell 4", 0, 0, 10, 10, rowObject):GetComponent(UI.UIRectangle)
for i = 2, 4 do cells[i].sceneObject:AddComponent(UI.LayoutElement).flexibleWidth = 1 end
surface.after(2, function()
  surface.equal(cells[1].rect.width, 40, "the layout element's preferred width")
  local share = (300 - 20 - 3 * 5 - 40) / 3
  for i = 2, 4 do surface.equal(cells[i].rect.width, share, "cell " .. i .. " shares the rest") end
  surface.equal(cells[4].anchoredPosition.x, 10 + 40 + 5 + 2 * (share + 5), "cell 4 placed last")
end)

local grid = Box("Grid", 500, 800, 210, 210):AddComponent(UI.GridLayoutGroup)
grid.cellSize, grid.spacing = E.Vector2(100, 100), E.Vector2(10, 10)
grid.constraint, grid.constraintCount = UI.GridConstraint.FixedColumnCount, 2
grid.startCorner = UI.GridCorner.UpperRight
local gridCells = {}
for i = 1, 3 do
  gridCells[i] = Box("G" .. i, 0, 0, 1, 1, grid.sceneObject):GetComponent(UI.UIRectangle)
end
-- Marking a child asks for a pass over the group that places it, at the
-- frame's end (after this frame's LuaUpdate).
UI.LayoutRebuilder.MarkLayoutForRebuild(gridCells[1])
surface.after(2, function()
  surface.equal(gridCells[1].anchoredPosition.x, 110, "the first cell starts at the right")
  surface.equal(gridCells[2].anchoredPosition.x, 0, "the second is left of it")
  surface.equal(gridCells[3].anchoredPosition.y, -110 - 100, "the third opens a second row")
  surface.equal(gridCells[3].rect.width, 100, "cells are cellSize")
end)

local scaler = root:AddComponent(UI.CanvasScaler)
surface.equal(scaler.uiScaleMode, UI.ScaleMode.ConstantPixelSize, "scaler mode")
surface.equal(scaler:ScaleFactorFor(E.Vector2(100, 100)), 1, "constant pixel size")

-- The event-execution utility delivers a click to a Lua forwarding component.
local target = Box("Target", 0, 0, 10, 10)
local heard
target:AddComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = function(data) heard = data end
local data = Pointer(5, 5)
surface.check(Routing.CanHandle(target, Events.EventKind.PointerClick), "CanHandle")
surface.equal(Routing.GetEventHandler(target, Routing.pointerClickHandler), target, "GetEventHandler")
surface.check(Routing.Execute(target, data, Routing.pointerClickHandler), "Execute")
surface.check(rawequal(heard, data), "the handler got the record itself")
surface.equal(Routing.ExecuteHierarchy(Box("Child", 0, 0, 1, 1, target), data,
  Events.EventKind.PointerClick), target, "ExecuteHierarchy reaches the parent")

surface.pass()
