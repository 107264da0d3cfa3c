-- What the live team tunes between releases: the title's colour and a change
-- to every level's score target. A code update brings a new version.
return {
  titleColor = {1, 1, 1, 1},
  targetChange = 0,
}
