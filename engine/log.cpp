/*
 * Turns text into log entries and hands them to the console and the registered sinks. The
 * shorthand writers all end in Write(LogEntry), which escapes the text and then delivers it under
 * the one mutex that also guards the sink map and the console flag. LogCapture is such a sink: it
 * registers itself on construction, copies entries into its own list under a second mutex, and
 * unregisters on destruction. Its queries work on a copy of that list.
 */
#include "engine/log.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/hex.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next_handle = 1;
  bool console = true;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: worker threads may log late
  return *state;
}

// Whether line feeds, tabs and the backslash stay as they are.
enum class Layout { Lines, OneLine };

// The length of the valid UTF-8 sequence at the start of `text` that is no
// control character (nor a character the layout escapes), or 0.
size_t PlainSequenceAt(std::string_view text, Layout layout) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    if (layout == Layout::OneLine) return lead >= 0x20 && lead != 0x7f && lead != '\\' ? 1 : 0;
    return (lead >= 0x20 && lead != 0x7f) || lead == '\n' || lead == '\t' ? 1 : 0;
  }
  size_t length;
  uint32_t code;
  // Leads 0xc0 and 0xc1 could only encode values below 0x80, and those above 0xf4 only values past
  // 0x10ffff, so neither group has a branch.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3f);
  }
  // Smallest code that needs each length, indexed by length. The bytes e0 80 80 decode to 0, below
  // 0x800, and are refused as overlong; surrogates are refused too.
  const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  if (code >= 0x80 && code <= 0x9f) return 0;  // the C1 control characters
  return length;
}

std::string EscapedFor(std::string_view text, Layout layout) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t plain = PlainSequenceAt(text.substr(i), layout)) {
      out.append(text.substr(i, plain));
      i += plain;
      continue;
    }
    // Only one byte is escaped before decoding resumes at the next, so a broken sequence swallows
    // nothing: e2 82 41 gives two escapes and then a plain A.
    out += "\\x" + HexOf(text.substr(i++, 1));
  }
  return out;
}

}  // namespace

// A backslash passes unchanged here, so text that literally contains an escape looks the same as
// an escaped byte; EscapedOneLine keeps them apart.
std::string Log::Escaped(std::string_view text) {
  return EscapedFor(text, Layout::Lines);
}

std::string Log::EscapedOneLine(std::string_view text) {
  return EscapedFor(text, Layout::OneLine);
}

void Log::Line(std::string_view text) {
  Write(LogKind::Line, text);
}
void Log::Error(std::string_view text) {
  Write(LogKind::Error, text);
}

void Log::Warning(std::string_view text) {
  Write({LogKind::Line, std::string(text), LogLevel::Warning});
}
void Log::Debug(std::string_view text) {
  Write({LogKind::Line, std::string(text), LogLevel::Debug});
}
void Log::LuaLine(std::string_view text) {
  Write({LogKind::Line, std::string(text), LogLevel::Info, /*from_lua=*/true});
}

void Log::Write(LogKind kind, std::string_view text) {
  Write({kind, std::string(text), kind == LogKind::Error ? LogLevel::Error : LogLevel::Info});
}

void Log::Write(LogEntry entry) {
  // Done before taking the lock, so other writers do not wait for it; console and sinks get the
  // same escaped text.
  entry.text = Escaped(entry.text);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Debug entries skip only the console; the sinks below still receive them.
  if (s.console && entry.level != LogLevel::Debug) {
    const LogKind kind = entry.kind;
    FILE* out = kind == LogKind::Error ? stderr : stdout;
    std::fwrite(entry.text.data(), 1, entry.text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
  // Runs in ascending handle order, which is the order of adding. The mutex is held and not
  // recursive, so a sink must not write to the log or add or remove sinks.
  for (auto& [handle, sink] : s.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int handle = s.next_handle++;
  s.sinks.emplace(handle, std::move(sink));
  return handle;
}

// Waits for a write in progress, so the sink is not running any more once this returns. An unknown
// handle is ignored.
void Log::RemoveSink(int handle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(handle);
}

void Log::SetConsole(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

LogCapture::LogCapture() {
  // The sink keeps this pointer, so the capture must stay at its address until the destructor
  // removes it. Locks are taken in the order log mutex, then mutex_.
  handle_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(handle_);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  for (auto& e : Entries())
    if (e.kind == LogKind::Line) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& e : Entries())
    if (e.kind == LogKind::Error) out.push_back(e.text);
  return out;
}

// Searches the escaped text, so a needle with a raw control character such as a carriage return
// finds nothing.
bool LogCapture::Contains(std::string_view needle) const {
  for (auto& e : Entries())
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
