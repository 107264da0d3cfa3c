#pragma once
// The engine's log: plain lines and error lines, safe to write from any thread.
// The runner sends them to stdout/stderr; tests capture them with LogCapture.
//
// Text reaches the log as written, except what could upset a terminal or a
// reader of the log: control characters other than line feed and tab (which
// keep their meaning: lines and columns), and bytes that are not valid UTF-8,
// become "\xHH" for each of their bytes. Valid UTF-8 text stays as it is.
// Raw bytes (bundle names, input scripts, CDN ids) are therefore safe to log.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogKind { Line, Error };

// How much an entry matters, for readers that show only some (the runner's
// --log-level). Error lines are at Error; plain lines at Warning, Info (the
// default) or Debug.
enum class LogLevel { Error, Warning, Info, Debug };

struct LogEntry {
  LogKind kind;
  std::string text;
  LogLevel level = LogLevel::Info;
  bool from_lua = false;  // written by Lua code (print, DebugLog)
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Line(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogKind kind, std::string_view text);
  // The entry as given; its text is escaped (see above).
  static void Write(LogEntry entry);
  // Plain lines at another level than Info.
  static void Warning(std::string_view text);
  static void Debug(std::string_view text);
  // A plain line written by Lua code (its print).
  static void LuaLine(std::string_view text);
  // The text as the log writes it (see above).
  static std::string Escaped(std::string_view text);
  // The same for text that must stay inside one line of a log of its own (a
  // server's request lines): line feeds, tabs and the backslash are escaped
  // too, so no client can start an entry or forge an escape.
  static std::string EscapedOneLine(std::string_view text);

  // Sinks get every entry, on the writing thread, under the log's lock.
  // Returns a handle for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int handle);

  // Console output (stdout for lines, stderr for errors; debug lines are left
  // out); on by default.
  static void SetConsole(bool enabled);
};

// Collects every entry written while it lives; for tests and the log viewer.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Lines() const;        // text of plain lines only
  std::vector<std::string> Errors() const;       // text of error lines only
  bool Contains(std::string_view needle) const;  // any entry holding the text
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int handle_;
};

}  // namespace engine
