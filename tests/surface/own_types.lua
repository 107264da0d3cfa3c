-- The shell's own types reached from Lua by their full names.
surface.has(CS, { "LuaBehaviourManager", "RaycastWithHit", "Crypt", "GameCoreConfig",
  "LoadingProgress", "CSElementPatternHelper", "CSMatchPatternInfo", "ChannelManager",
  "NotificationManager", "CodeUpdater", "InitView" }, "CS")
surface.has(CS.Tavik.Net, { "LuaRequest", "LuaResponse", "NetworkClient" }, "CS.Tavik.Net")
surface.has(CS.Qorvex, { "PlatformInterface" }, "CS.Qorvex")
surface.pass()
