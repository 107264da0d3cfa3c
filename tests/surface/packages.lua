-- The platform packages' stand-ins: text renderer, audio events, web view and
-- install tracking, as the Lua game drives them.
local TR, AE, WV, IT = CS.TextRendering, CS.AudioEvents, CS.WebView, CS.InstallTracking
local Color, Vector2 = CS.Engine.Color, CS.Engine.Vector2

-- Calls fn on the first frame where condition() holds; fails after `tries`
-- frames. The runner's frames take no time, so a frame that waits sleeps a
-- little: the web view reads its files on a worker thread.
local socket = require("socket")
local function when(condition, what, fn, tries)
  local left = tries or 300
  local function poll()
    surface.after(1, function()
      if condition() then
        fn()
      elseif left <= 0 then
        surface.check(false, what .. " never happened")
      else
        left = left - 1
        socket.sleep(0.002)
        poll()
      end
    end)
  end
  poll()
end

-- ---------------------------------------------------------------- text renderer
local holder = CS.Engine.SceneObject("Package texts")
local text = holder:AddComponent(TR.TextBase)
surface.check(rawequal(holder:GetComponent(TR.TextBase), text), "GetComponent finds the text")
surface.has(text, { "text", "fontSize", "color", "alignment", "font", "enableWordWrapping",
  "overflowMode", "preferredWidth", "preferredHeight", "colorGradient", "enableVertexGradient",
  "ForceMeshUpdate", "SetText", "richText" }, "TextBase")
text.text = "Hello"
text.fontSize = 20
surface.equal(text.text, "Hello", "text")
surface.equal(text.preferredWidth, 50.0, "five narrow characters at size 20")
surface.equal(text.preferredHeight, 24.0, "one line at size 20")
text:SetText("Score {0:2}", 12.5)
surface.equal(text.text, "Score 12.50", "SetText with two decimals")
text:SetText("{0} left", 3)
surface.equal(text.text, "3 left", "SetText with a whole number")
text:SetText("plain")
surface.equal(text.text, "plain", "SetText with a text")
text.color = Color(1, 0, 0, 1)
surface.equal(text.color.r, 1.0, "colour")
text.alignment = CS.Engine.UI.TextAnchor.MiddleCenter
surface.equal(text.alignment, CS.Engine.UI.TextAnchor.MiddleCenter, "alignment")
text.overflowMode = TR.OverflowMode.Ellipsis
surface.equal(text.overflowMode, TR.OverflowMode.Ellipsis, "overflow mode")
surface.fails(function() text.fontSize = 0 end, "font size", "a zero font size")
-- Wrapping at the rectangle's width: two 40-wide words and a space fit in 100.
text.rectangle.sizeDelta = Vector2(100, 50)
text.text = "aaaa bbbb cccc"
text.enableWordWrapping = true
surface.equal(text.preferredHeight, 48.0, "wrapped onto two lines")
text.enableWordWrapping = false
surface.equal(text.preferredHeight, 24.0, "unwrapped, one line")
surface.equal(text.preferredWidth, 140.0, "unwrapped width")
text.text = "<b>bold</b>"
surface.equal(text.preferredWidth, 40.0, "markup takes no room")
local gradient = TR.ColorGradient(Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
  Color(1, 1, 1, 1))
text.colorGradient = gradient
text.enableVertexGradient = true
surface.equal(text.colorGradient.topRight.g, 1.0, "gradient corner")
surface.equal(text.colorGradient.bottomLeft.b, 1.0, "gradient corner")
surface.check(text.colorGradient == gradient, "gradients compare by value")
surface.equal(TR.ColorGradient(Color(0, 0, 1, 1)).topLeft.b, 1.0, "one-colour gradient")
surface.check(text.enableVertexGradient, "vertex gradient on")
text:ForceMeshUpdate()

local world = CS.Engine.SceneObject("World text"):AddComponent(TR.Text3D)
world.text = "3D"
surface.equal(world.preferredWidth, 36.0, "3D text at the default size")

local font = TR.FontAsset.Create("Title Font")
surface.check(rawequal(TR.FontAsset.Find("Title Font"), font), "font found by name")
surface.equal(TR.FontAsset.Find("missing"), nil, "no such font")
font.fallbacks:Add(TR.FontAsset.Default)
surface.equal(font.fallbacks.Count, 1, "fallback list")
surface.equal(font.fallbacks[0].name, "Default Sans", "fallback font")
text.font = font
surface.equal(text.font.name, "Title Font", "font set")
text.font = nil
surface.equal(text.font.name, "Default Sans", "nil gives the default font")

local asset = TR.TextAsset("notes", "a\0b")
surface.equal(asset.name, "notes", "text asset name")
surface.equal(asset.text, "a\0b", "text asset text")
surface.equal(#asset.bytes, 3, "text asset bytes")
surface.equal(TR.TextAsset.Load("no/such/resource.txt"), nil, "absent resource")

-- ---------------------------------------------------------------- audio events
local RM = AE.RuntimeManager
RM.LoadBank("Master")
surface.check(RM.HasBankLoaded("Master"), "bank loaded")
surface.check(not RM.HasBankLoaded("Other"), "bank not loaded")
local system = RM.StudioSystem
local result, bus = system:getBus("bus:/Music")
surface.equal(result, AE.Result.Ok, "getBus result")
surface.equal(bus.path, "bus:/Music", "bus path")
surface.check(rawequal(RM.GetBus("bus:/Music"), bus), "one bus per path")
local bad, none = system:getBus("music")
surface.equal(bad, AE.Result.NotFound, "malformed bus path")
surface.equal(none, nil, "no bus for a malformed path")
local found, description = system:getEvent("event:/Music/theme")
surface.equal(found, AE.Result.Ok, "getEvent result")
surface.equal(description.path, "event:/Music/theme", "event path")
surface.equal(system:update(), AE.Result.Ok, "update")
bus.volume = 0.5
surface.equal(bus.volume, 0.5, "bus volume")
bus.mute = true
surface.check(bus.mute, "bus muted")
surface.fails(function() bus.volume = -1 end, "bus volume", "a negative volume")

local music = RM.CreateInstance("event:/Music/theme")
surface.equal(music:start(), AE.Result.Ok, "start")
surface.equal(music:setParameterByName("intensity", 0.5), AE.Result.Ok, "set parameter")
local pr, pv = music:getParameterByName("intensity")
surface.equal(pr, AE.Result.Ok, "get parameter result")
surface.equal(pv, 0.5, "parameter value")
surface.equal((music:getParameterByName("never")), AE.Result.NotFound, "a parameter never set")
music:setVolume(0.25)
surface.equal(select(2, music:getVolume()), 0.25, "instance volume")
local _, start_ms = music:getTimelinePosition()
local ui = RM.CreateInstance("event:/UI/loop")
ui:start()
local other = RM.CreateInstance("event:/Music/other")
other:start()
RM.PlayOneShot("event:/UI/click")
RM.PlayOneShot("event:/UI/click", CS.Engine.Vector3(1, 2, 3))
surface.equal(RM.OneShotCount, 2, "one-shots counted")
surface.fails(function() RM.CreateInstance("nope") end, "no audio event", "a malformed event path")
surface.fails(function() RM.PlayOneShot("event:/") end, "no audio event", "an empty event path")

surface.after(30, function()
  local _, state = music:getPlaybackState()
  surface.equal(state, AE.PlaybackState.Playing, "playing after 30 frames")
  local _, ms = music:getTimelinePosition()
  surface.check(ms - start_ms >= 400, "the timeline advanced with the clock: " .. ms)
  music_at_pause = ms
  bus.paused = true
  music:stop(AE.StopMode.AllowFadeout)
  surface.equal(select(2, music:getPlaybackState()), AE.PlaybackState.Stopping, "fading out")
  surface.equal(ui:stop(AE.StopMode.Immediate), AE.Result.Ok, "stop at once")
  surface.equal(select(2, ui:getPlaybackState()), AE.PlaybackState.Stopped, "stopped at once")
  surface.equal(ui:release(), AE.Result.Ok, "release")
  surface.check(not ui:isValid(), "a released stopped instance is gone")
  surface.equal(ui:start(), AE.Result.InvalidHandle, "gone for good")
  surface.equal(bus:stopAllEvents(AE.StopMode.Immediate), AE.Result.Ok, "bus stops its events")
  surface.equal(select(2, other:getPlaybackState()), AE.PlaybackState.Stopped, "bus stopped it")
end)
surface.after(60, function()
  surface.equal(select(2, music:getTimelinePosition()), music_at_pause, "a paused bus holds it")
  surface.equal(select(2, music:getPlaybackState()), AE.PlaybackState.Stopped,
    "stopAllEvents ended the fade too")
end)

local speaker = CS.Engine.SceneObject("Speaker")
local emitter = speaker:AddComponent(AE.EventEmitter)
emitter.EventReference = "event:/Ambience/wind"
emitter.PlayEvent = AE.EmitterGameEvent.ObjectStart
emitter.StopEvent = AE.EmitterGameEvent.ObjectDisable
emitter.AllowFadeout = false
emitter:SetParameter("wind", 1)
surface.check(not emitter:IsPlaying(), "not before its start")
local listener = speaker:AddComponent(AE.Listener)
listener.attenuationObject = holder
surface.check(rawequal(listener.attenuationObject, holder), "attenuation object")
surface.equal(RM.ListenerCount, 1, "one listener")
surface.after(3, function()
  surface.check(emitter:IsPlaying(), "the emitter played on its start")
  speaker.active = false
  surface.check(not emitter:IsPlaying(), "stopped when disabled")
  surface.equal(RM.ListenerCount, 0, "no listener while inactive")
  emitter:HandleGameEvent(AE.EmitterGameEvent.ObjectStart)
  surface.check(emitter:IsPlaying(), "played by a game event")
  emitter:Stop()
  surface.check(not emitter:IsPlaying(), "Stop")
  emitter:Play()
  surface.check(emitter:IsPlaying(), "Play")
end)

-- ---------------------------------------------------------------- web view
local page_path = os.tmpname()
do
  local file = assert(io.open(page_path, "w"))
  file:write('<html><body><a href="game://buy?id=7">Buy</a></body></html>')
  file:close()
end
local web = CS.Engine.SceneObject("Web"):AddComponent(WV.WebPanel)
local events = {}
web.onPageStarted = function(view, url)
  surface.check(rawequal(view, web), "page started gets the view")
  events[#events + 1] = "started " .. url
end
web.onPageFinished = function(view, status, url)
  surface.check(rawequal(view, web), "page finished gets the view")
  surface.equal(math.type(status), "integer", "status code")
  events[#events + 1] = "finished " .. status .. " " .. url
end
local message
web.onMessageReceived = function(view, m)
  surface.check(rawequal(view, web), "message received gets the view")
  message = m
end
local allow, asked = false, 0
web.onShouldClose = function(view)
  surface.check(rawequal(view, web), "should close gets the view")
  asked = asked + 1
  return allow
end
web.Frame = CS.Engine.Rect(0, 0, 300, 400)
surface.equal(web.Frame.width, 300.0, "frame")
web:Show()
surface.check(web.Visible, "shown")
web:Load(page_path)
surface.equal(#events, 0, "nothing happens in the frame of the load")

local function finished(count) return function() return #events >= count end end
local missing = "file://" .. page_path .. "-missing"
when(finished(2), "the local page's load", function()
  surface.equal(events[1], "started " .. page_path, "page started first")
  surface.equal(events[2], "finished 200 " .. page_path, "then page finished")
  surface.check(web.PageText:find("Buy", 1, true), "the page's text")
  surface.equal(web.Url, page_path, "address")
  surface.check(not web:CanGoBack(), "nothing to go back to")
  web:Load(missing)
  when(finished(4), "the missing page's load", function()
    surface.equal(events[4], "finished 404 " .. missing, "a missing file is 404")
    surface.check(web:CanGoBack(), "back to the first page")
    web:Load("https://example.com/")
    when(finished(6), "the web page's load", function()
      surface.equal(events[6], "finished 0 https://example.com/", "no web engine")
      surface.check(web.Error:find("no web engine", 1, true), "its error")
      web:GoBack()
      surface.check(web:CanGoForward(), "forward again")
      when(finished(8), "going back", function()
        surface.equal(events[8], "finished 404 " .. missing, "back to the missing page")
        web:LoadHTMLString("<p>hi</p>")
        when(finished(10), "the page from a text", function()
          surface.equal(events[10], "finished 200 about:blank", "a page from a text")
          surface.equal(web.PageText, "<p>hi</p>", "its text")
          os.remove(page_path)
          surface.equal(web:Close(), false, "a false answer keeps it open")
          surface.equal(asked, 1, "closing asked")
          surface.check(not web.Closed, "still open")
          allow = true
          surface.equal(web:Close(), true, "closed")
          surface.check(web.Closed and not web.Visible, "closed and hidden")
        end)
      end)
    end)
  end)
end)

web:EvaluateJavaScript("go()")
surface.equal(web.evaluatedScripts[0], "go()", "scripts are recorded")
web:SimulateMessage("game://buy/gem?id=7&note=a%20b")
when(function() return message ~= nil end, "the message", function()
  surface.equal(message.rawMessage, "game://buy/gem?id=7&note=a%20b", "raw message")
  surface.equal(message.scheme, "game", "scheme")
  surface.equal(message.path, "buy/gem", "path")
  surface.equal(message.args.id, "7", "argument")
  surface.equal(message.args.note, "a b", "decoded argument")
end)

-- ---------------------------------------------------------------- install tracking
local T, names = IT.Tracker, IT.EventNames
surface.equal(names.Purchase, "purchase", "event name")
surface.equal(names.LevelAchieved, "level_achieved", "event name")
surface.equal(names.TutorialCompletion, "tutorial_completion", "event name")
surface.equal(names.Login, "login", "event name")
surface.equal(names.AddToCart, "add_to_cart", "event name")
surface.fails(function() T.Start() end, "Init", "Start before Init")
surface.fails(function() T.Init("", "app") end, "app key", "an empty app key")
T.Init("surface-test-key", "com.example.match")
T.SetCustomerUserId("player-1")
surface.equal(T.CustomerUserId, "player-1", "customer user id")
local attribution
T.Start(function(data) attribution = data end)
surface.check(T.Started, "started")
surface.equal(attribution, nil, "the answer comes on a later frame")
T.TrackEvent(names.Purchase, { [names.Revenue] = 1.99, [names.Currency] = "EUR" })
T.TrackEvent(names.LevelAchieved, { [names.Level] = 3 })
T.TrackEvent(names.Login)
surface.equal(T.TrackedEventCount, 3, "events tracked")
surface.fails(function() T.TrackEvent("x", { bad = {} }) end, "table of texts", "a table value")
local id = T.GetAttributionId()
surface.equal(#id, 32, "attribution id")
when(function() return attribution ~= nil end, "the attribution answer", function()
  surface.equal(attribution.status, "organic", "the desktop's answer")
  surface.equal(attribution.attribution_id, id, "with the install's id")
end)

surface.pass()
