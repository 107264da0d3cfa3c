// The Lua surface as annotation stubs for lua-language-server: a meta file
// (---@meta) of class tables, fields and functions with empty bodies, so
// editors complete and check CS code. The stubs are plain Lua too.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scripting/api_listing.h"

namespace scripting {
namespace {

// Host lists that have no name of their own (List<T>).
constexpr const char* kListClass = "HostList";
// The type parameter of functions that return an instance of the type passed.
constexpr const char* kGeneric = "T";

class StubWriter {
 public:
  StubWriter(std::ostream& out, const std::vector<ApiType>& types) : out_(out) {
    // Only the names are kept, so that LuaType can tell a type that has a class here from one the
    // stubs do not declare.
    for (const ApiType& t : types) names_.insert(t.name);
  }

  void Header() {
    out_ << "---@meta\n"
         << "-- m3shell's Lua API for lua-language-server, written by `m3shell --lua-api=luals`.\n"
         << "-- Indexes count from 0; byte arrays are strings; `name?` may be left out,\n"
         << "-- `T?` also takes nil.\n\n"
         << "---@class " << kListClass << "\n"
         << "---@field Count integer\n"
         << "---@field [integer] any\n"
         << "local " << kListClass << " = {}\n"
         << "---@param value any\n"
         << "function " << kListClass << ":Add(value) end\n"
         << "function " << kListClass << ":Clear() end\n"
         << "---@param index integer\n"
         << "function " << kListClass << ":RemoveAt(index) end\n\n"
         << "CS = {}\n";
  }

  void Namespace(const std::string& name) { out_ << "CS." << name << " = {}\n"; }

  // One class per element type of the host lists the surface mentions, so
  // list[0] completes as its element.
  void ListClasses() {
    if (list_classes_.empty()) return;
    out_ << "\n";
    for (const auto& [name, element] : list_classes_) {
      out_ << "---@class " << name << " : " << kListClass << "\n"
           << "---@field [integer] " << element << "\n";
    }
  }

  // The annotations come before the table assignment because the language server attaches them to
  // the statement that follows. The functions come after it, since they are defined inside that
  // table.
  void Type(const ApiType& t) {
    const std::string path = "CS." + t.name;
    out_ << "\n---@class " << path;
    for (size_t i = 0; i < t.bases.size(); ++i) {
      out_ << (i == 0 ? " : " : ", ") << LuaType(t.bases[i]);
    }
    out_ << "\n";
    for (const auto& [name, value] : t.enum_members)
      out_ << "---@field " << name << " " << path << "\n";
    for (const ApiProperty& p : t.static_properties) Field(p);
    for (const ApiProperty& p : t.properties) Field(p);
    if (t.indexed) out_ << "---@field [integer] any\n";
    for (const ApiMember& op : t.operators) Operator(t.name, op);
    // A constructor is a call on the type table itself, so it is written as an overload of the
    // class, without a self parameter.
    for (const ApiForm& form : t.constructors)
      out_ << "---@overload " << FunctionType(form, "") << "\n";
    out_ << path << " = {}\n";
    for (const ApiMember& m : t.functions) Function(path + "." + m.name, m, "");
    // The colon in the callee gives the body its implicit self; the path is passed as well because
    // overloads have to spell self out.
    for (const ApiMember& m : t.methods) Function(path + ":" + m.name, m, path);
  }

 private:
  void Field(const ApiProperty& p) {
    out_ << "---@field " << p.name << " " << (p.type.empty() ? "any" : LuaType(p.type))
         << (p.writable ? "" : " read-only") << "\n";
  }

  // Operators the language server knows whose left operand is this type:
  // ---@operator add(CS.Engine.Vector3): CS.Engine.Vector3.
  void Operator(const std::string& type, const ApiMember& op) {
    static const std::set<std::string> kKnown = {"__add", "__sub",    "__mul", "__div",
                                                 "__unm", "__concat", "__len"};
    if (kKnown.count(op.name) == 0) return;
    for (const ApiForm& form : op.forms) {
      // The type is compared as the registry spells it, without the CS prefix. For Engine.Vector3,
      // a form taking (float, Engine.Vector3) is skipped because its left operand is another type.
      if (form.parameters.empty() || form.parameters[0] != type || form.result.empty()) continue;
      out_ << "---@operator " << op.name.substr(2);
      // A unary operator has one operand and gets no parentheses, as in "unm: CS.Engine.Vector3".
      if (form.parameters.size() == 2) out_ << "(" << LuaType(form.parameters[1]) << ")";
      out_ << ": " << LuaType(form.result) << "\n";
    }
  }

  // The first form is the function; the others are overloads of it. Forms
  // that return an instance of the type passed to them are generic in T.
  void Function(const std::string& callee, const ApiMember& m, const std::string& self) {
    if (m.forms.empty()) return;
    const ApiForm& first = m.forms.front();
    for (const ApiForm& form : m.forms) {
      if (form.result_instance_of != 0) {
        out_ << "---@generic " << kGeneric << "\n";
        break;
      }
    }
    for (size_t i = 1; i < m.forms.size(); ++i) {
      out_ << "---@overload " << FunctionType(m.forms[i], self) << "\n";
    }
    for (size_t i = 0; i < first.parameters.size(); ++i) {
      out_ << "---@param " << ParameterName(first, i) << (i >= first.required ? "?" : "") << " "
           << ParameterType(first, i) << "\n";
    }
    for (const std::string& r : ResultTypes(first)) out_ << "---@return " << r << "\n";
    out_ << "function " << callee << "(";
    for (size_t i = 0; i < first.parameters.size(); ++i) {
      out_ << (i > 0 ? ", " : "") << ParameterName(first, i);
    }
    out_ << ") end\n";
  }

  std::string ParameterType(const ApiForm& form, size_t i) {
    return form.result_instance_of == i + 1 ? kGeneric : LuaType(form.parameters[i]);
  }

  std::vector<std::string> ResultTypes(const ApiForm& form) {
    std::vector<std::string> out;
    for (const std::string& r : Results(form.result)) out.push_back(LuaType(r));
    if (form.result_instance_of != 0 && out.size() == 1) {
      const bool list = form.result.starts_with("List<");
      out[0] = std::string(kGeneric) + (list ? "[]" : "") + (form.result.ends_with('?') ? "?" : "");
    }
    return out;
  }

  std::string FunctionType(const ApiForm& form, const std::string& self) {
    std::string out = "fun(";
    bool first = true;
    if (!self.empty()) {
      out += "self: " + self;
      first = false;
    }
    for (size_t i = 0; i < form.parameters.size(); ++i) {
      out += (first ? "" : ", ") + ParameterName(form, i) + (i >= form.required ? "?" : "") + ": " +
             ParameterType(form, i);
      first = false;
    }
    out += ")";
    const std::vector<std::string> results = ResultTypes(form);
    for (size_t i = 0; i < results.size(); ++i) out += (i == 0 ? ": " : ", ") + results[i];
    return out;
  }

  // The registration's name, else arg1, arg2, ...
  static std::string ParameterName(const ApiForm& form, size_t i) {
    return i < form.names.size() ? form.names[i] : "arg" + std::to_string(i + 1);
  }

  // Splits a result list at its commas and drops one leading space from each part. An empty string
  // means no result and gives an empty list.
  static std::vector<std::string> Results(const std::string& result) {
    std::vector<std::string> out;
    if (result.empty()) return out;
    std::stringstream parts(result);
    for (std::string part; std::getline(parts, part, ',');) {
      if (!part.empty() && part.front() == ' ') part.erase(0, 1);
      out.push_back(part);
    }
    return out;
  }

  std::string LuaType(const std::string& name) {
    if (!name.empty() && name.back() == '?') return LuaType(name.substr(0, name.size() - 1)) + "?";
    if (name == "bool") return "boolean";
    if (name.starts_with("int") || name.starts_with("uint")) return "integer";
    if (name == "float" || name == "double") return "number";
    if (name == "string" || name == "bytes") return "string";
    if (name == "function" || name == "table" || name == "nil") return name;
    if (name.starts_with("List<") && name.ends_with('>')) {
      const std::string element = LuaType(name.substr(5, name.size() - 6));
      if (element == "any") return kListClass;
      const std::string list = std::string(kListClass) + "." + element;
      list_classes_.emplace(list, element);
      return list;
    }
    if (names_.count(name) != 0) return "CS." + name;
    return "any";
  }

  std::ostream& out_;
  std::set<std::string> names_;
  std::map<std::string, std::string> list_classes_;  // class name -> element type
};

}  // namespace

void WriteLuaLanguageServerStubs(std::ostream& out) {
  const std::vector<ApiType> types = DescribeLuaApi();
  StubWriter writer(out, types);
  writer.Header();
  // Tables are assigned parents first: namespaces that are no type of their
  // own, then types, in name order ("Engine" before "Engine.UI.Image").
  std::set<std::string> type_names;
  for (const ApiType& t : types) type_names.insert(t.name);
  std::set<std::string> tables = type_names;
  for (const ApiType& t : types) {
    for (std::string ns = NamespaceOf(t.name); !ns.empty(); ns = NamespaceOf(ns)) tables.insert(ns);
  }
  size_t next_type = 0;
  for (const std::string& name : tables) {
    if (type_names.count(name) == 0) {
      writer.Namespace(name);
      continue;
    }
    while (types[next_type].name != name) ++next_type;
    writer.Type(types[next_type]);
  }
  writer.ListClasses();
}

}  // namespace scripting
