/*
 * Binds the library's file, folder, path, zip, stopwatch and string list code to Lua under names
 * starting with "Library.". RegisterLuaTypes runs one function per area, each handing a table of
 * names and callables to the scripting layer. Methods are bound directly where their signature
 * suits Lua; lambdas step in to fill optional arguments, pick an overload or change a type.
 * StringArray exists so that a list can cross over as a plain Lua table through its own Convert
 * specialization.
 */
#include "library/library_lua.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/file_stream.h"
#include "library/directory_operations.h"
#include "library/file_operations.h"
#include "library/path_operations.h"
#include "library/stopwatch.h"
#include "library/zip_archive.h"
#include "scripting/scripting.h"

namespace library {
namespace {

using StringList = std::vector<std::string>;

// A list's entries as a new Lua array (index 1 is entry 0), for Lua's own
// table functions.
struct StringArray {
  StringList entries;
};

}  // namespace
}  // namespace library

// Both library namespaces are closed above because a specialization of a scripting template cannot
// be declared inside them. It has to come before ToArray, the first use that needs it.
template <>
struct scripting::Convert<library::StringArray> {
  // Tests just that the value is a table; what the entries are is settled in Get.
  static bool Fits(lua_State* L, int idx) { return lua_istable(L, idx); }
  static library::StringArray Get(lua_State* L, int idx) {
    library::StringArray array;
    // The raw length ignores a __len metamethod. In a table with holes Lua may report any border
    // as the length, so entries after a hole can be left out.
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    for (lua_Integer i = 1; i <= n; ++i) {
      size_t size = 0;
      // An entry that is not a string becomes "", which keeps the later ones at their positions:
      // {"a", 5, "b"} gives "a", "", "b". Testing the type first also keeps lua_tolstring from
      // converting a number. The text is copied before the pop, because Lua guarantees the pointer
      // only while the string is still referenced.
      const char* text = (lua_rawgeti(L, idx, i) == LUA_TSTRING) ? lua_tolstring(L, -1, &size) : "";
      array.entries.emplace_back(text, size);
      lua_pop(L, 1);
    }
    return array;
  }
  static void Push(lua_State* L, const library::StringArray& array) {
    // The size is a hint for preallocation and the parameter is an int, so it is capped; entries
    // past the cap would still be stored.
    lua_createtable(L, static_cast<int>(std::min<size_t>(array.entries.size(), INT32_MAX)), 0);
    for (size_t i = 0; i < array.entries.size(); ++i) {
      lua_pushlstring(L, array.entries[i].data(), array.entries[i].size());
      // With the string on top, the table is at -2. lua_rawseti pops the string, so each pass ends
      // with the table alone on top, ready to be the result.
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
  }
  static std::string Name() { return "array of strings"; }
};

namespace library {
namespace {

// Checks a 0-based index from Lua and converts it. With one_past_end the list's size is valid too,
// which is what an insertion at the end needs: for 3 entries, 3 is accepted and 4 throws. Without
// it the highest valid index is 2.
size_t IndexIn(const StringList& list, int64_t index, bool one_past_end) {
  const uint64_t limit = list.size() + (one_past_end ? 1 : 0);
  if (index < 0 || static_cast<uint64_t>(index) >= limit) {
    throw std::out_of_range("index " + std::to_string(index) +
                            " is out of range for a list of Count " + std::to_string(list.size()));
  }
  return static_cast<size_t>(index);
}

void RegisterStringList() {
  scripting::RegisterListType<std::string>("Library.StringList");
  scripting::RegisterExtensions<StringList>("Library.StringListOperations", [](auto& t) {
    // The index is checked before the iterator is formed, since an iterator beyond end() is
    // undefined behavior. Inserting at the list's size appends.
    t.Method("Insert", [](StringList& list, int64_t index, std::string value) {
       list.insert(list.begin() + static_cast<std::ptrdiff_t>(IndexIn(list, index, true)),
                   std::move(value));
     }).Named({"index", "value"});
    t.Method("Contains", [](const StringList& list, const std::string& value) {
       return std::find(list.begin(), list.end(), value) != list.end();
     }).Named({"value"});
    // The result is 0-based like Insert's index, and -1 means not found. In a list of "a" and "b",
    // "b" has index 1 here but key 2 in the table ToArray makes. With duplicates the first one
    // counts.
    t.Method("IndexOf", [](const StringList& list, const std::string& value) -> int64_t {
       const auto it = std::find(list.begin(), list.end(), value);
       return it == list.end() ? -1 : it - list.begin();
     }).Named({"value"});
    // Copies the list, so later changes to either the table or the list do not show in the other.
    t.Method("ToArray", [](const StringList& list) { return StringArray{list}; }).Named({});
  });
}

void RegisterStopwatch() {
  scripting::RegisterHostType<Stopwatch>("Library.Stopwatch", [](auto& t) {
    t.Constructor();
    t.StaticMethod("StartNew", &Stopwatch::StartNew);
    t.Constant("Frequency", Stopwatch::kFrequency);
    t.Constant("IsHighResolution", true);
    t.Method("Start", &Stopwatch::Start);
    t.Method("Stop", &Stopwatch::Stop);
    t.Method("Reset", &Stopwatch::Reset);
    t.Method("Restart", &Stopwatch::Restart);
    t.Property("IsRunning", &Stopwatch::IsRunning);
    t.Property("ElapsedMilliseconds", &Stopwatch::ElapsedMilliseconds);
    t.Property("ElapsedTicks", &Stopwatch::ElapsedTicks);
    // The Lua name differs from the C++ one here: Elapsed is the value of ElapsedSeconds.
    t.Property("Elapsed", &Stopwatch::ElapsedSeconds);
  });
}

// Text and byte variants share one function each, because a Lua string holds arbitrary bytes; this
// binding adds no encoding step and no line break conversion.
void RegisterFiles() {
  using F = FileOperations;
  using Path = std::filesystem::path;
  scripting::RegisterStaticClass("Library.File", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Exists", &F::Exists).Named({"path"});
    t.StaticMethod("ReadAllText", &F::ReadAllBytes).Named({"path"});
    t.StaticMethod("ReadAllBytes", &F::ReadAllBytes).Named({"path"});
    t.StaticMethod("ReadAllLines", &F::ReadAllLines).Named({"path"});
    t.StaticMethod("WriteAllText", &F::WriteAllBytes).Named({"path", "contents"});
    t.StaticMethod("WriteAllBytes", &F::WriteAllBytes).Named({"path", "bytes"});
    t.StaticMethod("AppendAllText", &F::AppendAllText).Named({"path", "contents"});
    t.StaticMethod("Delete", &F::Delete).Named({"path"});
    // Leaving overwrite out means false, so a script has to ask explicitly before an existing
    // target is replaced.
    t.StaticMethod("Copy", [](const Path& from, const Path& to, std::optional<bool> overwrite) {
       F::Copy(from, to, overwrite.value_or(false));
     }).Named({"source", "destination", "overwrite"});
    t.StaticMethod("Move", &F::Move).Named({"source", "destination"});
    t.StaticMethod("GetLastWriteTime", &F::GetLastWriteTime).Named({"path"});
    // F::Open is overloaded, so its plain address would be ambiguous. Each lambda fixes one
    // overload, and both are registered under the same Lua name with different argument lists.
    t.StaticMethod("Open", [](const Path& path, engine::FileOpenMode mode,
                              engine::FileAccess access) {
       return F::Open(path, mode, access);
     }).Named({"path", "mode", "access"});
    t.StaticMethod("Open", [](const Path& path, engine::FileOpenMode mode) {
       return F::Open(path, mode);
     }).Named({"path", "mode"});
    t.StaticMethod("OpenRead", [](const Path& path) {
       return F::Open(path, engine::FileOpenMode::Open, engine::FileAccess::Read);
     }).Named({"path"});
    t.StaticMethod("OpenWrite", [](const Path& path) {
       return F::Open(path, engine::FileOpenMode::OpenOrCreate, engine::FileAccess::Write);
     }).Named({"path"});
  });
}

// Exposes an open stream to scripts in terms of Lua strings and signed integers, hiding the spans,
// offsets and unsigned sizes that FileStream works with.
void RegisterFileStream() {
  using engine::FileStream;
  scripting::RegisterHostType<FileStream>("Library.FileStream", [](auto& t) {
    // Up to `count` bytes from the position; "" at the end.
    t.Method("Read", [](FileStream& s, int64_t count) {
       // Must come before the cast below: -1 as an unsigned number is the largest value and would
       // turn into "read everything left".
       if (count < 0) throw std::out_of_range("count must not be negative");
       // The position can be beyond the end, where the unsigned subtraction would wrap round to a
       // huge number; left is 0 then and the result is "". With length 10, position 7 and count 5,
       // left is 3 and the buffer gets 3 bytes. Taking the smaller number also keeps a huge count
       // from allocating more than the file can fill.
       const uint64_t left = s.Length() > s.Position() ? s.Length() - s.Position() : 0;
       std::string bytes(static_cast<size_t>(std::min(static_cast<uint64_t>(count), left)), '\0');
       size_t total = 0;
       // One Read may deliver less than asked for, so the loop continues at offset total until the
       // buffer is full. A read of 0 bytes ends it early, and the resize afterwards cuts off the
       // zero bytes that were never filled.
       while (total < bytes.size()) {
         auto span = std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
         const size_t got = s.Read(span, total, bytes.size() - total);
         if (got == 0) break;
         total += got;
       }
       bytes.resize(total);
       return bytes;
     }).Named({"count"});
    // The string is taken by value because Write needs a mutable buffer and may change it.
    t.Method("Write", [](FileStream& s, std::string bytes) {
       s.Write(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), 0, bytes.size());
     }).Named({"bytes"});
    t.Method("Seek", [](FileStream& s, int64_t offset, engine::SeekOrigin origin) {
       return static_cast<int64_t>(s.Seek(offset, origin));
     }).Named({"offset", "origin"});
    // Assigning Position is a Seek from the beginning, so it meets the same checks as a Seek call
    // from a script.
    t.Property(
        "Position", [](const FileStream& s) { return static_cast<int64_t>(s.Position()); },
        [](FileStream& s, int64_t position) { s.Seek(position, engine::SeekOrigin::Begin); });
    t.Property("Length", [](const FileStream& s) { return static_cast<int64_t>(s.Length()); });
    t.Property("CanRead", &FileStream::CanRead);
    t.Property("CanWrite", &FileStream::CanWrite);
    t.Property("Name", [](const FileStream& s) { return s.Path().string(); });
    t.Method("Flush", &FileStream::Flush);
    t.Method("Close", &FileStream::Close);
    // The same function as Close, under a second name.
    t.Method("Dispose", &FileStream::Close);
  });
}

// The lambdas supply what a script leaves out: the pattern "*" and recursive = false. A plain
// Delete(path) therefore refuses a folder that has something in it, and a plain GetFiles(path)
// stays in the folder itself.
void RegisterDirectories() {
  using D = DirectoryOperations;
  using Text = std::optional<std::string>;
  using Path = std::filesystem::path;
  scripting::RegisterStaticClass("Library.Directory", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Exists", &D::Exists).Named({"path"});
    t.StaticMethod("CreateDirectory", &D::CreateDirectory).Named({"path"});
    t.StaticMethod("Delete", [](const Path& path, std::optional<bool> recursive) {
       D::Delete(path, recursive.value_or(false));
     }).Named({"path", "recursive"});
    t.StaticMethod("GetFiles", [](const Path& path, Text pattern, std::optional<bool> recursive) {
       return D::GetFiles(path, pattern.value_or("*"), recursive.value_or(false));
     }).Named({"path", "pattern", "recursive"});
    t.StaticMethod("GetDirectories", [](const Path& path, Text pattern,
                                        std::optional<bool> recursive) {
       return D::GetDirectories(path, pattern.value_or("*"), recursive.value_or(false));
     }).Named({"path", "pattern", "recursive"});
    t.StaticMethod("Move", &D::Move).Named({"source", "destination"});
    t.StaticMethod("GetCurrentDirectory", &D::GetCurrentDirectory);
  });
}

void RegisterPaths() {
  using P = PathOperations;
  using Text = std::optional<std::string>;
  scripting::RegisterStaticClass("Library.Path", [](scripting::StaticClassBuilder& t) {
    t.Constant("DirectorySeparatorChar", std::string("/"));
    // Joins from left to right: a with b, that result with c, then with d. A part that was left
    // out is passed on as an empty string, so P::Combine's treatment of an empty second path
    // decides the outcome.
    t.StaticMethod("Combine", [](const std::string& a, const std::string& b, Text c, Text d) {
       return P::Combine(P::Combine(P::Combine(a, b), c.value_or("")), d.value_or(""));
     }).Named({"path1", "path2", "path3", "path4"});
    t.StaticMethod("GetFileName", &P::GetFileName).Named({"path"});
    t.StaticMethod("GetExtension", &P::GetExtension).Named({"path"});
    t.StaticMethod("GetDirectoryName", &P::GetDirectoryName).Named({"path"});
    t.StaticMethod("GetFileNameWithoutExtension", &P::GetFileNameWithoutExtension).Named({"path"});
  });
}

void RegisterZipArchive() {
  scripting::RegisterHostType<ZipArchive>("Library.ZipArchive", [](auto& t) {
    t.StaticMethod("Open", &ZipArchive::Open).Named({"path"});
    t.StaticMethod("CreateFromDirectory", &ZipArchive::CreateFromDirectory)
        .Named({"sourceDirectory", "archivePath"});
    // As with File.Copy, overwrite is false unless given.
    t.StaticMethod("ExtractToDirectory", [](const std::filesystem::path& archive,
                                            const std::filesystem::path& folder,
                                            std::optional<bool> overwrite) {
       ZipArchive::ExtractToDirectory(archive, folder, overwrite.value_or(false));
     }).Named({"archivePath", "destination", "overwrite"});
    t.Property("Entries", [](const ZipArchive& z) { return z.EntryNames(); });
    t.Property("Count", &ZipArchive::Count);
    t.Method("Contains", &ZipArchive::Contains).Named({"entryName"});
    t.Method("ReadEntry", &ZipArchive::ReadEntry).Named({"entryName"});
    t.Method("Dispose", &ZipArchive::Dispose);
  });
}

}  // namespace

// The names are listed by hand, so an enumerator added to one of these enums stays unknown to
// scripts until it gets an entry here. Unlike the other helpers it is outside the unnamed
// namespace, so other source files can call it.
void RegisterFileEnums() {
  using engine::FileOpenMode;
  scripting::RegisterEnum<FileOpenMode>("Library.FileMode",
                                        {{"CreateNew", FileOpenMode::CreateNew},
                                         {"Create", FileOpenMode::Create},
                                         {"Open", FileOpenMode::Open},
                                         {"OpenOrCreate", FileOpenMode::OpenOrCreate},
                                         {"Truncate", FileOpenMode::Truncate},
                                         {"Append", FileOpenMode::Append}});
  using engine::FileAccess;
  scripting::RegisterEnum<FileAccess>("Library.FileAccess", {{"Read", FileAccess::Read},
                                                             {"Write", FileAccess::Write},
                                                             {"ReadWrite", FileAccess::ReadWrite}});
  using engine::SeekOrigin;
  scripting::RegisterEnum<SeekOrigin>(
      "Library.SeekOrigin",
      {{"Begin", SeekOrigin::Begin}, {"Current", SeekOrigin::Current}, {"End", SeekOrigin::End}});
}

// The enums and StringList are registered ahead of the file and folder functions, whose signatures
// use them. FileStream follows File, although File.Open returns one.
void RegisterLuaTypes() {
  RegisterFileEnums();
  RegisterStringList();
  RegisterStopwatch();
  RegisterFiles();
  RegisterFileStream();
  RegisterDirectories();
  RegisterPaths();
  RegisterZipArchive();
}

}  // namespace library
