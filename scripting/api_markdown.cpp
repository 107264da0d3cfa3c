// The Lua surface as Markdown: one section per namespace, one per type.

#include <map>
#include <string>
#include <vector>

#include "scripting/api_listing.h"

namespace scripting {
namespace {

// Renders the described types as Markdown in a single pass over the namespaces. The entry function
// groups the types, then writes a heading per namespace and hands its types to WriteType, which
// puts the sections in a fixed order. Forms become signature text through Call and OperatorCall.
// The helpers share no changing state and write straight to the stream, and a section without
// entries is left out, heading included.
const char* KindName(ApiType::Kind kind) {
  switch (kind) {
    case ApiType::Kind::Value:
      return "value record (copied at every crossing)";
    case ApiType::Kind::Enum:
      return "enumeration";
    case ApiType::Kind::Static:
      return "class-wide members only";
    default:
      return "host object (shared with the host)";
  }
}

// "obj:Name(string, [function?])", "obj:Name(path: string, [done: function?])":
// the arguments that may be left out in brackets, nested as Lua would drop
// them from the end; the registration's names before the types.
std::string Call(const std::string& callee, const ApiForm& form) {
  std::string out = callee + "(";
  for (size_t i = 0; i < form.parameters.size(); ++i) {
    out += i > 0 ? ", " : "";
    if (i >= form.required) out += "[";
    if (i < form.names.size()) out += form.names[i] + ": ";
    out += form.parameters[i];
  }
  if (form.parameters.size() > form.required) {
    out += std::string(form.parameters.size() - form.required, ']');
  }
  out += ")";
  if (!form.result.empty()) out += " -> " + form.result;
  if (const size_t at = form.result_instance_of; at != 0) {
    out += " (of the type given as " +
           (at <= form.names.size() ? form.names[at - 1] : "argument " + std::to_string(at)) + ")";
  }
  return out;
}

// "Engine.Vector3 + float -> Engine.Vector3", "-Engine.Vector3", "tostring(T)".
std::string OperatorCall(const std::string& metamethod, const ApiForm& form) {
  static const std::map<std::string, std::string> kSymbols = {
      {"__add", "+"}, {"__sub", "-"}, {"__mul", "*"},     {"__div", "/"}, {"__eq", "=="},
      {"__lt", "<"},  {"__le", "<="}, {"__concat", ".."}, {"__unm", "-"}, {"__len", "#"}};
  const auto& p = form.parameters;
  std::string out;
  const auto symbol = kSymbols.find(metamethod);
  // Metamethods without a symbol are shown as calls. __tostring takes the name of the Lua function
  // that triggers it, while others keep their own.
  if (symbol == kSymbols.end()) {
    out = Call(metamethod == "__tostring" ? "tostring" : metamethod, form);
    return out;
  }
  // The operand count decides between prefix and infix, which matters because __sub and __unm
  // share the minus sign.
  if (p.size() == 1) {
    out = symbol->second + p[0];
  } else if (p.size() == 2) {
    out = p[0] + " " + symbol->second + " " + p[1];
  } else {
    // Returns at once because Call has already added the result; falling through would print the
    // arrow twice.
    return Call(metamethod, form);
  }
  if (!form.result.empty()) out += " -> " + form.result;
  return out;
}

// Writes one bullet per form, so overloads appear as separate lines under the same name.
void WriteMembers(std::ostream& out, const char* heading, const std::string& prefix,
                  const std::vector<ApiMember>& members) {
  if (members.empty()) return;
  out << "\n" << heading << ":\n\n";
  for (const ApiMember& m : members) {
    for (const ApiForm& form : m.forms) out << "- `" << Call(prefix + m.name, form) << "`\n";
  }
}

void WriteProperties(std::ostream& out, const char* heading, const std::string& prefix,
                     const std::vector<ApiProperty>& properties) {
  if (properties.empty()) return;
  out << "\n" << heading << ":\n\n";
  for (const ApiProperty& p : properties) {
    out << "- `" << prefix << p.name << "`" << (p.type.empty() ? "" : ": " + p.type)
        << (p.writable ? " (read and write)" : " (read-only)") << "\n";
  }
}

void WriteType(std::ostream& out, const ApiType& t) {
  // The CS prefix belongs to the path used in code. Base, parameter and result types are printed
  // as the registry names them, without it.
  const std::string path = "CS." + t.name;
  out << "\n### " << path << "\n\n" << KindName(t.kind);
  if (!t.bases.empty()) {
    out << "; derives from ";
    for (size_t i = 0; i < t.bases.size(); ++i)
      out << (i > 0 ? ", " : "") << "`" << t.bases[i] << "`";
  }
  out << "\n";
  if (!t.enum_members.empty()) {
    out << "\nMembers:";
    for (const auto& [name, value] : t.enum_members) out << " `" << name << "` (" << value << ")";
    out << "\n";
  }
  if (!t.constructors.empty()) {
    out << "\nConstructors:\n\n";
    // The callee is the type path itself, since construction is a call on the type table.
    for (const ApiForm& form : t.constructors) out << "- `" << Call(path, form) << "`\n";
  }
  WriteProperties(out, "Class-wide values", path + ".", t.static_properties);
  WriteMembers(out, "Class-wide functions", path + ".", t.functions);
  WriteProperties(out, "Fields and properties", "obj.", t.properties);
  // The colon shows that the object is passed implicitly, which is why the forms leave it out.
  WriteMembers(out, "Methods", "obj:", t.methods);
  if (!t.operators.empty()) {
    out << "\nOperators:\n\n";
    for (const ApiMember& op : t.operators) {
      for (const ApiForm& form : op.forms) out << "- `" << OperatorCall(op.name, form) << "`\n";
    }
  }
  // Count is one past the last index: with a Count of 3, the entries are obj[0] to obj[2].
  if (t.indexed) out << "\nIndexed from 0: `obj[0]` ... `obj[obj.Count - 1]`.\n";
}

}  // namespace

void WriteLuaApiMarkdown(std::ostream& out) {
  const std::vector<ApiType> types = DescribeLuaApi();
  std::map<std::string, std::vector<const ApiType*>> by_namespace;
  for (const ApiType& t : types) by_namespace[NamespaceOf(t.name)].push_back(&t);
  out << "# The Lua API of m3shell\n\n"
      << "Every host type Lua reaches under `CS`, by namespace (" << types.size()
      << " types). Written from the binding registry by `m3shell --lua-api`.\n"
      << "Indexes count from 0; byte arrays are Lua strings; `T?` also takes nil;\n"
      << "arguments in [brackets] may be left out (they read as nil).\n";
  for (const auto& [ns, list] : by_namespace) {
    out << "\n## " << (ns.empty() ? "CS" : "CS." + ns) << "\n";
    for (const ApiType* t : list) WriteType(out, *t);
  }
}

}  // namespace scripting
