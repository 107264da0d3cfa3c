#pragma once
// Offers the platform library to Lua. Call once at start-up, before the Lua
// environment is created:
//   CS.Library.StringList     list of strings (0-based): Count, Add, Clear,
//                             RemoveAt, Insert, Contains, IndexOf, ToArray
//   CS.Library.Stopwatch      (), StartNew; Start, Stop, Reset, Restart,
//                             IsRunning, ElapsedMilliseconds, ElapsedTicks,
//                             Elapsed (seconds), Frequency
//   CS.Library.File           whole-file reads and atomic writes, Append,
//                             Delete, Copy, Move, GetLastWriteTime, Open
//   CS.Library.FileStream     what File.Open gives: Read(count), Write(bytes),
//                             Seek, Position, Length, Flush, Close, Dispose
//   CS.Library.Directory      Exists, CreateDirectory, Delete, GetFiles,
//                             GetDirectories, Move, GetCurrentDirectory
//   CS.Library.Path           Combine, GetFileName, GetExtension,
//                             GetDirectoryName, GetFileNameWithoutExtension
//   CS.Library.ZipArchive     Open (Entries, Count, Contains, ReadEntry,
//                             Dispose), CreateFromDirectory, ExtractToDirectory
//   CS.Library.FileMode, CS.Library.FileAccess, CS.Library.SeekOrigin

namespace library {

void RegisterLuaTypes();

// The open modes, accesses and seek origins alone, for the subsystems whose
// streams take them (registering them twice is harmless).
void RegisterFileEnums();

}  // namespace library
