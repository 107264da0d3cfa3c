#pragma once
// The signed statement of a publication: which catalogue a CDN folder
// publishes, its version and how long it holds, signed with Ed25519 by the
// publisher. The tools write and check it; the client verifies it before it
// uses the catalogue.
//
// Its bytes are JSON, {"signed":"<payload text>","signatures":[{"key":"<64 hex
// public key>","sig":"<128 hex signature>"}]}, each signature over the exact
// bytes of the payload text, itself JSON: {"catalogue":"<object id>",
// "version":<integer >= 1>,"published":<unix seconds>,"expires":<unix seconds
// or null>}. A statement is a CDN object like any other, named by its SHA-1.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cdn {

// Raw Ed25519 public keys are written as 64 hex digits, signatures as 128.
inline constexpr size_t kPublicKeyHexLength = 64;
inline constexpr size_t kSignatureHexLength = 128;

// A statement or payload that is not one, or a key that cannot sign. The
// message says what is wrong; it never holds key material.
class StatementError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PublicationPayload {
  std::string catalogue;           // the catalogue's object id
  int64_t version = 0;             // >= 1, one more on each signed publish
  int64_t published = 0;           // unix seconds
  std::optional<int64_t> expires;  // unix seconds; none: never
};

// The payload as the text that is signed.
std::string PayloadText(const PublicationPayload& payload);

// The payload text read back; throws StatementError.
PublicationPayload ParsePayload(std::string_view payload_text);

// The statement bytes: the payload text signed with the private key (PKCS#8
// PEM, Ed25519). Throws StatementError when the key is not one.
std::string SignStatement(std::string_view payload_text, std::string_view private_key_pem);

struct ParsedStatement {
  std::string payload_text;  // the exact bytes the signatures cover
  PublicationPayload payload;
  std::vector<std::pair<std::string, std::string>> signatures;  // {key hex, sig hex}
};

// The statement bytes read (nesting bounded, repeated keys refused); throws
// StatementError on anything malformed.
ParsedStatement ParseStatement(std::string_view bytes);

// One of the statement's signatures is by one of the keys (64 hex digits,
// either case) and verifies over the payload text. Keys that are not 64 hex
// digits match nothing.
bool VerifiedByAnyOf(const ParsedStatement& statement,
                     const std::vector<std::string>& public_keys_hex);

// 64 hex digits (either case).
bool IsPublicKeyHex(std::string_view text);

struct PublicationKeyPair {
  std::string private_key_pem;  // PKCS#8 PEM
  std::string public_key_hex;   // 64 lowercase hex digits of the raw key
};

// A fresh Ed25519 key pair.
PublicationKeyPair GeneratePublicationKey();

}  // namespace cdn
