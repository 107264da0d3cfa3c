// The signed statement of a publication: what the tools sign is what the
// client reads back and verifies, and anything else is refused.

#include "cdn/publication_statement.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cdn {
namespace {

constexpr const char* kCatalogue = "a9993e364706816aba3e25717850c26c9cd0d89d";

PublicationPayload Payload(std::optional<int64_t> expires = 1800000000) {
  return {kCatalogue, 3, 1700000000, expires};
}

TEST(PublicationStatementTest, SignedPayloadReadsBackAndVerifiesByItsKey) {
  const auto pair = GeneratePublicationKey();
  EXPECT_NE(pair.private_key_pem.find("-----BEGIN PRIVATE KEY-----"), std::string::npos);
  ASSERT_TRUE(IsPublicKeyHex(pair.public_key_hex));
  EXPECT_EQ(pair.public_key_hex.find_first_not_of("0123456789abcdef"), std::string::npos);

  for (const auto expires : {std::optional<int64_t>(1800000000), std::optional<int64_t>()}) {
    const std::string text = PayloadText(Payload(expires));
    const auto statement = ParseStatement(SignStatement(text, pair.private_key_pem));
    EXPECT_EQ(statement.payload_text, text);
    EXPECT_EQ(statement.payload.catalogue, kCatalogue);
    EXPECT_EQ(statement.payload.version, 3);
    EXPECT_EQ(statement.payload.published, 1700000000);
    EXPECT_EQ(statement.payload.expires, expires);
    ASSERT_EQ(statement.signatures.size(), 1u);
    EXPECT_EQ(statement.signatures[0].first, pair.public_key_hex);
    EXPECT_EQ(statement.signatures[0].second.size(), kSignatureHexLength);
    EXPECT_TRUE(VerifiedByAnyOf(statement, {pair.public_key_hex}));
  }
  EXPECT_EQ(PayloadText(Payload(std::nullopt)),
            std::string("{\"catalogue\":\"") + kCatalogue +
                "\",\"version\":3,\"published\":1700000000,\"expires\":null}");
}

TEST(PublicationStatementTest, VerifiesOnlyByATrustedKeyOverTheExactPayload) {
  const auto signer = GeneratePublicationKey();
  const auto other = GeneratePublicationKey();
  const auto statement =
      ParseStatement(SignStatement(PayloadText(Payload()), signer.private_key_pem));
  std::string upper = signer.public_key_hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  EXPECT_TRUE(VerifiedByAnyOf(statement, {other.public_key_hex, signer.public_key_hex}));
  EXPECT_TRUE(VerifiedByAnyOf(statement, {upper}));
  EXPECT_FALSE(VerifiedByAnyOf(statement, {}));
  EXPECT_FALSE(VerifiedByAnyOf(statement, {other.public_key_hex}));
  EXPECT_FALSE(VerifiedByAnyOf(statement, {"not a key", signer.public_key_hex.substr(2)}));

  // A signature claimed by the trusted key but made by another.
  auto forged = ParseStatement(SignStatement(PayloadText(Payload()), other.private_key_pem));
  forged.signatures[0].first = signer.public_key_hex;
  EXPECT_FALSE(VerifiedByAnyOf(forged, {signer.public_key_hex}));

  // The payload changed after signing, by one byte.
  auto changed = statement;
  changed.payload_text.back() = ' ';
  EXPECT_FALSE(VerifiedByAnyOf(changed, {signer.public_key_hex}));
  auto flipped = statement;
  flipped.signatures[0].second[0] = flipped.signatures[0].second[0] == '0' ? '1' : '0';
  EXPECT_FALSE(VerifiedByAnyOf(flipped, {signer.public_key_hex}));
}

TEST(PublicationStatementTest, SigningNeedsAnEd25519PrivateKey) {
  for (const std::string& pem : {std::string(), std::string("not a key"),
                                 std::string("-----BEGIN PRIVATE KEY-----\nAAAA\n"
                                             "-----END PRIVATE KEY-----\n")}) {
    EXPECT_THROW(SignStatement("{}", pem), StatementError);
  }
}

TEST(PublicationStatementTest, MalformedStatementsAreRefusedWithAReason) {
  const auto pair = GeneratePublicationKey();
  const nlohmann::json good =
      nlohmann::json::parse(SignStatement(PayloadText(Payload()), pair.private_key_pem));
  const std::string key = pair.public_key_hex;
  const std::string sig = good["signatures"][0]["sig"];
  const auto with_payload = [&](const std::string& text) {
    nlohmann::json j = good;
    j["signed"] = text;
    return j.dump();
  };
  const auto with_signatures = [&](const nlohmann::json& signatures) {
    nlohmann::json j = good;
    j["signatures"] = signatures;
    return j.dump();
  };
  const std::string cat = std::string("\"catalogue\":\"") + kCatalogue + "\"";
  const struct {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"not JSON", "{\"signed\":"},
      {"not an object", "[]"},
      {"too deep", std::string(100, '[') + std::string(100, ']')},
      {"repeated key", "{\"signed\":\"{}\",\"signed\":\"{}\",\"signatures\":[]}"},
      {"no payload",
       [&] {
         nlohmann::json j = good;
         j.erase("signed");
         return j.dump();
       }()},
      {"payload not text",
       [&] {
         nlohmann::json j = good;
         j["signed"] = 1;
         return j.dump();
       }()},
      {"payload not JSON", with_payload("{")},
      {"payload not object", with_payload("[1]")},
      {"no catalogue", with_payload("{\"version\":1,\"published\":1,\"expires\":null}")},
      {"catalogue not id", with_payload("{\"catalogue\":\"../x\",\"version\":1,\"published\":1,"
                                        "\"expires\":null}")},
      {"version zero",
       with_payload("{" + cat + ",\"version\":0,\"published\":1,\"expires\":null}")},
      {"version fraction",
       with_payload("{" + cat + ",\"version\":1.5,\"published\":1,\"expires\":null}")},
      {"version text",
       with_payload("{" + cat + ",\"version\":\"1\",\"published\":1,\"expires\":null}")},
      {"version huge", with_payload("{" + cat +
                                    ",\"version\":18446744073709551615,\"published\":1,"
                                    "\"expires\":null}")},
      {"no published", with_payload("{" + cat + ",\"version\":1,\"expires\":null}")},
      {"no expires", with_payload("{" + cat + ",\"version\":1,\"published\":1}")},
      {"expires text",
       with_payload("{" + cat + ",\"version\":1,\"published\":1,\"expires\":\"soon\"}")},
      {"payload repeated key",
       with_payload("{" + cat + "," + cat + ",\"version\":1,\"published\":1,\"expires\":null}")},
      {"no signatures",
       [&] {
         nlohmann::json j = good;
         j.erase("signatures");
         return j.dump();
       }()},
      {"signatures not list", with_signatures(nlohmann::json::object())},
      {"signature not object", with_signatures(nlohmann::json::array({"x"}))},
      {"short key", with_signatures({{{"key", key.substr(1)}, {"sig", sig}}})},
      {"key not hex", with_signatures({{{"key", std::string(64, 'g')}, {"sig", sig}}})},
      {"no sig", with_signatures({{{"key", key}}})},
      {"sig not text", with_signatures({{{"key", key}, {"sig", 5}}})},
      {"long sig", with_signatures({{{"key", key}, {"sig", sig + "00"}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseStatement(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const StatementError& e) {
      EXPECT_STRNE(e.what(), "");
    }
  }
  // What the table varies from still reads, and no signatures reads but verifies by no key.
  EXPECT_NO_THROW(ParseStatement(good.dump()));
  EXPECT_FALSE(VerifiedByAnyOf(ParseStatement(with_signatures(nlohmann::json::array())), {key}));
}

}  // namespace
}  // namespace cdn
