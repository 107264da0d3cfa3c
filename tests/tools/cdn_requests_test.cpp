// The answers of the development CDN apart from its sockets.

#include "tools/cdn_requests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tools {
namespace {

// The shared publication for these tests: its floor is 0.14.0 and it has no statement.
const PublishedVersion kPublished{std::string(40, 'a'), "v7", "0.14.0", ""};

// A client below the floor still gets status 200 and the catalogue, with rcode 1 as the sign.
// Other statuses are for requests that cannot be answered: 400 for a bad body, 503 when nothing is
// published.
TEST(CatalogueRequest, AnswersWithTheCurrentVersionAndRcodeByClientVersion) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<PublishedVersion> current;
    int status;
    int rcode;  // when 200
  };
  // The floor is inclusive: 0.14.0 gives rcode 0 and 0.13.9 gives 1. An empty floor accepts even
  // 0.0.1.
  const Case cases[] = {
      {"accepted", R"({"open_version":"0.14.1","device_id":"d","user_id":"0"})", kPublished, 200,
       0},
      {"equal to the floor", R"({"open_version":"0.14.0"})", kPublished, 200, 0},
      {"below the floor", R"({"open_version":"0.13.9","device_id":"d","user_id":"0"})", kPublished,
       200, 1},
      {"no floor", R"({"open_version":"0.0.1"})",
       PublishedVersion{std::string(40, 'b'), "v1", "", ""}, 200, 0},
      {"not JSON", "{open_version", kPublished, 400, 0},
      {"empty body", "", kPublished, 400, 0},
      {"not an object", R"(["0.14.1"])", kPublished, 400, 0},
      {"no open_version", R"({"device_id":"d"})", kPublished, 400, 0},
      {"open_version not a string", R"({"open_version":14})", kPublished, 400, 0},
      {"nothing published", R"({"open_version":"0.14.1"})", std::nullopt, 503, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ApiAnswer answer = AnswerCatalogueRequest(c.body, c.current);
    EXPECT_EQ(answer.status, c.status);
    // parse throws on anything that is not JSON, so error answers are held to the same format.
    const auto json = nlohmann::json::parse(answer.body);  // always JSON
    if (c.status != 200) {
      EXPECT_TRUE(json.contains("error"));
      continue;
    }
    EXPECT_EQ(json.at("rcode"), c.rcode);
    // Dereferencing current is fine here because each case with status 200 has a publication.
    EXPECT_EQ(json.at("id"), c.current->id);
    EXPECT_EQ(json.at("catalogue"), c.current->catalogue);
  }
  // The members in the order the client's record declares them.
  EXPECT_EQ(AnswerCatalogueRequest(R"({"open_version":"1"})", kPublished).body,
            "{\"rcode\":0,\"id\":\"v7\",\"catalogue\":\"" + std::string(40, 'a') + "\"}");
  // A signed publication names its statement beside the catalogue.
  PublishedVersion signed_version = kPublished;
  // In the exact text above, an empty statement leaves no member at all; once set, it is appended
  // last.
  signed_version.statement = std::string(40, 'e');
  EXPECT_EQ(AnswerCatalogueRequest(R"({"open_version":"1"})", signed_version).body,
            "{\"rcode\":0,\"id\":\"v7\",\"catalogue\":\"" + std::string(40, 'a') +
                "\",\"statement\":\"" + std::string(40, 'e') + "\"}");
}

// An id is exactly 40 lowercase hex digits. Under \"/objects/\" anything else is 400, such as the
// 39 digits of id.substr(1) or one with capitals; a path outside that prefix, including
// \"/objects\" without the slash, is 404.
TEST(ObjectPaths, OnlyObjectIdsUnderObjectsResolve) {
  const std::string id = "0123456789abcdef0123456789abcdef01234567";
  struct Case {
    std::string path;
    int status;
  };
  const Case cases[] = {
      {"/objects/" + id, 200},
      {"/objects/../current.json", 400},
      {"/objects/..", 400},
      {"/objects/", 400},
      {"/objects/" + id + "/x", 400},
      {"/objects/sub/" + id, 400},
      {"/objects/" + id.substr(1), 400},
      {"/objects/0123456789ABCDEF0123456789abcdef01234567", 400},
      {"/objects/" + id + ".tmp.123", 400},
      {"/current.json", 404},
      {"/", 404},
      {"/objects", 404},
      {"/api/catalogue", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Only the path text goes in, so 200 means that it is well formed, not that such an object
    // exists.
    const ObjectPath resolved = ResolveObjectPath(c.path);
    EXPECT_EQ(resolved.status, c.status);
    // A refused path must yield an empty id, so no part of it reaches a caller.
    EXPECT_EQ(resolved.id, c.status == 200 ? id : "");
  }
  EXPECT_EQ(ObjectETag(id), "\"" + id + "\"");
}

}  // namespace
}  // namespace tools
