#pragma once
// Argument reading shared by the command-line tools (m3pack's sub-commands,
// m3cdn). Every failure is a UsageError with one line that names the
// argument; the tool adds its own name in front.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

// Bad arguments: the tool prints the one-line message and exits with 2.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct CommandArguments {
  std::map<std::string, std::string> options;  // "--key" -> "7"
  // The options that may be given more than once, each with every value in order.
  std::map<std::string, std::vector<std::string>> repeated;
  std::vector<std::string> positional;
};

// Options take one value each ("--key 7" or "--key=7"); only those in
// `known` and `repeatable` are accepted, those in `known` once. "--" ends the
// options.
CommandArguments ReadCommandArguments(const std::vector<std::string>& args,
                                      const std::vector<std::string>& known,
                                      size_t positional_count,
                                      const std::vector<std::string>& repeatable = {});

// The value of a required option; UsageError when it is missing or empty.
const std::string& RequiredOption(const CommandArguments& parsed, const std::string& option);

// "0".."255", or "0x00".."0xff".
uint8_t ParseKeyArgument(const std::string& text);
// A whole number of bytes, at least 1.
uint64_t ParseByteCount(const std::string& option, const std::string& text);
// A whole number from 0 to max.
uint64_t ParseWholeNumber(const std::string& option, const std::string& text, uint64_t max);
// A TCP port, 0 (any free port) to 65535.
int ParsePortArgument(const std::string& option, const std::string& text);

bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace tools
