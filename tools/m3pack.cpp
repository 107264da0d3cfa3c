// m3pack: the content tool (asset bundles, install-time asset packs).

#include <iostream>
#include <string>
#include <vector>

#include "app/pack_command.h"

int main(int argc, char** argv) {
  return app::RunPack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
