-- The platform library: lists of strings, stopwatches, files and streams,
-- folders, paths and zip archives, under CS.Library.
local Library = CS.Library
local File, Directory, Path, ZipArchive = Library.File, Library.Directory, Library.Path,
  Library.ZipArchive
surface.has(Library, { "StringList", "Stopwatch", "File", "FileStream", "Directory", "Path",
  "ZipArchive", "FileMode", "FileAccess", "SeekOrigin" }, "CS.Library")

-- A fresh folder beside Lua's own temporary files: the data folder is not
-- offered to Lua.
local scratch = os.tmpname()
os.remove(scratch)
local root = scratch .. "-library"
Directory.CreateDirectory(root)
surface.check(Directory.Exists(root) and not File.Exists(root), "the scratch folder is a folder")

-- Lists of strings count from 0.
local list = Library.StringList()
list:Add("b")
list:Add("c")
list:Insert(0, "a")
surface.equal(list.Count, 3, "Count")
surface.equal(list[0], "a", "Insert at 0")
surface.equal(list:IndexOf("c"), 2, "IndexOf")
surface.equal(list:IndexOf("z"), -1, "IndexOf of an absent entry")
surface.check(list:Contains("b") and not list:Contains("B"), "Contains")
list:RemoveAt(1)
surface.equal(table.concat(list:ToArray(), ","), "a,c", "ToArray after RemoveAt")
surface.fails(function() list:Insert(3, "x") end, "out of range", "Insert past the end")
list:Clear()
surface.equal(#list, 0, "Clear")

-- Whole files.
local notes = Path.Combine(root, "notes.txt")
File.WriteAllText(notes, "one\ntwo\r\nthree\n")
surface.check(File.Exists(notes), "written file exists")
surface.equal(File.ReadAllText(notes), "one\ntwo\r\nthree\n", "ReadAllText")
local lines = File.ReadAllLines(notes)
surface.equal(lines.Count, 3, "ReadAllLines count")
surface.equal(lines[1] .. lines[2], "twothree", "ReadAllLines drops line breaks")
File.AppendAllText(notes, "four")
surface.equal(File.ReadAllLines(notes)[3], "four", "AppendAllText")
local raw = Path.Combine(root, "raw.bin")
File.WriteAllBytes(raw, "\0\1\2\255")
surface.equal(File.ReadAllBytes(raw), "\0\1\2\255", "bytes cross as strings")
local copy, moved = Path.Combine(root, "copy.txt"), Path.Combine(root, "moved.txt")
File.Copy(notes, copy)
surface.fails(function() File.Copy(raw, copy) end, "copy.txt", "Copy over a file")
File.Copy(raw, copy, true)
surface.equal(File.ReadAllBytes(copy), "\0\1\2\255", "Copy with overwrite")
File.Move(copy, moved)
surface.check(not File.Exists(copy) and File.Exists(moved), "Move")
surface.check(math.abs(File.GetLastWriteTime(moved) - os.time()) < 600, "GetLastWriteTime")
File.Delete(moved)
File.Delete(moved)
surface.check(not File.Exists(moved), "Delete, twice")
surface.fails(function() File.ReadAllText(Path.Combine(root, "missing.txt")) end, "missing.txt",
  "reading a missing file")
surface.fails(function() File.ReadAllBytes(root) end, "it is a folder", "reading a folder")

-- Streams.
local Mode, Access, Origin = Library.FileMode, Library.FileAccess, Library.SeekOrigin
local streamPath = Path.Combine(root, "stream.bin")
local stream = File.Open(streamPath, Mode.Create)
surface.check(stream.CanRead and stream.CanWrite, "read and write by default")
stream:Write("hello world")
surface.equal(stream.Length, 11, "Length after Write")
surface.equal(stream:Seek(-5, Origin.End), 6, "Seek from the end")
surface.equal(stream:Read(100), "world", "Read stops at the end")
surface.equal(stream:Read(1), "", "Read at the end")
stream.Position = 0
surface.equal(stream:Read(5), "hello", "Read from a set Position")
surface.equal(stream.Position, 5, "Position after Read")
stream:Flush()
stream:Close()
surface.fails(function() stream:Read(1) end, "closed", "Read after Close")
local reader = File.Open(streamPath, Mode.Open, Access.Read)
surface.check(reader.CanRead and not reader.CanWrite, "read only")
surface.fails(function() reader:Write("x") end, "cannot write", "Write to a read-only stream")
reader:Dispose()
local appender = File.Open(streamPath, Mode.Append, Access.Write)
appender:Write("!")
appender:Dispose()
surface.equal(File.ReadAllText(streamPath), "hello world!", "Append")
surface.fails(function() File.Open(Path.Combine(root, "none"), Mode.Open) end, "none",
  "opening a missing file")
surface.fails(function() File.Open(streamPath, Mode.CreateNew) end, "stream.bin",
  "CreateNew over a file")
surface.check(Mode.Truncate ~= Mode.OpenOrCreate and Access.ReadWrite ~= Access.Read, "enums")

-- Folders.
local tree = Path.Combine(root, "tree")
Directory.CreateDirectory(Path.Combine(tree, "sub/deeper"))
local contents = { ["a.txt"] = "A", ["b.lua"] = "return 2", ["sub/c.txt"] = "C\0C",
  ["sub/deeper/d.txt"] = "D" }
for name, bytes in pairs(contents) do File.WriteAllBytes(Path.Combine(tree, name), bytes) end
local files = Directory.GetFiles(tree)
surface.equal(files.Count, 2, "GetFiles")
surface.equal(files[0], Path.Combine(tree, "a.txt"), "GetFiles sorted, with the folder")
surface.equal(Directory.GetFiles(tree, "*.txt", true).Count, 3, "GetFiles recursive, pattern")
surface.equal(Directory.GetFiles(tree, "?.lua").Count, 1, "GetFiles with ?")
local folders = Directory.GetDirectories(tree, "*", true)
surface.equal(folders.Count, 2, "GetDirectories recursive")
surface.equal(folders[1], Path.Combine(tree, "sub/deeper"), "GetDirectories sorted")
surface.fails(function() Directory.Delete(tree) end, "not empty", "Delete of a full folder")
surface.fails(function() Directory.GetFiles(Path.Combine(root, "none")) end, "no such folder",
  "listing a missing folder")
local spare = Path.Combine(root, "spare")
Directory.CreateDirectory(spare)
Directory.Move(spare, spare .. "2")
surface.check(not Directory.Exists(spare) and Directory.Exists(spare .. "2"), "Directory.Move")
Directory.Delete(spare .. "2")
surface.check(not Directory.Exists(spare .. "2"), "Delete of an empty folder")
surface.check(Directory.Exists(Directory.GetCurrentDirectory()), "GetCurrentDirectory")

-- Paths.
surface.equal(Path.Combine("a", "b/", "c.txt"), "a/b/c.txt", "Combine")
surface.equal(Path.GetFileName("a/b.tar.gz"), "b.tar.gz", "GetFileName")
surface.equal(Path.GetExtension("a/b.tar.gz"), ".gz", "GetExtension")
surface.equal(Path.GetFileNameWithoutExtension("a/b.tar.gz"), "b.tar", "without extension")
surface.equal(Path.GetDirectoryName("a/b/c.txt"), "a/b", "GetDirectoryName")

-- Zip archives: a folder packed, read and unpacked.
local zip = Path.Combine(root, "tree.zip")
ZipArchive.CreateFromDirectory(tree, zip)
surface.fails(function() ZipArchive.CreateFromDirectory(tree, zip) end, "exists",
  "creating over an archive")
local archive = ZipArchive.Open(zip)
surface.equal(archive.Count, 6, "four files and two folders")
surface.check(archive.Entries:Contains("sub/deeper/") and archive:Contains("a.txt"), "entries")
surface.equal(archive:ReadEntry("sub/c.txt"), "C\0C", "ReadEntry")
surface.fails(function() archive:ReadEntry("z.txt") end, "z.txt", "ReadEntry of no entry")
archive:Dispose()
surface.fails(function() archive:ReadEntry("a.txt") end, "closed", "ReadEntry after Dispose")
local out = Path.Combine(root, "out")
ZipArchive.ExtractToDirectory(zip, out)
for name, bytes in pairs(contents) do
  surface.equal(File.ReadAllBytes(Path.Combine(out, name)), bytes, "extracted " .. name)
end
surface.fails(function() ZipArchive.ExtractToDirectory(zip, out) end, "exists",
  "extracting over files")
File.WriteAllText(Path.Combine(out, "a.txt"), "changed")
ZipArchive.ExtractToDirectory(zip, out, true)
surface.equal(File.ReadAllText(Path.Combine(out, "a.txt")), "A", "extracting with overwrite")
local bad = Path.Combine(root, "bad.zip")
File.WriteAllBytes(bad, "PK\3\4 and then nothing an archive needs")
surface.fails(function() ZipArchive.Open(bad) end, "bad.zip", "a corrupt archive")
surface.fails(function() ZipArchive.ExtractToDirectory(bad, out) end, "bad.zip",
  "extracting a corrupt archive")

Directory.Delete(root, true)
surface.check(not Directory.Exists(root), "recursive Delete")

-- Stopwatches on the steady clock.
local idle = Library.Stopwatch()
surface.check(not idle.IsRunning and idle.ElapsedTicks == 0, "a new stopwatch is stopped at 0")
local watch = Library.Stopwatch.StartNew()
surface.check(watch.IsRunning, "StartNew runs")
surface.equal(Library.Stopwatch.Frequency, 1000000000, "ticks are nanoseconds")
local early = watch.ElapsedTicks
surface.after(3, function()
  surface.check(watch.ElapsedTicks > early, "elapsed grows across frames")
  watch:Stop()
  local stopped = watch.ElapsedTicks
  surface.equal(watch.ElapsedMilliseconds, stopped // 1000000, "milliseconds of the ticks")
  surface.check(math.abs(watch.Elapsed - stopped / 1e9) < 1e-9, "Elapsed in seconds")
  surface.after(5, function()
    surface.equal(watch.ElapsedTicks, stopped, "a stopped stopwatch stands still")
    watch:Start()
    surface.check(watch.ElapsedTicks >= stopped, "Start goes on from where it stood")
    local before = watch.ElapsedTicks
    watch:Restart()
    surface.check(watch.IsRunning and watch.ElapsedTicks < before, "Restart starts from 0")
    watch:Reset()
    surface.check(not watch.IsRunning and watch.ElapsedTicks == 0, "Reset")
  end)
end)
surface.pass()
