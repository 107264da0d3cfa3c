// The registry read back as a description of the Lua surface.

#include "scripting/api_listing.h"

#include <algorithm>

#include "scripting/detail/runtime.h"

namespace scripting {
namespace {

using detail::TypeInfo;
using detail::TypeKind;

ApiForm FormOf(const detail::Overload& form, bool has_self) {
  ApiForm out;
  const size_t self = has_self ? 1 : 0;
  for (size_t i = self; i < form.param_names.size(); ++i) {
    out.parameters.push_back(form.param_names[i]());
  }
  out.required = static_cast<size_t>(form.min_arity) > self ? form.min_arity - self : 0;
  if (form.result_name != nullptr) out.result = form.result_name();
  out.names = form.labels;
  out.result_instance_of = static_cast<size_t>(form.result_instance_of);
  return out;
}

// Overloads sharing a name stay together as the forms of one ApiMember. Whether to drop the
// receiver is decided per member, not per overload.
std::vector<ApiMember> MembersOf(const std::vector<std::unique_ptr<detail::Member>>& list) {
  std::vector<ApiMember> out;
  for (const auto& m : list) {
    ApiMember member{m->name, {}};
    for (const auto& form : m->forms) member.forms.push_back(FormOf(*form, m->has_self));
    out.push_back(std::move(member));
  }
  return out;
}

std::vector<ApiProperty> PropertiesOf(const std::vector<std::unique_ptr<detail::Property>>& list) {
  std::vector<ApiProperty> out;
  for (const auto& p : list) {
    std::string type = p->type_name != nullptr ? p->type_name() : "";
    if (p->value_takes_nil && !type.ends_with('?')) type += '?';
    out.push_back({p->name, std::move(type), p->set != nullptr});
  }
  return out;
}

ApiType::Kind KindOf(TypeKind kind) {
  switch (kind) {
    case TypeKind::Value:
      return ApiType::Kind::Value;
    case TypeKind::Enum:
      return ApiType::Kind::Enum;
    case TypeKind::Static:
      return ApiType::Kind::Static;
    // Kinds not named above are reported as Object, including one added to TypeKind later.
    default:
      return ApiType::Kind::Object;
  }
}

}  // namespace

// Cuts at the last dot: "Qorvex.PlatformInterface" gives "Qorvex", "A.B.C" gives "A.B", and a name
// without a dot gives the empty string.
std::string NamespaceOf(const std::string& full_name) {
  const size_t dot = full_name.rfind('.');
  return dot == std::string::npos ? std::string() : full_name.substr(0, dot);
}

std::vector<ApiType> DescribeLuaApi() {
  std::vector<ApiType> out;
  for (const TypeInfo* t : detail::RegisteredTypes()) {
    if (!t->exposed) continue;
    ApiType type;
    type.name = t->full_name;
    type.kind = KindOf(t->kind);
    for (const auto& link : t->bases) type.bases.push_back(link.base->DisplayName());
    if (t->constructors) {
      for (const auto& form : t->constructors->forms) {
        type.constructors.push_back(FormOf(*form, false));
      }
    }
    type.methods = MembersOf(t->methods);
    type.functions = MembersOf(t->statics);
    type.properties = PropertiesOf(t->properties);
    type.static_properties = PropertiesOf(t->static_properties);
    type.operators = MembersOf(t->operators);
    for (ApiMember& op : type.operators) {
      for (ApiForm& form : op.forms) form.required = form.parameters.size();  // Lua gives both
    }
    type.enum_members = t->enum_members;
    type.indexed = t->indexer != nullptr;
    out.push_back(std::move(type));
  }
  std::sort(out.begin(), out.end(),
            [](const ApiType& a, const ApiType& b) { return a.name < b.name; });
  return out;
}

}  // namespace scripting
