// m3pack: the content tool (pack_command.h lists its sub-commands).

#include <iostream>
#include <string>
#include <vector>

#include "tools/pack_command.h"

int main(int argc, char** argv) {
  return tools::RunPack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
