#include "tools/command_arguments.h"

#include <algorithm>
#include <charconv>

namespace tools {

CommandArguments ReadCommandArguments(const std::vector<std::string>& args,
                                      const std::vector<std::string>& known,
                                      size_t positional_count,
                                      const std::vector<std::string>& repeatable) {
  CommandArguments out;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (options_done || arg.size() < 2 || arg.rfind("-", 0) != 0) {
      out.positional.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::string value;
    bool has_value = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    const bool repeats = std::find(repeatable.begin(), repeatable.end(), name) != repeatable.end();
    if (!repeats && std::find(known.begin(), known.end(), name) == known.end())
      throw UsageError("unknown option '" + name + "'");
    if (!has_value) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    if (repeats) {
      out.repeated[name].push_back(value);
      continue;
    }
    if (out.options.count(name)) throw UsageError(name + " is given twice");
    out.options[name] = value;
  }
  if (out.positional.size() != positional_count)
    throw UsageError("expected " + std::to_string(positional_count) + " paths, got " +
                     std::to_string(out.positional.size()));
  return out;
}

const std::string& RequiredOption(const CommandArguments& parsed, const std::string& option) {
  const auto found = parsed.options.find(option);
  if (found == parsed.options.end()) throw UsageError(option + " is required");
  if (found->second.empty()) throw UsageError(option + " needs a value");
  return found->second;
}

uint8_t ParseKeyArgument(const std::string& text) {
  // A bare "0x" is not taken as hex; it is then read as decimal, stops at the "x" and is refused.
  const bool hex = text.size() > 2 && (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0);
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  unsigned value = 0;
  auto [stop, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
  // Comparing stop with end refuses trailing text such as "7a". "300" parses but fails the range
  // test, and "-1" fails to parse because the type is unsigned.
  if (text.empty() || ec != std::errc() || stop != end || value > 255)
    throw UsageError("--key expects a number from 0 to 255 (or 0x00 to 0xff), got '" + text + "'");
  return static_cast<uint8_t>(value);
}

uint64_t ParseByteCount(const std::string& option, const std::string& text) {
  uint64_t value = 0;
  auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits sets ec, so it is refused rather than wrapped.
  if (text.empty() || ec != std::errc() || stop != text.data() + text.size() || value == 0)
    throw UsageError(option + " expects a positive number of bytes, got '" + text + "'");
  return value;
}

uint64_t ParseWholeNumber(const std::string& option, const std::string& text, uint64_t max) {
  uint64_t value = 0;
  auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || stop != text.data() + text.size() || value > max)
    throw UsageError(option + " expects a whole number from 0 to " + std::to_string(max) +
                     ", got '" + text + "'");
  return value;
}

int ParsePortArgument(const std::string& option, const std::string& text) {
  // Signed, so "-1" parses and is then refused by the range test.
  int value = -1;
  auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || stop != text.data() + text.size() || value < 0 ||
      value > 65535)
    throw UsageError(option + " expects a port from 0 to 65535, got '" + text + "'");
  return value;
}

// Looks at the raw arguments, so help can be found even where ReadCommandArguments would throw.
// After "--" a "--help" is positional and does not count.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace tools
