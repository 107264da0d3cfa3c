/*
 * Converts between the JSON text of an asset pack index and a list of entries. Parsing checks the
 * shape and field types first and builds the entries, then runs Check over the whole list; writing
 * runs the same Check before it builds any JSON. Both directions therefore hold to one set of
 * rules, and refusals go through Fail, which puts a common prefix on the message.
 */
#include "assets/asset_pack_index.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/bounded_json.h"

namespace assets {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& what) {
  throw AssetPackIndexError("asset pack index: " + what);
}

bool IsPlainFileName(const std::string& name) {
  // The NUL test is needed because C file calls end a path at the first NUL and would open a
  // different name from the one checked.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void Check(const std::vector<AssetPackEntry>& entries) {
  // The views point into the entries' own names, which outlive this set.
  std::set<std::string_view> names;
  for (const auto& e : entries) {
    if (e.name.empty()) Fail("an asset has an empty name");
    if (!names.insert(e.name).second) Fail("the asset \"" + e.name + "\" is listed twice");
    if (!IsPlainFileName(e.file))
      Fail("the asset \"" + e.name + "\" names \"" + e.file + "\", not a file of the pack");
    // Compares by subtraction because offset + size could itself wrap: with offset at UINT64_MAX -
    // 5, size 5 passes and size 6 is refused.
    if (e.size > UINT64_MAX - e.offset) Fail("the asset \"" + e.name + "\" ends beyond 2^64");
  }
}

uint64_t Unsigned(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  // Refuses -1, 1.0 and "1" alike; the JSON library counts only integers written without a sign or
  // fraction as unsigned.
  if (it == entry.end() || !it->is_number_unsigned())
    Fail(std::string("\"") + key + "\" must be a non-negative integer");
  return it->get<uint64_t>();
}

std::string Text(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

}  // namespace

std::vector<AssetPackEntry> ParseAssetPackIndex(std::string_view json) {
  Json root;
  try {
    // Syntax and depth errors are rethrown as AssetPackIndexError, so callers need not know the
    // JSON library's exception types.
    root = engine::ParseBoundedJson<Json>(json);
  } catch (const Json::parse_error& e) {
    Fail("not valid JSON (syntax error near byte " + std::to_string(e.byte) + ")");
  } catch (const engine::JsonTooDeep& e) {
    Fail(e.what());
  }
  if (!root.is_object() || !root.contains("assets") || !root["assets"].is_array())
    Fail("the file must hold an object with an \"assets\" array");
  std::vector<AssetPackEntry> entries;
  for (const auto& item : root["assets"]) {
    if (!item.is_object()) Fail("every entry of \"assets\" must be an object");
    entries.push_back(
        {Text(item, "name"), Text(item, "file"), Unsigned(item, "offset"), Unsigned(item, "size")});
  }
  Check(entries);
  return entries;
}

std::string WriteAssetPackIndex(const std::vector<AssetPackEntry>& entries) {
  Check(entries);
  Json list = Json::array();
  for (const auto& e : entries)
    list.push_back({{"name", e.name}, {"file", e.file}, {"offset", e.offset}, {"size", e.size}});
  return Json{{"assets", list}}.dump(1) + "\n";
}

}  // namespace assets
