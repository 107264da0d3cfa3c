#pragma once
// Runs a program of the build as a separate process, the way a user does.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct CommandOutcome {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs `program arguments` through the shell; a run that hangs is killed after
// two minutes (exit status 124).
inline CommandOutcome RunCommand(const std::string& program, const std::string& arguments) {
  const std::string command = "timeout -k 5 120 " + program + " " + arguments + " 2>&1";
  CommandOutcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
  const int status = ::pclose(pipe);
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace testsupport
