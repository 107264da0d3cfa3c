#pragma once
// The Lua surface as the registry holds it: every type reached under CS with
// its members and their forms, for people (Markdown) and for editors
// (annotation stubs in lua-language-server's format). Both are written from
// the registry, so they list exactly what Lua can reach.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace scripting {

struct ApiForm {
  // Type names, the object left out; "T?" where nil is taken.
  std::vector<std::string> parameters;
  // How many of them a call must give: the others, at the end, may be left
  // out (they read as nil).
  size_t required = 0;
  std::string result;  // empty: no result
  // The parameters' names where the registration gives them (fewer than the
  // parameters, or none, is allowed).
  std::vector<std::string> names;
  // From 1: the parameter whose type the result is an instance of (a list of
  // them where `result` is a list); 0 when the result has its own type.
  size_t result_instance_of = 0;
};

struct ApiMember {
  std::string name;
  std::vector<ApiForm> forms;
};

struct ApiProperty {
  std::string name;
  std::string type;  // "T?" where a write may give nil
  bool writable = false;
};

struct ApiType {
  enum class Kind { Object, Value, Enum, Static };
  std::string name;  // full name, "Tavik.Net.LuaRequest"
  Kind kind = Kind::Object;
  std::vector<std::string> bases;
  std::vector<ApiForm> constructors;
  std::vector<ApiMember> methods;    // on objects: obj:Name(...)
  std::vector<ApiMember> functions;  // class-wide: CS.Type.Name(...)
  std::vector<ApiProperty> properties;
  std::vector<ApiProperty> static_properties;
  std::vector<std::pair<std::string, int64_t>> enum_members;
  std::vector<ApiMember> operators;  // by metamethod, "__add"; both operands in the forms
  bool indexed = false;              // list[0] ... list[Count-1]
};

// Every type placed under CS, sorted by full name.
std::vector<ApiType> DescribeLuaApi();

// "Engine.UI" for "Engine.UI.Image"; "" for a name without dots.
std::string NamespaceOf(const std::string& full_name);

void WriteLuaApiMarkdown(std::ostream& out);
void WriteLuaLanguageServerStubs(std::ostream& out);

}  // namespace scripting
