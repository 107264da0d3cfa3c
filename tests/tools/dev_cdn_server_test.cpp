// The development CDN on loopback: the API over HTTP, the objects over HTTPS
// with its development CA, and the m3cdn executable.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cdn/publication_statement.h"
#include "tests/tools/child_process.h"
#include "tests/tools/dev_cdn_fixture.h"
#include "tests/tools/raw_connection.h"

namespace tools_test {
namespace {

// Runs the development CDN against real clients and checks its statuses, headers, bodies and log
// lines. The fixture publishes a small folder in its constructor, and a test then calls Start,
// which binds free ports, and asks through Api() for the catalogue id and through Objects() for
// the bytes stored under it. Server threads write the shared log until Stop, so tests that read
// the log stop the server first. The last two tests run the executable as a child process instead
// and learn its ports from the banner it prints.
class DevCdnServerTest : public DevCdnFixture {};

TEST_F(DevCdnServerTest, TheApiReadsCurrentJsonForEveryRequest) {
  Start();
  EXPECT_EQ(
      Catalogue(),
      (nlohmann::json{{"rcode", 0}, {"id", published_.id}, {"catalogue", published_.catalogue}}));
  // A publish takes effect without a restart.
  Source("a.lua", "return 'new'");
  // Rewrites current.json under the running server. kBody still reports client 0.14.1, so raising
  // the minimum to 0.15 must flip rcode from 0 to 1 while the answer goes on naming the new
  // catalogue.
  const auto next = PublishSources({.cdn = {}, .cdn_version = "v2", .min_client_version = "0.15"});
  const auto answer = Catalogue();
  EXPECT_EQ(answer.at("catalogue"), next.version.catalogue);
  EXPECT_EQ(answer.at("id"), "v2");
  EXPECT_EQ(answer.at("rcode"), 1);  // 0.14.1 is below the new floor

  struct Case {
    const char* body;
    int status;
  };
  // Three ways to be a bad request: text that does not parse, valid JSON that is not an object,
  // and an object without open_version.
  for (const auto& c :
       {Case{"{not json", 400}, Case{"[]", 400}, Case{R"({"device_id":"d"})", 400}}) {
    SCOPED_TRACE(c.body);
    auto res = Api().Post("/api/catalogue", c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
  auto res = Api().Get("/api/catalogue");
  ASSERT_TRUE(res);
  // The route answers POST only; the test leaves open which refusal a GET receives.
  EXPECT_NE(res->status, 200);
}

TEST_F(DevCdnServerTest, ASignedPublicationNamesItsStatementWhichIsServedAsAnObject) {
  Start();
  // The fixture published without a signing key, so the field must be absent altogether, not
  // present and empty.
  EXPECT_FALSE(Catalogue().contains("statement"));
  const auto pair = cdn::GeneratePublicationKey();
  Source("a.lua", "return 'signed'");
  tools::PublishOptions options;
  options.signing_key_pem = pair.private_key_pem;
  const auto next = PublishSources(options);
  ASSERT_FALSE(next.version.statement.empty());
  EXPECT_EQ(Catalogue(), (nlohmann::json{{"rcode", 0},
                                         {"id", next.version.id},
                                         {"catalogue", next.version.catalogue},
                                         {"statement", next.version.statement}}));
  // The statement travels the same way as any object: the API gives its id, and the HTTPS listener
  // serves the bytes under that id.
  auto res = Objects()->Get(("/objects/" + next.version.statement).c_str());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const auto statement = cdn::ParseStatement(res->body);
  EXPECT_EQ(statement.payload.catalogue, next.version.catalogue);
  // Matching the catalogue alone would not show who signed it; this ties the served statement to
  // the key pair made above.
  EXPECT_TRUE(cdn::VerifiedByAnyOf(statement, {pair.public_key_hex}));
}

TEST_F(DevCdnServerTest, AnInvalidCurrentJsonIsAnsweredClearlyAndLogged) {
  Start();
  const std::string id = published_.catalogue;
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // Each text replaces current.json in turn. The byte 0xff cannot occur in UTF-8, and the repeated
  // key would pass an ordinary JSON parse, so it needs a check of its own. The last key decodes to
  // real ESC and CR characters, and the error must name it with those characters intact.
  const Case cases[] = {
      {"not JSON", "{broken", "not JSON"},
      {"not UTF-8", "{\"catalogue\":\"\xff\"}", "not JSON"},
      {"a key given twice", R"({"catalogue":")" + id + R"(","id":"v1","id":"v2"})", "\"id\" twice"},
      {"a key of control characters", R"({"\u001b[2J\r":"x"})", "\x1b[2J\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(cdn_ / "current.json", c.text);
    auto res = Api().Post("/api/catalogue", kBody, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // With exceptions off, a body that does not parse gives a discarded value instead of throwing,
    // so the next check fails and prints the body.
    const auto body = nlohmann::json::parse(res->body, nullptr, false);  // UTF-8 JSON
    ASSERT_TRUE(body.is_object()) << res->body;
    const std::string error = body.value("error", "");
    EXPECT_NE(error.find("current.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  server_->Stop();
  size_t said = 0;
  for (const std::string& line : Log()) {
    SCOPED_TRACE(line);
    // The JSON answer may carry control characters because JSON escapes them, but a log line must
    // not contain them raw. The byte is read as unsigned char because a signed one from 0x80 up
    // would be negative and fail the first comparison.
    for (unsigned char byte : line) EXPECT_TRUE(byte >= 0x20 && byte != 0x7f);
    if (line.starts_with("api: ") && line.find("current.json") != std::string::npos) ++said;
  }
  // One line for each broken file, so a failure is neither dropped nor reported twice.
  EXPECT_EQ(said, std::size(cases));
}

TEST_F(DevCdnServerTest, TheLogEscapesTheBytesOfTheRequest) {
  Start();
  RawConnection raw(server_->ApiPort());
  ASSERT_TRUE(raw.Connected());
  // Sent over a raw socket so that the ESC, CR and 0xff bytes reach the server exactly as written,
  // with no client library encoding them first.
  raw.Send("GET /a\x1b[2J\rb\xff HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(raw.ReadHead().find(" 404 "), std::string::npos);
  server_->Stop();
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  // The doubled backslashes stand for literal ones in the log: the CR byte must appear as the four
  // characters \x0d, so one request cannot break or overwrite a line.
  EXPECT_NE(log[0].find(" GET /a\\x1b[2J\\x0db\\xff 404 "), std::string::npos) << log[0];
}

TEST_F(DevCdnServerTest, ObjectsComeOverHttpsWithLengthAndETag) {
  Start();
  const std::string id = published_.catalogue;
  const std::string bytes = ReadFile(cdn_ / "objects" / id);
  // The client verifies the host it connects to, so the server certificate has to cover both the
  // name and the address.
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    auto client = Objects(host);
    auto res = client->Get(("/objects/" + id).c_str());
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, bytes);
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(bytes.size()));
    EXPECT_EQ(res->get_header_value("ETag"), "\"" + id + "\"");
    // The ETag is the object id in quotes. Sending it back means the client already has these
    // bytes, so the answer is 304 without a body.
    auto again = client->Get(("/objects/" + id).c_str(), {{"If-None-Match", "\"" + id + "\""}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
  }
  // A client without the development CA does not trust the server.
  httplib::SSLClient stranger("localhost", server_->CdnPort());
  // The path names no file, so this client has no CA to check against. The handshake fails and the
  // result, holding no response, converts to false.
  stranger.set_ca_cert_path("/nonexistent-ca.pem");
  stranger.enable_server_certificate_verification(true);
  EXPECT_FALSE(stranger.Get(("/objects/" + id).c_str()));
}

TEST_F(DevCdnServerTest, ARangeGetsItsPartOrTheLengthOrTheWholeObject) {
  Start();
  const std::string id = published_.catalogue;
  const std::string path = "/objects/" + id;
  const std::string bytes = ReadFile(cdn_ / "objects" / id);
  // Keeps the fixed offsets in the cases below inside the object.
  ASSERT_GT(bytes.size(), 10u);
  const std::string etag = "\"" + id + "\"";
  const std::string length = std::to_string(bytes.size());
  const std::string last = std::to_string(bytes.size() - 1);
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
    std::string content_range;  // empty: none
    std::string body;
  };
  const Case cases[] = {
      {"the first byte", {{"Range", "bytes=0-0"}}, 206, "bytes 0-0/" + length, bytes.substr(0, 1)},
      {"open-ended",
       {{"Range", "bytes=4-"}},
       206,
       "bytes 4-" + last + "/" + length,
       bytes.substr(4)},
      {"a suffix",
       {{"Range", "bytes=-3"}},
       206,
       "bytes " + std::to_string(bytes.size() - 3) + "-" + last + "/" + length,
       bytes.substr(bytes.size() - 3)},
      {"beyond the end", {{"Range", "bytes=" + length + "-"}}, 416, "bytes */" + length, ""},
      {"reversed", {{"Range", "bytes=5-1"}}, 200, "", bytes},
      {"another unit", {{"Range", "items=0-1"}}, 200, "", bytes},
      {"two ranges", {{"Range", "bytes=0-1,3-4"}}, 200, "", bytes},
      {"If-Range names it",
       {{"Range", "bytes=0-0"}, {"If-Range", etag}},
       206,
       "bytes 0-0/" + length,
       bytes.substr(0, 1)},
      {"If-Range names another",
       {{"Range", "bytes=0-0"}, {"If-Range", "\"other\""}},
       200,
       "",
       bytes},
      {"If-Range weak", {{"Range", "bytes=0-0"}, {"If-Range", "W/" + etag}}, 200, "", bytes},
  };
  auto client = Objects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client->Get(path.c_str(), c.headers);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status);
    // A missing header reads as an empty string, so the 200 cases also prove that no Content-Range
    // is sent.
    EXPECT_EQ(res->get_header_value("Content-Range"), c.content_range);
    EXPECT_EQ(res->body, c.body);
    // The length is that of the part sent, not of the whole object; for the 416 case it is 0.
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.body.size()));
    EXPECT_EQ(res->get_header_value("ETag"), etag);
  }
  // Ranges are defined for GET: HEAD describes the whole object.
  auto head = client->Head(path.c_str(), {{"Range", "bytes=0-0"}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), length);
}

TEST_F(DevCdnServerTest, IfNoneMatchComparesWeaklyOverItsList) {
  Start();
  const std::string path = "/objects/" + published_.catalogue;
  const std::string etag = "\"" + published_.catalogue + "\"";
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
  };
  // If-None-Match compares weakly, so the W/ prefix does not matter here, unlike in If-Range. Two
  // header lines count as one list, and a match is decided before any range is looked at, giving
  // 304 rather than 206. The malformed case is the bare id without quotes, which is no entity tag
  // and so matches nothing.
  const Case cases[] = {
      {"any", {{"If-None-Match", "*"}}, 304},
      {"weak", {{"If-None-Match", "W/" + etag}}, 304},
      {"in a list", {{"If-None-Match", "\"a\", " + etag}}, 304},
      {"on a second line", {{"If-None-Match", "\"a\""}, {"If-None-Match", etag}}, 304},
      {"before a range", {{"If-None-Match", etag}, {"Range", "bytes=0-0"}}, 304},
      {"another tag", {{"If-None-Match", "\"a\", W/\"b\""}}, 200},
      {"malformed", {{"If-None-Match", published_.catalogue}}, 200},
  };
  auto client = Objects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client->Get(path.c_str(), c.headers);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status);
    // Holds both ways: a 304 has no body, and a 200 must have one.
    EXPECT_EQ(res->body.empty(), c.status == 304);
    EXPECT_EQ(res->get_header_value("ETag"), etag);
  }
  auto head = client->Head(path.c_str(), {{"If-None-Match", "W/" + etag}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 304);
}

TEST_F(DevCdnServerTest, PathsOutsideTheObjectsAreRefused) {
  // This file really exists beside the objects, so the 400 below comes from its name and not from
  // its absence.
  WriteFile(cdn_ / "objects" / "notes.txt", "not an object");
  Start();
  struct Case {
    std::string path;
    int status;
  };
  // A name under /objects/ that does not have the form of an id gets 400, before it matters
  // whether a file is there; a well-formed id with no file, or a path elsewhere, gets 404. The
  // escapes %2e and %2f decode to a dot and a slash, so those cases try the same climb out of the
  // folder in disguise.
  const Case cases[] = {
      {"/objects/../current.json", 400},
      {"/objects/%2e%2e/current.json", 400},
      {"/objects/..%2fcurrent.json", 400},
      {"/objects/notes.txt", 400},
      {"/objects/" + std::string(40, '0'), 404},  // well formed, not there
      {"/current.json", 404},
      {"/tls/ca-key.pem", 404},
      {"/", 404},
  };
  auto client = Objects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = client->Get(c.path.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // "catalogue" is a key of current.json, so finding it in a body would mean that file had
    // leaked.
    EXPECT_EQ(res->body.find("catalogue"), std::string::npos);
  }
}

TEST_F(DevCdnServerTest, OneLogLinePerRequest) {
  Start();
  Catalogue();
  Objects()->Get(("/objects/" + published_.catalogue).c_str());
  // Not an id, hence 400; refused requests are logged as well.
  Objects()->Get("/objects/nope");
  server_->Stop();
  const auto log = Log();
  // The requests ran one after another, so the lines stand in the order they were made.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("POST /api/catalogue 200"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("GET /objects/" + published_.catalogue + " 200"), std::string::npos)
      << log[1];
  EXPECT_NE(log[2].find("GET /objects/nope 400"), std::string::npos) << log[2];
}

TEST_F(DevCdnServerTest, TheCaIsMadeOnceAndKeptAcrossRuns) {
  Start();
  EXPECT_TRUE(server_->Tls().ca_created);
  const std::string ca = ReadFile(server_->Tls().ca_file);
  const std::string cert = ReadFile(server_->Tls().cert_file);
  // The CA's private key must be readable and writable by its owner alone, mode 0600.
  EXPECT_EQ(fs::status(folder_.Path() / "tls" / "ca-key.pem").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Destroys the first server before the second is built on the same TLS folder, so that the CA
  // can only come from the files left on disk.
  server_.reset();
  Start();
  EXPECT_FALSE(server_->Tls().ca_created);
  EXPECT_EQ(ReadFile(server_->Tls().ca_file), ca);
  EXPECT_NE(ReadFile(server_->Tls().cert_file), cert);  // a fresh server certificate
  auto res = Objects()->Get(("/objects/" + published_.catalogue).c_str());
  ASSERT_TRUE(res);  // signed by the CA a build already trusts
  EXPECT_EQ(res->status, 200);
}

TEST_F(DevCdnServerTest, StartFailsClearly) {
  tools::DevCdnOptions options = Options();
  options.cdn = folder_.Path() / "missing";
  // Construction and Start share one expression, so either may report the missing folder.
  EXPECT_THROW(tools::DevCdnServer(options, {}).Start(), std::runtime_error);
  Start();
  options = Options();
  options.api_port = server_->ApiPort();  // taken
  // Built outside the check: constructing a server on a taken port must succeed, and only Start
  // may throw.
  tools::DevCdnServer second(options, {});
  EXPECT_THROW(second.Start(), std::runtime_error);
}

TEST_F(DevCdnServerTest, TheExecutableServesUntilSignalled) {
  // Port 0 lets the system choose free ports, so the real ones have to be read from the banner.
  ChildProcess cdn({M3CDN_PATH, "--cdn", cdn_.string(), "--api-port", "0", "--cdn-port", "0",
                    "--tls-dir", (folder_.Path() / "tls").string()});
  const std::string banner = cdn.WaitForOutput("CA file");
  const auto port_after = [&](const std::string& label) {
    const size_t at = banner.find(label);
    EXPECT_NE(at, std::string::npos) << banner;
    const size_t colon = banner.find(':', at);
    return std::stoi(banner.substr(colon + 1));
  };
  httplib::Client api("127.0.0.1", port_after("api on"));
  auto res = api.Post("/api/catalogue", kBody, "application/json");
  ASSERT_TRUE(res) << banner;
  EXPECT_EQ(nlohmann::json::parse(res->body).at("catalogue"), published_.catalogue);
  // Waits for the log line before signalling, so the request is known to be finished and logged.
  cdn.WaitForOutput("POST /api/catalogue 200");
  cdn.Signal(SIGTERM);
  EXPECT_EQ(cdn.Wait(), 0) << cdn.Output();
  EXPECT_NE(cdn.Output().find("m3cdn: stopped"), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  // Exit code 2 marks a command line that is wrong in itself, such as a port above 65535 or a
  // negative latency. Code 1 marks a well-formed command that cannot run, here for want of the
  // folder, and asking for help is a success.
  const Case cases[] = {
      {{M3CDN_PATH}, 2},
      {{M3CDN_PATH, "--cdn", cdn_.string(), "--api-port", "70000"}, 2},
      {{M3CDN_PATH, "--cdn", cdn_.string(), "--bogus", "1"}, 2},
      {{M3CDN_PATH, "--cdn", cdn_.string(), "--latency-ms", "-5"}, 2},
      {{M3CDN_PATH, "--cdn", cdn_.string(), "--bandwidth-kbps", "fast"}, 2},
      {{M3CDN_PATH, "--cdn", (folder_.Path() / "missing").string()}, 1},
      {{M3CDN_PATH, "--help"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no arguments");
    ChildProcess run(c.args);
    EXPECT_EQ(run.Wait(), c.exit_code) << run.Output();
  }
}

// The link options of the executable: every answer of both listeners comes
// a round trip later, and a large object at the bandwidth's pace.
TEST_F(DevCdnServerTest, TheLinkOptionsHoldBackEveryAnswerOfBothListeners) {
  // Forty hex digits have the form of an id, which is enough to be served; this one is made up,
  // not computed from the bytes.
  const std::string large_id(40, 'b');
  const std::string large(40 * 1000, 'x');  // 320 kbit: 400 ms at 800 kbit/s
  std::filesystem::create_directories(cdn_ / "objects");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server starts.
  std::ofstream(cdn_ / "objects" / large_id, std::ios::binary) << large;
  constexpr int kRoundTripMs = 250;
  ChildProcess cdn({M3CDN_PATH, "--cdn", cdn_.string(), "--api-port", "0", "--cdn-port", "0",
                    "--tls-dir", (folder_.Path() / "tls").string(), "--latency-ms",
                    std::to_string(kRoundTripMs), "--bandwidth-kbps", "800"});
  const std::string banner = cdn.WaitForOutput("round trip");
  EXPECT_NE(banner.find("link of 250 ms round trip, 800 kbit/s"), std::string::npos) << banner;
  const auto port_after = [&](const std::string& label) {
    const size_t at = banner.find(label);
    EXPECT_NE(at, std::string::npos) << banner;
    return std::stoi(banner.substr(banner.find(':', at) + 1));
  };
  httplib::Client api("127.0.0.1", port_after("api on"));
  httplib::SSLClient objects("localhost", port_after("objects on"));
  objects.set_ca_cert_path((folder_.Path() / "tls" / "ca.pem").c_str());
  objects.enable_server_certificate_verification(true);
  // Kept-alive connections first, so that only the answers are timed.
  ASSERT_TRUE(api.Post("/api/catalogue", kBody, "application/json"));
  ASSERT_TRUE(objects.Get("/objects/" + published_.catalogue));

  // Uses the steady clock, which changes to the system time do not move, and drops fractions of a
  // millisecond. The checks below are lower bounds only, so a slow machine cannot make them fail.
  const auto elapsed_ms = [](auto&& exchange) {
    const auto start = std::chrono::steady_clock::now();
    exchange();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  EXPECT_GE(elapsed_ms([&] {
              auto res = api.Post("/api/catalogue", kBody, "application/json");
              // A failed ASSERT returns from the lambda alone; the time is still measured and the
              // test goes on.
              ASSERT_TRUE(res);
              EXPECT_EQ(res->status, 200);
            }),
            kRoundTripMs);
  EXPECT_GE(elapsed_ms([&] {
              // The delay belongs to the link, not to the object, so a 404 has to wait for the
              // round trip too.
              auto res = objects.Get("/objects/" + std::string(40, 'c'));  // not there: 404
              ASSERT_TRUE(res);
              EXPECT_EQ(res->status, 404);
            }),
            kRoundTripMs);
  // Both delays add up: 250 ms for the round trip and 400 ms for the body, at least 650 ms in all.
  EXPECT_GE(elapsed_ms([&] {
              auto res = objects.Get("/objects/" + large_id);
              ASSERT_TRUE(res);
              EXPECT_EQ(res->body, large);
            }),
            kRoundTripMs + 400);
  cdn.Signal(SIGTERM);
  EXPECT_EQ(cdn.Wait(), 0) << cdn.Output();
}

}  // namespace
}  // namespace tools_test
