// The development CDN sends an object's gzip twin to a client that accepts
// gzip: its own representation, with its own tag, length, conditions and
// ranges; and the object itself to every other client.

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/tools/dev_cdn_fixture.h"
#include "tools/gzip_coding.h"

namespace tools_test {
namespace {

// Publishes sources into a folder, serves it, and checks which bytes and headers come back for one
// object and its gzip twin. The constructor must publish before it reads the ids and bytes from
// the folder, and it starts the server last, so each test begins with the expected bytes already
// in memory. Both tests send requests through RawObjects and compare the answers with object_ and
// twin_: the first varies Accept-Encoding, the second keeps gzip accepted and varies the
// conditions and ranges.
class DevCdnTwinsTest : public DevCdnFixture {
 protected:
  DevCdnTwinsTest() {
    std::string big;
    while (big.size() < 4000) big += "local row = { name = 'cell', value = 42 }\n";
    Source("big.lua", big + "return 1");
    published_ = PublishSources().version;
    // The object under test is the catalogue itself, not big.lua. Its entries map names to object
    // ids, and the id of Scripts/a serves as the object without a twin.
    for (const auto& [key, value] : ClientReads(ReadFile(Folder().Object(published_.catalogue))))
      if (key == "Scripts/a") small_ = value;
    id_ = published_.catalogue;
    path_ = "/objects/" + id_;
    object_ = ReadFile(Folder().Object(id_));
    twin_ = ReadFile(Folder().CompressedTwin(id_));
    Start();
  }
  tools::CdnFolder Folder() const { return tools::CdnFolder(cdn_); }
  // A client that leaves bodies as they come.
  std::unique_ptr<httplib::SSLClient> RawObjects() {
    auto client = Objects();
    // With decompression on, httplib would unpack a gzip body, and the comparison with the twin's
    // bytes would fail.
    client->set_decompress(false);
    return client;
  }

  std::string id_, path_, object_, twin_;
  std::string small_;  // a module too small for a twin
};

TEST_F(DevCdnTwinsTest, TheTwinGoesOnlyToAClientThatAcceptsGzip) {
  ASSERT_LT(twin_.size(), object_.size());
  ASSERT_EQ(tools::GzipDecompress(twin_, object_.size()), object_);
  struct Case {
    const char* accept_encoding;
    bool twin;
  };
  // A weight of 0 refuses a coding, and an explicit gzip;q=0 outweighs the "*" beside it. A lower
  // weight such as 0.5 still accepts gzip, so the twin is sent although br ranks higher.
  const Case cases[] = {
      {"gzip", true},         {"br, gzip;q=0.5", true}, {"*", true},
      {"identity", false},    {"gzip;q=0", false},      {"deflate, br", false},
      {"*, gzip;q=0", false},
  };
  auto client = RawObjects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accept_encoding);
    for (const std::string method : {"GET", "HEAD"}) {
      SCOPED_TRACE(method);
      httplib::Request req;
      req.method = method;
      req.path = path_;
      req.set_header("Accept-Encoding", c.accept_encoding);
      auto res = client->send(req);
      ASSERT_TRUE(res) << httplib::to_string(res.error());
      EXPECT_EQ(res->status, 200);
      const std::string& bytes = c.twin ? twin_ : object_;
      // A HEAD answer has no body, yet its Content-Length below must still be the size of the
      // bytes that GET would send.
      EXPECT_EQ(res->body, method == "GET" ? bytes : "");
      EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(bytes.size()));
      EXPECT_EQ(res->get_header_value("Content-Encoding"), c.twin ? "gzip" : "");
      EXPECT_EQ(res->get_header_value("ETag"), c.twin ? "\"" + id_ + ".gz\"" : "\"" + id_ + "\"");
      EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
      // Both answers depend on the field, so caches must key on it.
      EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
    }
  }

  // An object without a twin is the same for everyone.
  auto res = client->Get(("/objects/" + small_).c_str(), {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, ReadFile(Folder().Object(small_)));
  EXPECT_FALSE(res->has_header("Content-Encoding"));
  EXPECT_FALSE(res->has_header("Vary"));
  // The twin is not an object of its own.
  res = client->Get((path_ + ".gz").c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST_F(DevCdnTwinsTest, ConditionsAndRangesApplyToTheTwinsOwnBytesAndTag) {
  const std::string twin_tag = "\"" + id_ + ".gz\"";
  const std::string object_tag = "\"" + id_ + "\"";
  const std::string length = std::to_string(twin_.size());
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
    std::string body;
    std::string content_range;
  };
  const Case cases[] = {
      {"If-None-Match with the twin's tag", {{"If-None-Match", twin_tag}}, 304, "", ""},
      {"If-None-Match with the object's tag", {{"If-None-Match", object_tag}}, 200, twin_, ""},
      {"a range of the twin",
       {{"Range", "bytes=0-9"}},
       206,
       twin_.substr(0, 10),
       "bytes 0-9/" + length},
      {"If-Range with the twin's tag",
       {{"Range", "bytes=-4"}, {"If-Range", twin_tag}},
       206,
       twin_.substr(twin_.size() - 4),
       "bytes " + std::to_string(twin_.size() - 4) + "-" + std::to_string(twin_.size() - 1) + "/" +
           length},
      {"If-Range with the object's tag",
       {{"Range", "bytes=0-9"}, {"If-Range", object_tag}},
       200,
       twin_,
       ""},
      {"a range beyond the twin",
       {{"Range", "bytes=" + length + "-"}},
       416,
       "",
       "bytes */" + length},
  };
  auto client = RawObjects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers = c.headers;
    headers.emplace("Accept-Encoding", "gzip");
    auto res = client->Get(path_.c_str(), headers);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body, c.body);
    // A missing header reads as an empty string, so the cases with an empty content_range also
    // require that the field is absent or empty.
    EXPECT_EQ(res->get_header_value("Content-Range"), c.content_range);
    // The tag and Vary are expected on the 304 and 416 answers too, not just on those with a body.
    EXPECT_EQ(res->get_header_value("ETag"), twin_tag);
    EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
  }
}

}  // namespace
}  // namespace tools_test
