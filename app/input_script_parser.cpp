/*
 * Turns the text of an input script into a list of steps, or throws at the first line that is not
 * one. ParseInputScript cuts the text at newlines and offers each raw line to LuaStep first,
 * because Lua code must not be split into words. Other lines go through SplitLine, which handles
 * quotes and comments, and then through StepParser, which picks the action by the first word and
 * checks the number of arguments before it reads them. Paths stay plain lists of names here;
 * whether such an object exists is found out when the step runs.
 */
#include "app/input_script_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace app {
namespace {

// One line cut into words. No words means a blank or comment line, which ParseInputScript skips;
// otherwise words[0] is the step's name, so words[i] is its argument number i.
struct Line {
  int number;
  std::vector<std::string> words;
  std::string text;  // the words as written, comment dropped
};

// Splits a line into words; quotes group, "#" outside quotes ends the line.
Line SplitLine(int number, std::string_view line) {
  Line out{number, {}, {}};
  size_t i = 0;
  // Moves to the end of each finished word, so blanks and a comment after the last one stay out of
  // the text: "wait 5  # rest" is kept as "wait 5".
  size_t end_of_text = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      // There is no escape character, so a word cannot hold a double quote. An empty pair of
      // quotes still makes a word, an empty one, and it counts as an argument.
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw InputScriptError(number, "a quote is not closed");
      word = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw InputScriptError(number, "a closing quote must end its word");
    } else {
      // A "#" ends an unquoted word even without a blank before it: "wait 5#x" is read as "wait
      // 5".
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#') {
        if (line[i] == '"') throw InputScriptError(number, "a quote must start its word");
        word += line[i++];
      }
    }
    out.words.push_back(std::move(word));
    end_of_text = i;
  }
  const size_t start = line.find_first_not_of(" \t");
  // On a blank line start is npos and substr would throw, hence the check for words first.
  if (!out.words.empty()) out.text = std::string(line.substr(start, end_of_text - start));
  return out;
}

// Reads one split line into its action. The line must have at least one word, and it is held by
// reference, so it has to outlive the parser.
class StepParser {
 public:
  explicit StepParser(const Line& line) : line_(line) {}

  StepAction Parse() {
    const std::string& step = line_.words[0];
    if (step == "wait") {
      Arguments(1, 1);
      return WaitFrames{Count(1, 0)};
    }
    if (step == "wait-seconds") {
      Arguments(1, 1);
      return WaitSeconds{NonNegative(1)};
    }
    if (step == "wait-shown") {
      Arguments(1, 2);
      WaitShown wait{Path(1)};
      // Size() counts the step's name too, so 3 means that the optional time-out was given.
      if (Size() == 3) wait.timeout = Positive(2);
      return wait;
    }
    if (step == "tap") {
      Arguments(1, 2);
      // The number of words decides the meaning: one is a path, two are a point. An unquoted path
      // with a space therefore arrives as two coordinates, which is why the message for a bad
      // point mentions quoting.
      if (Size() == 2) return TapObject{Path(1)};
      return TapPoint{Point(1, "tap expects PATH or X Y")};
    }
    if (step == "drag") {
      Arguments(5, 5);
      // At least 1, because the runner divides by this count and ends the drag when its moves
      // reach it.
      const uint64_t frames = Count(5, 1);
      if (frames > kMaxDragFrames)
        Fail("drag expects at most " + std::to_string(kMaxDragFrames) +
             " frames (an hour at 60 frames a second), got '" + line_.words[5] + "'");
      return Drag{Point(1), Point(3), frames};
    }
    if (step == "scroll") {
      Arguments(3, 3);
      return ScrollAt{Point(1), static_cast<float>(Finite(3))};
    }
    if (step == "key") {
      Arguments(1, 1);
      static const std::map<std::string, ScriptKey, std::less<>> keys = {
          {"up", ScriptKey::Up},         {"down", ScriptKey::Down},
          {"left", ScriptKey::Left},     {"right", ScriptKey::Right},
          {"submit", ScriptKey::Submit}, {"cancel", ScriptKey::Cancel}};
      auto it = keys.find(line_.words[1]);
      if (it == keys.end())
        Fail("key expects up, down, left, right, submit or cancel, got '" + line_.words[1] + "'");
      return PressKey{it->second};
    }
    if (step == "wait-lua") {
      Arguments(0, 1);
      WaitLua wait;
      if (Size() == 2) wait.timeout = Positive(1);
      return wait;
    }
    if (step == "snapshot") {
      Arguments(1, 1);
      const std::string& file = line_.words[1];
      // The size check refuses a bare ".png", and the comparison is case-sensitive, so "a.PNG"
      // fails as well.
      if (file.size() <= 4 || file.substr(file.size() - 4) != ".png")
        Fail("snapshot expects a file name ending in .png, got '" + file + "'");
      return TakeSnapshot{file};
    }
    if (step == "dump-tree") {
      Arguments(0, 2);
      DumpTree dump;
      for (size_t i = 1; i < Size(); ++i) {
        const std::string& word = line_.words[i];
        const bool is_file = word.size() > 5 && word.substr(word.size() - 5) == ".json";
        // A .json word is taken as the file, and just in the last place: "dump-tree a.json" has no
        // path, while "dump-tree a.json b.json" fails at its first word. An object whose path ends
        // in .json thus cannot be named here.
        if (is_file && dump.file.empty() && i == Size() - 1)
          dump.file = word;
        else if (i == 1 && !is_file)
          dump.path = Path(1);
        else
          Fail("dump-tree expects [PATH] [FILE.json], got '" + word + "'");
      }
      return dump;
    }
    static const std::map<std::string, ScriptSwitch, std::less<>> switches = {
        {"pause", ScriptSwitch::Pause},
        {"resume", ScriptSwitch::Resume},
        {"offline", ScriptSwitch::Offline},
        {"online", ScriptSwitch::Online},
        {"quit", ScriptSwitch::Quit}};
    if (auto it = switches.find(step); it != switches.end()) {
      Arguments(0, 0);
      return Switch{it->second};
    }
    Fail("unknown step '" + step + "'");
  }

 private:
  size_t Size() const { return line_.words.size(); }

  [[noreturn]] void Fail(const std::string& message) const {
    throw InputScriptError(line_.number, message);
  }

  void Arguments(size_t min, size_t max) const {
    const size_t given = Size() - 1;
    if (given >= min && given <= max) return;
    const std::string& step = line_.words[0];
    std::string expected =
        min == max ? std::to_string(min) : std::to_string(min) + " or " + std::to_string(max);
    Fail(step + " expects " + expected + (max == 1 ? " argument" : " arguments") + ", got " +
         std::to_string(given));
  }

  // True when the whole word is a finite number. from_chars stops at the first character that does
  // not fit, so "5x" fails the end check; it also accepts "inf" and "nan", which isfinite turns
  // away. The value may be left unset on failure.
  bool IsNumber(size_t i, double& value) const {
    const std::string& word = line_.words[i];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(value);
  }

  double Finite(size_t i) const {
    double value;
    if (!IsNumber(i, value))
      Fail(line_.words[0] + " expects a number, got '" + line_.words[i] + "'");
    return value;
  }

  double NonNegative(size_t i) const {
    const double value = Finite(i);
    if (value < 0) Fail(line_.words[0] + " expects 0 or more, got '" + line_.words[i] + "'");
    return value;
  }

  double Positive(size_t i) const {
    const double value = Finite(i);
    if (value <= 0)
      Fail(line_.words[0] + " expects a time-out above 0, got '" + line_.words[i] + "'");
    return value;
  }

  // A whole number from min up. Reading into an unsigned type refuses "-1", "1.5" stops at the dot
  // and fails the end check, and a number too large for 64 bits comes back as an error.
  uint64_t Count(size_t i, uint64_t min) const {
    const std::string& word = line_.words[i];
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min)
      Fail(line_.words[0] + " expects a whole number of frames (" + std::to_string(min) +
           " or more), got '" + word + "'");
    return value;
  }

  engine::Vector2 Point(size_t i, const std::string& message = {}) const {
    double x, y;
    // With a message, both words are tried first so that one error shows the pair; without it,
    // Finite below names the single word that is wrong.
    if (!message.empty() && (!IsNumber(i, x) || !IsNumber(i + 1, y)))
      Fail(message + ", got '" + line_.words[i] + " " + line_.words[i + 1] +
           "' (quote a path with spaces)");
    return {static_cast<float>(Finite(i)), static_cast<float>(Finite(i + 1))};
  }

  std::vector<std::string> Path(size_t i) const {
    const std::string& word = line_.words[i];
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
      const size_t slash = word.find('/', start);
      // For the last name slash is npos, and substr cuts the huge length down to the rest of the
      // word. "Canvas/Text" gives two names; "/a", "a/", "a//b" and an empty word each give an
      // empty name and fail.
      names.push_back(word.substr(start, slash - start));
      if (names.back().empty())
        Fail("a scene path needs a name between its slashes, got '" + word + "'");
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return names;
  }

  const Line& line_;
};

// A line "lua CODE": the code is the rest of the line as written, since
// quotes and "#" mean something else in Lua. Nothing for any other line.
std::optional<ScriptStep> LuaStep(int number, std::string_view line) {
  constexpr std::string_view kBlank = " \t\r";
  const size_t first = line.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(first);
  if (!rest.starts_with("lua")) return std::nullopt;
  // A longer word that begins with "lua" is left to StepParser, which reports it as an unknown
  // step.
  if (rest.size() > 3 && kBlank.find(rest[3]) == kBlank.npos) return std::nullopt;  // "lua-x"
  const size_t last = rest.find_last_not_of(kBlank);
  rest = rest.substr(0, last + 1);
  // Trailing blanks are already gone, so "lua" followed by nothing but blanks finds no code here
  // and fails.
  const size_t code_start = rest.find_first_not_of(kBlank, 3);
  if (code_start == std::string_view::npos)
    throw InputScriptError(number, "lua expects Lua code after it");
  return ScriptStep{number, std::string(rest), RunLua{std::string(rest.substr(code_start))}};
}

}  // namespace

std::vector<ScriptStep> ParseInputScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  int number = 0;
  size_t start = 0;
  // The comparison includes the end, so empty text or text after a final newline is read as one
  // more blank line. The last pass sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    std::optional<ScriptStep> lua = LuaStep(number, raw);
    // A Lua line gets a one-word substitute, enough to pass the blank check and to meet the quit
    // check like any other step.
    Line line = lua ? Line{number, {"lua"}, {}} : SplitLine(number, raw);
    if (line.words.empty()) continue;
    // Tested after blank lines are skipped, so comments may still follow quit, and before the step
    // is parsed, so an unknown step there gets this message.
    if (!steps.empty() && std::holds_alternative<Switch>(steps.back().action) &&
        std::get<Switch>(steps.back().action).what == ScriptSwitch::Quit)
      throw InputScriptError(number, "no step can follow quit");
    if (lua) {
      steps.push_back(std::move(*lua));
      continue;
    }
    StepAction action = StepParser(line).Parse();
    steps.push_back({number, std::move(line.text), std::move(action)});
  }
  return steps;
}

// Expects names that are not empty, as Path makes them: the slash is left out while the result is
// still empty. Quotes from the script are not put back.
std::string JoinPath(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& name : path) out += (out.empty() ? "" : "/") + name;
  return out;
}

}  // namespace app
