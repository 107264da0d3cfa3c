/*
 * Turns the arguments after the program name into one sub-command's run and its outcome into an
 * exit status. Help goes to out and complaints to err.
 */
#include <ostream>

#include "tools/command_arguments.h"
#include "tools/pack_command.h"

namespace tools {
namespace {

// The table is built on the first call, so it does not depend on the order in which files
// initialise their statics. Its order is the order of the help.
const std::vector<const PackCommand*>& Commands() {
  static const std::vector<const PackCommand*> commands = {
      &BuildCommand(),  &PublishCommand(),   &VerifyCommand(), &CipherCommand(),
      &BundleCommand(), &AssetPackCommand(), &KeygenCommand()};
  return commands;
}

void PrintHelp(std::ostream& out) {
  out << "usage: m3pack COMMAND [ARGS...]   (m3pack COMMAND --help for its arguments)\n";
  for (const auto* c : Commands()) {
    out << "  " << c->name;
    // Pads the name to 12 columns: "build" gets 7 spaces, a name of 12 or more characters none.
    for (size_t i = c->name.size(); i < 12; ++i) out << ' ';
    out << c->summary << "\n";
  }
}

}  // namespace

int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "m3pack: no command given (m3pack --help lists them)\n";
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    PrintHelp(out);
    return 0;
  }
  const PackCommand* command = nullptr;
  for (const auto* c : Commands())
    if (c->name == args[0]) command = c;
  if (!command) {
    err << "m3pack: unknown command '" << args[0] << "' (m3pack --help lists them)\n";
    return 2;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Asked before run, so help works without the command's required options.
  if (AsksForHelp(rest)) {
    out << command->usage << "\n";
    return 0;
  }
  try {
    command->run(rest, out);
  } catch (const UsageError& e) {
    err << "m3pack " << command->name << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "m3pack " << command->name << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
