#pragma once
// One piece of Lua typed by a person (the runner's console and its `lua`
// input step), read as the stand-alone interpreter reads a line: as an
// expression first ("return " .. code), and when that does not compile, as a
// statement. Its results are described (scripting/value_description.h).

#include <string>
#include <string_view>

#include "scripting/lua_environment.h"

namespace scripting {

struct Evaluation {
  enum class Outcome {
    Done,        // text: the results described, separated by tabs; "" for none
    Failed,      // text: the error message (a syntax error or a Lua error), one line
                 // unless the message itself has more
    Incomplete,  // the code ends before its statement does ("if x then"); text:
                 // the syntax error it would be
  };
  Outcome outcome = Outcome::Done;
  std::string text;
};

// Compiles and runs `code` in the global environment as the chunk
// `chunk_name` (messages read "chunk_name:1: ..."). Lua errors are returned,
// never thrown; a disposed environment throws ScriptError.
Evaluation EvaluateLua(LuaEnvironment& env, std::string_view code, std::string_view chunk_name);

}  // namespace scripting
