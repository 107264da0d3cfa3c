#pragma once
// m3pack, the content tool: one sub-command per job (m3pack <command> ...).
// A new sub-command is one more file with a PackCommand and one more line
// in the table of pack_main.cpp.

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_arguments.h"

namespace tools {

struct PackCommand {
  std::string_view name;
  std::string_view summary;  // one line, for m3pack --help
  std::string_view usage;    // for m3pack <name> --help
  // The arguments after the command's name. Throws UsageError for bad
  // arguments, any other exception when the work fails.
  void (*run)(const std::vector<std::string>& args, std::ostream& out);
};

const PackCommand& BundleCommand();
const PackCommand& AssetPackCommand();
const PackCommand& BuildCommand();
const PackCommand& PublishCommand();
const PackCommand& VerifyCommand();
const PackCommand& CipherCommand();
const PackCommand& KeygenCommand();

// The whole tool: args are the arguments after the program name. Returns the
// exit status: 0, 1 when the work failed, 2 for bad arguments.
int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
