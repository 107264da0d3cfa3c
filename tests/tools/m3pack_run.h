#pragma once
// m3pack run in process (RunPack, as its main calls it), with what it wrote
// to standard output and standard error.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pack_command.h"

namespace tools_test {

struct PackOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// args: the arguments after the program name.
inline PackOutcome Pack(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  PackOutcome o;
  o.exit_code = tools::RunPack(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

inline size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace tools_test
