/*
 * Checks what the CDN delivered and sorts failures into two exception types: a bad answer is a
 * FailedExchange, unusable catalogue content an InconsistentPublication.
 */
#include "boot/update_faults.h"

#include <string>

#include "cdn/object_id.h"
#include "host/build_config.h"
#include "net/result_code.h"

namespace boot {

bool IsUsableObjectId(std::string_view id) {
  return cdn::IsObjectId(id, host::BuildConfig::VerifyObjectIds());
}

// Stops at the first bad entry. Both texts are quoted because they come from the CDN and may hold
// any bytes.
void RequireObjectIds(const cdn::LuaTableDictionary& catalogue) {
  for (const auto& [path, id] : catalogue.Entries())
    if (!IsUsableObjectId(id))
      throw InconsistentPublication("the catalogue's id for " + cdn::QuotedForLog(path) + ", " +
                                    cdn::QuotedForLog(id) + ", is no object id");
}

Tavik::Net::Bytes RequireObject(const Tavik::Net::LuaResponse& response,
                                const std::string* expected_id) {
  // This test must come first, since the lines below dereference the message.
  if (response.rcode != Tavik::Net::ResultCode::Success || !response.message)
    throw FailedExchange("no answer (rcode " + std::to_string(response.rcode) + ")");
  if (!response.message->IsSuccessStatusCode())
    throw FailedExchange("HTTP status " + std::to_string(response.message->StatusCode()));
  const Tavik::Net::Bytes& body = response.message->ReadAsBytes();
  // A null expected_id means that the caller knows no id for the body, which is then returned
  // without a hash comparison.
  if (expected_id && host::BuildConfig::VerifyObjectIds() &&
      !cdn::IsObjectNamed(body.View(), *expected_id))
    throw FailedExchange("the bytes served are not the object " + *expected_id + " (SHA-1 " +
                         cdn::ObjectIdOf(body.View()) + ")");
  return body;
}

}  // namespace boot
