/*
 * Converts between a PublishedVersion and the text of current.json, and reads and replaces that
 * file. Reading is strict: the JSON is parsed within bounds, then keys and types are checked, then
 * the values. ParseCurrentJson words its errors without a subject, and ReadCurrent puts the file's
 * path in front to complete the sentence. Writing checks nothing itself, so callers must pass
 * values that the reader accepts.
 */
#include "tools/cdn_folder.h"

#include <nlohmann/json.hpp>

#include "cdn/object_id.h"
#include "engine/bounded_json.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

namespace tools {

bool IsVersionText(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  // The bounds leave 0x21 to 0x7e, so control characters, DEL and the bytes of non-ASCII UTF-8
  // characters are refused.
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f || c == '"') return false;
  return true;
}

std::string CurrentJsonText(const PublishedVersion& version) {
  nlohmann::ordered_json json;
  json["catalogue"] = version.catalogue;
  json["id"] = version.id;
  json["minClientVersion"] = version.minClientVersion;
  // Left out when empty, because the reader insists on an object id wherever the key is present.
  if (!version.statement.empty()) json["statement"] = version.statement;
  return json.dump(2) + "\n";
}

PublishedVersion ParseCurrentJson(std::string_view text) {
  nlohmann::json json;
  try {
    json = engine::ParseBoundedJson<nlohmann::json>(text, nullptr, engine::RepeatedKeys::Refused);
  } catch (const engine::JsonRepeatedKey& e) {
    throw CdnFolderError("has the key \"" + e.Key() + "\" twice");
  } catch (const engine::JsonTooDeep& e) {
    throw CdnFolderError(e.what());
  } catch (const nlohmann::json::parse_error& e) {
    throw CdnFolderError(std::string("is not JSON: ") + e.what());
  }
  if (!json.is_object()) throw CdnFolderError("is not a JSON object");
  PublishedVersion version;
  for (const auto& [key, value] : json.items()) {
    // Picks the member that the key fills; a null pointer marks a key the format does not have.
    std::string* field = key == "catalogue"          ? &version.catalogue
                         : key == "id"               ? &version.id
                         : key == "minClientVersion" ? &version.minClientVersion
                         : key == "statement"        ? &version.statement
                                                     : nullptr;
    if (!field) throw CdnFolderError("has an unknown key \"" + key + "\"");
    if (!value.is_string()) throw CdnFolderError("\"" + key + "\" is not a string");
    *field = value.get<std::string>();
  }
  // A key absent from the file left its member empty, so this check also catches a missing
  // catalogue.
  if (!cdn::IsStoredObjectName(version.catalogue))
    throw CdnFolderError("\"catalogue\" is not an object id (40 lowercase hex digits)");
  // Presence decides here, not emptiness: without the key the version is unsigned, but an empty
  // "statement" is an error.
  if (json.contains("statement") && !cdn::IsStoredObjectName(version.statement))
    throw CdnFolderError("\"statement\" is not an object id (40 lowercase hex digits)");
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
