-- A module that only the CDN has: the build knows nothing of it, so the
-- shell downloads it and the entry script finds it through the code store.
return {
  headline = "a new module arrived with the update",
}
