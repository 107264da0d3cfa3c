#pragma once
// What can go wrong in a step of the code update, by what a retry can do
// about it.

#include <stdexcept>
#include <string_view>

#include "cdn/lua_table.h"
#include "net/bytes.h"
#include "net/lua_response.h"

namespace boot {

// The exchange brought no usable object: no answer, an HTTP status other
// than 2xx, or bytes that are not the object the id names. Repeating the
// same request can help.
class FailedExchange : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The CDN's published data contradicts itself or cannot be used (besides a
// table naming a key twice, cdn::DuplicateKeyError): a manifest key without its
// catalogue entry, a catalogue value that is no object id. Repeating the same
// immutable object cannot help.
class InconsistentPublication : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The id can name a CDN object in its URL (cdn::IsObjectId, verified as
// BuildConfig::VerifyObjectIds says).
bool IsUsableObjectId(std::string_view id);

// Throws InconsistentPublication unless every value of the catalogue is a
// usable object id; checked before any of it is stored or requested.
void RequireObjectIds(const cdn::LuaTableDictionary& catalogue);

// The body of an answer that brought the object. Throws FailedExchange when
// rcode is not 0, the status is not 2xx, or expected_id is given, object ids
// are verified (BuildConfig::VerifyObjectIds) and the bytes' SHA-1 differs.
Tavik::Net::Bytes RequireObject(const Tavik::Net::LuaResponse& response,
                                const std::string* expected_id);

}  // namespace boot
