// Signed publications from the command line: keygen, publish --signing-key,
// verify --public-key, and the private key kept out of every folder written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>

#include "cdn/publication_statement.h"
#include "tests/tools/m3pack_run.h"
#include "tests/tools/pipeline_fixture.h"

namespace tools_test {
namespace {

class PackSigning : public PipelineTest {
 protected:
  PackSigning() { Source("game/main.lua", "return 1"); }

  // A key pair written by m3pack keygen into its own folder.
  struct KeyFiles {
    fs::path private_key;
    std::string public_hex;
  };
  KeyFiles Keygen(const std::string& name) {
    const fs::path dir = folder_.Path() / name;
    const auto o = Pack({"keygen", "--out", dir.string()});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    return {dir / "publication-key.pem", ReadFile(dir / "publication-key.pub.txt").substr(0, 64)};
  }
  PackOutcome PublishSigned(const KeyFiles& key, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"publish",     "--build",        build_.string(),
                                     "--source",    source_.string(), "--cdn",
                                     cdn_.string(), "--signing-key",  key.private_key.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Pack(args);
  }
  PackOutcome Verify(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"verify", "--cdn", cdn_.string()};
    for (const auto& key : keys) args.insert(args.end(), {"--public-key", key});
    return Pack(args);
  }
  tools::PublishedVersion Current() { return *tools::CdnFolder(cdn_).ReadCurrent(); }
  cdn::ParsedStatement CurrentStatement() {
    return cdn::ParseStatement(ReadFile(tools::CdnFolder(cdn_).Object(Current().statement)));
  }
  // Stores bytes as an object under their own id and has current.json name
  // it as the statement: what a forger with write access to the folder can do.
  void NameAsStatement(const std::string& bytes) {
    const std::string id = cdn::ObjectIdOf(bytes);
    WriteFile(tools::CdnFolder(cdn_).Object(id), bytes);
    auto current = Current();
    current.statement = id;
    tools::CdnFolder(cdn_).WriteCurrent(current);
  }
};

TEST_F(PackSigning, KeygenWritesAPairAndNeverReplacesOne) {
  const auto o = Pack({"keygen", "--out", (folder_.Path() / "keys").string()});
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const fs::path pem = folder_.Path() / "keys" / "publication-key.pem";
  const std::string pem_text = ReadFile(pem);
  EXPECT_TRUE(pem_text.starts_with("-----BEGIN PRIVATE KEY-----\n")) << "not PKCS#8 PEM";
  struct stat st {};
  ASSERT_EQ(::stat(pem.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string pub = ReadFile(folder_.Path() / "keys" / "publication-key.pub.txt");
  ASSERT_EQ(pub.size(), 65u);
  EXPECT_EQ(pub.back(), '\n');
  EXPECT_EQ(pub.find_first_not_of("0123456789abcdef"), 64u);
  EXPECT_NE(o.out.find(pub.substr(0, 64)), std::string::npos);
  // The pair belongs together: what the private key signs, the public key verifies.
  const auto statement = cdn::ParseStatement(
      cdn::SignStatement(cdn::PayloadText({std::string(40, 'a'), 1, 1, std::nullopt}), pem_text));
  EXPECT_TRUE(cdn::VerifiedByAnyOf(statement, {pub.substr(0, 64)}));
  // The private key is on no output.
  const std::string body_line = pem_text.substr(pem_text.find('\n') + 1, 20);
  EXPECT_EQ(o.out.find(body_line), std::string::npos);

  // Either file there: refused, the file left as it was and no other written.
  const fs::path pub_file = folder_.Path() / "keys" / "publication-key.pub.txt";
  const auto refused = [&] {
    const auto again = Pack({"keygen", "--out", (folder_.Path() / "keys").string()});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
  };
  fs::remove(pub_file);
  refused();
  EXPECT_EQ(ReadFile(pem), pem_text);
  EXPECT_FALSE(fs::exists(pub_file));
  fs::remove(pem);
  WriteFile(pub_file, "old\n");
  refused();
  EXPECT_EQ(ReadFile(pub_file), "old\n");
  EXPECT_FALSE(fs::exists(pem));
  EXPECT_EQ(Pack({"keygen"}).exit_code, 2);
}

TEST_F(PackSigning, EachSignedPublishIsTheNextVersionWithItsExpiry) {
  const auto key = Keygen("keys");
  const int64_t before = std::time(nullptr);
  const auto first = PublishSigned(key, {"--valid-days", "30"});
  const int64_t after = std::time(nullptr);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.out.find("version 1"), std::string::npos) << first.out;
  const auto one = CurrentStatement();
  EXPECT_EQ(one.payload.catalogue, Current().catalogue);
  EXPECT_EQ(one.payload.version, 1);
  EXPECT_GE(one.payload.published, before);
  EXPECT_LE(one.payload.published, after);
  EXPECT_EQ(one.payload.expires, one.payload.published + 30 * 24 * 3600);
  EXPECT_TRUE(cdn::VerifiedByAnyOf(one, {key.public_hex}));

  // Unchanged sources: a new statement all the same (it renews the expiry).
  const std::string first_statement = Current().statement;
  const auto second = PublishSigned(key);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const auto two = CurrentStatement();
  EXPECT_NE(Current().statement, first_statement);
  EXPECT_EQ(two.payload.version, 2);
  EXPECT_EQ(two.payload.expires, std::nullopt);
  EXPECT_NE(second.out.find("never expires"), std::string::npos) << second.out;
  EXPECT_TRUE(fs::exists(tools::CdnFolder(cdn_).Object(first_statement)));  // objects stay

  const auto verified = Verify({key.public_hex});
  EXPECT_EQ(verified.exit_code, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("statement signed by a given key"), std::string::npos);

  // A signed folder is not published to unsigned by mistake.
  const auto unsigned_publish = Pack({"publish", "--build", build_.string(), "--source",
                                      source_.string(), "--cdn", cdn_.string()});
  EXPECT_EQ(unsigned_publish.exit_code, 1);
  EXPECT_NE(unsigned_publish.err.find("signing key"), std::string::npos) << unsigned_publish.err;
  EXPECT_EQ(CurrentStatement().payload.version, 2);

  const struct {
    std::vector<std::string> extra;
    const char* says;
  } refused[] = {
      {{"--valid-days", "0"}, "--valid-days"},
      {{"--valid-days", "3x"}, "--valid-days"},
      {{"--valid-days", "-1"}, "--valid-days"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.extra[1]);
    const auto o = PublishSigned(key, c.extra);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  const auto days_alone = Pack({"publish", "--build", build_.string(), "--source", source_.string(),
                                "--cdn", cdn_.string(), "--valid-days", "3"});
  EXPECT_EQ(days_alone.exit_code, 2);
  const auto no_key_file = PublishSigned({folder_.Path() / "none.pem", ""});
  EXPECT_EQ(no_key_file.exit_code, 1);
  const auto not_a_key =
      PublishSigned({fs::path(key.private_key).replace_filename("publication-key.pub.txt"), ""});
  EXPECT_EQ(not_a_key.exit_code, 1);
  EXPECT_NE(not_a_key.err.find("not an Ed25519 private key"), std::string::npos) << not_a_key.err;
  EXPECT_EQ(CurrentStatement().payload.version, 2);  // none of these published
}

TEST_F(PackSigning, ThePrivateKeyIsInNoFileOfTheBuildOrTheCdnFolder) {
  const auto key = Keygen("keys");
  ASSERT_EQ(Pack({"build", "--build", build_.string(), "--source", source_.string()}).exit_code, 0);
  ASSERT_EQ(PublishSigned(key, {"--valid-days", "1"}).exit_code, 0);
  ASSERT_EQ(PublishSigned(key).exit_code, 0);
  // The PEM's body, the base64 of the key, line breaks removed.
  std::string body;
  const std::string pem = ReadFile(key.private_key);
  for (size_t at = pem.find('\n') + 1; at < pem.size();) {
    const size_t end = pem.find('\n', at);
    const std::string line = pem.substr(at, end - at);
    if (!line.starts_with("-----")) body += line;
    at = end + 1;
  }
  ASSERT_GE(body.size(), 40u);
  size_t files = 0;
  for (const auto& folder : {build_, cdn_}) {
    for (const auto& [name, state] : Snapshot(folder)) {
      SCOPED_TRACE(name);
      ++files;
      EXPECT_EQ(state.bytes.find(body), std::string::npos);
      EXPECT_EQ(state.bytes.find(body.substr(0, 24)), std::string::npos);
    }
  }
  EXPECT_GE(files, 8u);  // config, resources, objects, statements, current.json
}

TEST_F(PackSigning, VerifyCatchesEveryStatementThatShouldNotBeTrusted) {
  const auto key = Keygen("keys");
  const auto other = Keygen("other");
  ASSERT_EQ(PublishSigned(key).exit_code, 0);
  EXPECT_EQ(Verify({}).exit_code, 0);
  EXPECT_EQ(Verify({other.public_hex, key.public_hex}).exit_code, 0);  // rotation: any key
  const std::string pem = ReadFile(key.private_key);
  const std::string good = ReadFile(tools::CdnFolder(cdn_).Object(Current().statement));
  const std::string catalogue = Current().catalogue;
  const auto good_statement = cdn::ParseStatement(good);

  auto payload = good_statement.payload;
  payload.version = 99;
  nlohmann::json changed_payload = nlohmann::json::parse(good);
  changed_payload["signed"] = cdn::PayloadText(payload);
  payload = good_statement.payload;
  payload.catalogue = std::string(40, 'b');

  const struct {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> keys;
    const char* says;
  } cases[] = {
      {"a wrong key", [] {}, {other.public_hex}, "no signature by a given public key"},
      {"bytes changed in place",
       [&] { WriteFile(tools::CdnFolder(cdn_).Object(Current().statement), good + " "); },
       {},
       "not a valid object"},
      {"a payload changed after signing",
       [&] { NameAsStatement(changed_payload.dump()); },
       {key.public_hex},
       "no signature by a given public key"},
      {"signed for another catalogue",
       [&] { NameAsStatement(cdn::SignStatement(cdn::PayloadText(payload), pem)); },
       {key.public_hex},
       "not the current catalogue"},
      {"not a statement", [&] { NameAsStatement("{\"signed\":1}"); }, {}, "statement"},
      {"missing",
       [&] { fs::remove(tools::CdnFolder(cdn_).Object(Current().statement)); },
       {},
       "not a valid object"},
      {"keys given, unsigned",
       [&] {
         auto current = Current();
         current.statement.clear();
         tools::CdnFolder(cdn_).WriteCurrent(current);
       },
       {key.public_hex},
       "names no signed statement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NameAsStatement(good);  // undoes the case before
    ASSERT_EQ(Current().catalogue, catalogue);
    c.damage();
    const auto o = Verify(c.keys);
    EXPECT_EQ(o.exit_code, 1) << o.out;
    EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
  }
  EXPECT_EQ(Verify({"abc"}).exit_code, 2);
  EXPECT_EQ(Verify({std::string(64, 'g')}).exit_code, 2);
}

}  // namespace
}  // namespace tools_test
