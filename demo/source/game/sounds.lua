-- The game's sounds, played through the audio middleware: one event a
-- moment of play.
local Sounds = {}

Sounds.EVENTS = {
  swap = "event:/Game/Swap",
  refused = "event:/Game/Refused",
  match = "event:/Game/Match",
  combo = "event:/Game/Combo",
  won = "event:/Game/Won",
  lost = "event:/Game/Lost",
  tap = "event:/UI/Tap",
}

function Sounds.Play(name)
  local path = Sounds.EVENTS[name] or error("no sound named " .. tostring(name), 2)
  CS.AudioEvents.RuntimeManager.PlayOneShot(path)
end

return Sounds
