/*
 * Builds, reads and checks Ed25519-signed publication statements, and makes the keys for them. On
 * the publishing side, PayloadText fixes the text and SignStatement wraps that text with its
 * signature; on the reading side, ParseStatement takes the bytes apart and VerifiedByAnyOf checks
 * the result against the caller's keys. Parsing proves only the shape, so a parsed statement means
 * nothing until VerifiedByAnyOf has returned true for it. The payload travels as a string inside
 * the outer JSON, so the signed bytes survive unchanged however the outer JSON is written. OpenSSL
 * objects sit in unique_ptrs, so they are freed on a throw too.
 */
#include "cdn/publication_statement.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "cdn/object_id.h"
#include "engine/bounded_json.h"
#include "engine/hex.h"

namespace cdn {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr size_t kRawKeyLength = 32;
constexpr size_t kRawSignatureLength = 64;

// The bytes of exactly `length` bytes' worth of hex digits; none otherwise.
std::optional<std::string> BytesOfHex(std::string_view hex, size_t length) {
  // The length is checked before decoding: for 32 bytes, 64 digits pass and 63 or 66 give nullopt.
  if (hex.size() != length * 2) return std::nullopt;
  return engine::BytesOfHex(hex);
}

std::string RawPublicKeyHex(EVP_PKEY* key) {
  unsigned char raw[kRawKeyLength];
  size_t length = sizeof raw;
  // The length goes in as the buffer's size and comes back as the bytes written, so both the call
  // and the resulting 32 must be checked.
  if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1 || length != kRawKeyLength)
    throw StatementError("the publication key has no Ed25519 public key");
  return engine::HexOf(raw, length);
}

nlohmann::json ParseJson(std::string_view text, const char* what) {
  try {
    // Repeated keys are refused because two readers could otherwise pick different values from the
    // same signed text.
    return engine::ParseBoundedJson<nlohmann::json>(text, nullptr, engine::RepeatedKeys::Refused);
  } catch (const std::exception& e) {
    // Parser errors become StatementError here, so callers have one exception type to catch for
    // malformed text.
    throw StatementError(std::string(what) + " is not JSON: " + e.what());
  }
}

// The returned reference points into the object, so it is good only while that JSON value lives.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const char* what) {
  const auto it = object.find(name);
  if (it == object.end()) throw StatementError(std::string(what) + " has no \"" + name + "\"");
  return *it;
}

int64_t IntegerMember(const nlohmann::json& object, const char* name) {
  const auto& value = Member(object, name, "the payload");
  // Values written with a fraction, such as 3.0, are refused. The parser holds non-negative
  // integers as unsigned, so 9223372036854775808 would turn negative in an int64_t; the bound
  // stops it one below, at 9223372036854775807.
  if (value.is_number_integer() &&
      (!value.is_number_unsigned() || value.get<uint64_t>() <= uint64_t{INT64_MAX}))
    return value.get<int64_t>();
  throw StatementError(std::string("the payload's \"") + name + "\" is not a whole number");
}

// Here length counts hex digits while BytesOfHex counts bytes, hence the halving: 128 digits are
// checked as 64 bytes. The result refers into the JSON, with its letters' case as given.
const std::string& HexMember(const nlohmann::json& object, const char* name, size_t length) {
  const auto& value = Member(object, name, "a signature");
  if (!value.is_string() || !BytesOfHex(value.get_ref<const std::string&>(), length / 2))
    throw StatementError(std::string("a signature's \"") + name + "\" is not " +
                         std::to_string(length) + " hex digits");
  return value.get_ref<const std::string&>();
}

}  // namespace

std::string PayloadText(const PublicationPayload& payload) {
  // ordered_json keeps the members in the order they are set, where plain json would sort them by
  // name. Reordering these lines changes the signed text, and with it the signature.
  nlohmann::ordered_json json;
  json["catalogue"] = payload.catalogue;
  json["version"] = payload.version;
  json["published"] = payload.published;
  // A missing expiry is written as null, not left out, since ParsePayload demands the member:
  // "expires":null reads back as none.
  json["expires"] = payload.expires ? nlohmann::ordered_json(*payload.expires) : nullptr;
  return json.dump();
}

PublicationPayload ParsePayload(std::string_view payload_text) {
  const nlohmann::json json = ParseJson(payload_text, "the payload");
  if (!json.is_object()) throw StatementError("the payload is not a JSON object");
  PublicationPayload payload;
  const auto& catalogue = Member(json, "catalogue", "the payload");
  // Passing true asks for the strict form of an id, 40 hex digits, not any URL-safe segment.
  if (!catalogue.is_string() || !IsObjectId(catalogue.get_ref<const std::string&>(), true))
    throw StatementError("the payload's \"catalogue\" is not an object id");
  payload.catalogue = catalogue.get<std::string>();
  payload.version = IntegerMember(json, "version");
  if (payload.version < 1) throw StatementError("the payload's \"version\" is below 1");
  payload.published = IntegerMember(json, "published");
  if (!Member(json, "expires", "the payload").is_null())
    payload.expires = IntegerMember(json, "expires");
  return payload;
}

std::string SignStatement(std::string_view payload_text, std::string_view private_key_pem) {
  // The BIO reads the caller's PEM in place without copying it, so that text must stay alive until
  // the key has been read.
  Bio bio(BIO_new_mem_buf(private_key_pem.data(), static_cast<int>(private_key_pem.size())),
          BIO_free);
  if (!bio) throw StatementError("out of memory reading the publication key");
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  // Other key types, such as RSA, also load from PEM, so the type is checked before the fixed
  // 64-byte signature buffer is used.
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
    throw StatementError("the publication key is not an Ed25519 private key in PEM");
  DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char signature[kRawSignatureLength];
  size_t length = sizeof signature;
  // Ed25519 does its own hashing, so the digest argument must be null and the whole text goes in
  // with one EVP_DigestSign call; OpenSSL has no update steps for it.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature, &length,
                     reinterpret_cast<const unsigned char*>(payload_text.data()),
                     payload_text.size()) != 1)
    throw StatementError("signing the publication failed");
  nlohmann::ordered_json json;
  json["signed"] = std::string(payload_text);
  json["signatures"] = nlohmann::ordered_json::array(
      {{{"key", RawPublicKeyHex(key.get())}, {"sig", engine::HexOf(signature, length)}}});
  return json.dump();
}

ParsedStatement ParseStatement(std::string_view bytes) {
  const nlohmann::json json = ParseJson(bytes, "the statement");
  if (!json.is_object()) throw StatementError("the statement is not a JSON object");
  const auto& payload_text = Member(json, "signed", "the statement");
  if (!payload_text.is_string()) throw StatementError("the statement's \"signed\" is not text");
  ParsedStatement statement;
  // This is the string after JSON unescaping, which is what was signed. It is kept beside the
  // parsed payload because writing the payload out again could give different bytes.
  statement.payload_text = payload_text.get<std::string>();
  statement.payload = ParsePayload(statement.payload_text);
  const auto& signatures = Member(json, "signatures", "the statement");
  // An empty list passes here, and VerifiedByAnyOf then returns false for it.
  if (!signatures.is_array()) throw StatementError("the statement's \"signatures\" is not a list");
  for (const auto& signature : signatures) {
    if (!signature.is_object()) throw StatementError("a signature is not a JSON object");
    statement.signatures.emplace_back(HexMember(signature, "key", kPublicKeyHexLength),
                                      HexMember(signature, "sig", kSignatureHexLength));
  }
  return statement;
}

// A signature that is malformed, from an unlisted key or failing to verify is skipped, so one good
// signature among several is enough. The answer covers the signature alone: the payload's version
// and expiry are not looked at.
bool VerifiedByAnyOf(const ParsedStatement& statement,
                     const std::vector<std::string>& public_keys_hex) {
  for (const auto& [key_hex, sig_hex] : statement.signatures) {
    const auto raw_key = BytesOfHex(key_hex, kRawKeyLength);
    const auto raw_signature = BytesOfHex(sig_hex, kRawSignatureLength);
    if (!raw_key || !raw_signature) continue;
    bool trusted = false;
    // Keys are compared as raw bytes, so "AB" and "ab" match. A listed key that does not decode
    // gives nullopt, which never equals raw_key, known here to hold a value.
    for (const auto& trusted_hex : public_keys_hex)
      trusted = trusted || BytesOfHex(trusted_hex, kRawKeyLength) == raw_key;
    if (!trusted) continue;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(raw_key->data()),
                                        raw_key->size()),
            EVP_PKEY_free);
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
      continue;
    if (EVP_DigestVerify(context.get(),
                         reinterpret_cast<const unsigned char*>(raw_signature->data()),
                         raw_signature->size(),
                         reinterpret_cast<const unsigned char*>(statement.payload_text.data()),
                         statement.payload_text.size()) == 1)
      return true;
  }
  return false;
}

// Checks the length and digits alone, not whether the 32 bytes are a usable key.
bool IsPublicKeyHex(std::string_view text) {
  return BytesOfHex(text, kRawKeyLength).has_value();
}

PublicationKeyPair GeneratePublicationKey() {
  // Must start as null: EVP_PKEY_keygen allocates a new key only then, and the unique_ptr below
  // takes ownership of it.
  EVP_PKEY* generated = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
  if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
      EVP_PKEY_keygen(context.get(), &generated) != 1)
    throw StatementError("generating an Ed25519 key failed");
  Key key(generated, EVP_PKEY_free);
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  // The null cipher writes the private key unencrypted, so the caller must protect the returned
  // text.
  if (!bio || PEM_write_bio_PKCS8PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                            nullptr) != 1)
    throw StatementError("writing the Ed25519 key as PEM failed");
  char* data = nullptr;
  // The data belongs to the BIO and has no terminating zero, so it is copied by length while the
  // BIO is still alive.
  const long length = BIO_get_mem_data(bio.get(), &data);
  return {std::string(data, static_cast<size_t>(length)), RawPublicKeyHex(key.get())};
}

}  // namespace cdn
