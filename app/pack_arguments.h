#pragma once
// Argument reading shared by m3pack's sub-commands. Every failure is a
// UsageError with one line that names the argument (m3pack adds the command).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

struct PackArguments {
  std::map<std::string, std::string> options;  // "--key" -> "7"
  std::vector<std::string> positional;
};

// Options take one value each ("--key 7" or "--key=7"); only those in
// `known` are accepted. "--" ends the options.
PackArguments ReadPackArguments(const std::vector<std::string>& args,
                                const std::vector<std::string>& known, size_t positional_count);

// "0".."255", or "0x00".."0xff".
uint8_t ParseKeyArgument(const std::string& text);
// A whole number of bytes, at least 1.
uint64_t ParseByteCount(const std::string& option, const std::string& text);

bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace app
