#include "tools/cdn_folder.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

#include "cdn/object_id.h"
#include "engine/atomic_file.h"
#include "engine/whole_file.h"

namespace tools {

bool IsVersionText(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f || c == '"') return false;
  return true;
}

std::string CurrentJsonText(const PublishedVersion& version) {
  nlohmann::ordered_json json;
  json["catalogue"] = version.catalogue;
  json["id"] = version.id;
  json["minClientVersion"] = version.minClientVersion;
  return json.dump(2) + "\n";
}

namespace {

// The library keeps the last of a repeated key; a file that names one twice
// is refused instead, since readers differ on which copy they take.
nlohmann::json ParseRefusingRepeatedKeys(std::string_view text) {
  std::vector<std::set<std::string>> open_objects;
  const auto refuse_repeats = [&open_objects](int, nlohmann::json::parse_event_t event,
                                              nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) open_objects.emplace_back();
    if (event == Event::object_end) open_objects.pop_back();
    if (event == Event::key && !open_objects.back().insert(parsed.get<std::string>()).second)
      throw CdnFolderError("has the key \"" + parsed.get<std::string>() + "\" twice");
    return true;
  };
  return nlohmann::json::parse(text, refuse_repeats);
}

}  // namespace

PublishedVersion ParseCurrentJson(std::string_view text) {
  nlohmann::json json;
  try {
    json = ParseRefusingRepeatedKeys(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw CdnFolderError(std::string("is not JSON: ") + e.what());
  }
  if (!json.is_object()) throw CdnFolderError("is not a JSON object");
  PublishedVersion version;
  for (const auto& [key, value] : json.items()) {
    std::string* field = key == "catalogue"          ? &version.catalogue
                         : key == "id"               ? &version.id
                         : key == "minClientVersion" ? &version.minClientVersion
                                                     : nullptr;
    if (!field) throw CdnFolderError("has an unknown key \"" + key + "\"");
    if (!value.is_string()) throw CdnFolderError("\"" + key + "\" is not a string");
    *field = value.get<std::string>();
  }
  if (!cdn::IsStoredObjectName(version.catalogue))
    throw CdnFolderError("\"catalogue\" is not an object id (40 lowercase hex digits)");
  if (!IsVersionText(version.id)) throw CdnFolderError("\"id\" is missing or not a version id");
  if (!version.minClientVersion.empty() && !IsVersionText(version.minClientVersion))
    throw CdnFolderError("\"minClientVersion\" is not a version");
  return version;
}

std::optional<PublishedVersion> CdnFolder::ReadCurrent() const {
  std::optional<std::string> text;
  try {
    text = engine::ReadWholeFile(CurrentFile());
  } catch (const std::runtime_error& e) {
    throw CdnFolderError(e.what());
  }
  if (!text) return std::nullopt;
  try {
    return ParseCurrentJson(*text);
  } catch (const CdnFolderError& e) {
    throw CdnFolderError(CurrentFile().string() + " " + e.what());
  }
}

void CdnFolder::WriteCurrent(const PublishedVersion& version) const {
  engine::WriteFileAtomically(CurrentFile(), CurrentJsonText(version));
}

}  // namespace tools
