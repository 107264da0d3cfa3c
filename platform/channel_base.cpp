/*
 * Derives a channel's name from its dynamic type, so a subclass needs no override to be named
 * correctly.
 */
#include "platform/channel_base.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {

std::string ChannelBase::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler returns a malloc'ed buffer, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // A failed demangling falls back to the raw type name.
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // "platform::ChannelDummy" -> "ChannelDummy"; template arguments stay whole.
  if (auto colon = name.rfind("::", name.find('<')); colon != std::string::npos)
    name.erase(0, colon + 2);
  return name;
}

}  // namespace platform
