#pragma once
// A message a page sends to the game by navigating to an address of its own
// scheme: "game://buy/gem?id=7&note=a%20b" is the scheme "game", the path
// "buy/gem" and the arguments {id = "7", note = "a b"} (percent escapes and
// "+" decoded; an argument without "=" has an empty value; a later duplicate
// wins).

#include <string>

#include "packages/text_map.h"

namespace packages {

struct WebMessage {
  std::string rawMessage;
  std::string scheme;  // empty when the text names none
  std::string path;
  TextMap args;

  static WebMessage Parse(const std::string& raw);
};

}  // namespace packages
