-- The CDN's version of game/live_event.lua (make run publishes it): a
-- golden title, and every level's target 100 points lower.
return {
  titleColor = {1, 0.8, 0.25, 1},
  targetChange = -100,
}
