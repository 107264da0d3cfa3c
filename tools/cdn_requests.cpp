/*
 * Forms the development CDN's answers from plain values: a request body or path goes in, and a
 * status with JSON or an object id comes out. The caller supplies the published version, so
 * nothing here reads the folder or keeps state.
 */
#include "tools/cdn_requests.h"

#include <nlohmann/json.hpp>

#include "cdn/addresses.h"
#include "cdn/object_id.h"
#include "engine/bounded_json.h"
#include "tools/client_version.h"

namespace tools {
namespace {

ApiAnswer Error(int status, const std::string& message) {
  return {status, ErrorJson(message)};
}

}  // namespace

std::string ErrorJson(std::string_view message) {
  // The default error handler throws on invalid UTF-8, which would make the error answer itself
  // fail.
  return nlohmann::json{{"error", message}}.dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
}

ApiAnswer AnswerCatalogueRequest(std::string_view body,
                                 const std::optional<PublishedVersion>& current) {
  nlohmann::json request;
  try {
    request = engine::ParseBoundedJson<nlohmann::json>(body);
  } catch (const std::exception&) {
    return Error(400, "the body is not a JSON object");
  }
  if (!request.is_object()) return Error(400, "the body is not a JSON object");
  const auto version = request.find("open_version");
  if (version == request.end() || !version->is_string())
    return Error(400, "\"open_version\" is missing or not a string");
  // Tested after the body, so a malformed request gets 400 even while nothing is published.
  if (!current) return Error(503, "nothing is published yet");

  // A version equal to the minimum is accepted; only a lower one is too old.
  const bool too_old =
      !current->minClientVersion.empty() &&
      CompareClientVersions(version->get<std::string>(), current->minClientVersion) < 0;
  nlohmann::ordered_json answer;
  // A client that is too old still gets status 200 with the id and catalogue; only rcode tells it.
  answer["rcode"] = too_old ? 1 : 0;
  answer["id"] = current->id;
  answer["catalogue"] = current->catalogue;
  if (!current->statement.empty()) answer["statement"] = current->statement;
  return {200, answer.dump()};
}

ObjectPath ResolveObjectPath(std::string_view path) {
  if (!path.starts_with(cdn::kObjectPathPrefix)) return {404, {}};
  const std::string_view name = path.substr(cdn::kObjectPathPrefix.size());
  // A twin's file name, an id followed by the suffix, is refused here as well.
  if (!cdn::IsStoredObjectName(name)) return {400, {}};
  return {200, std::string(name)};
}

std::string ObjectETag(std::string_view id) {
  return "\"" + std::string(id) + "\"";
}

// The compressed bytes need a tag of their own, since a strong ETag stands for exact bytes and a
// cache could otherwise mix up the two forms.
std::string CompressedTwinETag(std::string_view id) {
  return "\"" + std::string(id) + std::string(kCompressedTwinSuffix) + "\"";
}

}  // namespace tools
