#pragma once
// What the development CDN answers, apart from the sockets: the
// CDN-information request (POST /api/catalogue) and the object paths.

#include <optional>
#include <string>
#include <string_view>

#include "tools/cdn_folder.h"

namespace tools {

struct ApiAnswer {
  int status = 200;
  std::string body;  // JSON
};

// The body of every error answer, {"error":message}; bytes of the message
// that are not UTF-8 (a file name, a file's text) become U+FFFD.
std::string ErrorJson(std::string_view message);

// The body must be a JSON object with a string "open_version" (400
// otherwise). With nothing published the answer is 503. Otherwise 200 with
// {"rcode":0|1,"id":…,"catalogue":…}, with "statement":… too when the
// publication is signed: rcode 1 when open_version is below the published
// minClientVersion.
ApiAnswer AnswerCatalogueRequest(std::string_view body,
                                 const std::optional<PublishedVersion>& current);

// The object a GET path names: "/objects/<object id>" gives status 200 and
// the id. Other paths under "/objects/" (another name, "..", sub-folders)
// give 400, paths outside it 404.
struct ObjectPath {
  int status = 404;
  std::string id;
};
ObjectPath ResolveObjectPath(std::string_view path);

// The strong ETag of an object: its id, quoted (the id is its content).
std::string ObjectETag(std::string_view id);
// The strong ETag of an object's gzip twin: the twin's file name, quoted.
std::string CompressedTwinETag(std::string_view id);

}  // namespace tools
