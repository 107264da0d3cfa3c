#pragma once
// Errors of the Lua binding layer.

#include <stdexcept>
#include <string>

namespace scripting {

// A Lua error that reached C++: from a chunk, a require, or a Lua function
// called through a LuaFunction reference. what() is message + "\n" + traceback.
class LuaError : public std::runtime_error {
 public:
  LuaError(std::string message, std::string traceback)
      : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
        message_(std::move(message)),
        traceback_(std::move(traceback)) {}

  const std::string& Message() const { return message_; }
  const std::string& Traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

// Misuse of the layer seen from C++: disposing while references are held,
// a Lua value of the wrong type where the host asked for one, a closed
// environment, an unregistered type.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace scripting
