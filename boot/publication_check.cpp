/*
 * Decides whether this device may use a signed publication statement. AcceptStatement parses the
 * bytes, then checks signer, signature, catalogue, version and expiry in that order, and the first
 * check that fails ends in a RefusedStatement. It judges against the records in its context and
 * writes nothing itself. Reading, raising and storing those records are separate steps of
 * PublicationRecords, so a later check sees an accepted statement only after the result of After
 * has been stored.
 */
#include "boot/publication_check.h"

#include <algorithm>
#include <chrono>

#include "boot/storage_layout.h"
#include "engine/preferences.h"
#include "platform/wall_clock.h"

namespace boot {
namespace {

// Changes only A to F, which is enough for hex digits: "3AF" becomes "3af", while any other
// character passes through and simply matches no key.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Compares key names only and proves nothing about the signature. It lets a statement from an
// unknown signer be refused with a different message than a bad signature.
bool AnySignerTrusted(const cdn::ParsedStatement& statement,
                      const std::vector<std::string>& trusted_keys) {
  for (const auto& [key, signature] : statement.signatures)
    if (std::find(trusted_keys.begin(), trusted_keys.end(), LowerCase(key)) != trusted_keys.end())
      return true;
  return false;
}

}  // namespace

PublicationRecords PublicationRecords::Read(const engine::Preferences& prefs) {
  return {prefs.GetInt(std::string(kPublicationVersionKey), 0),
          prefs.GetInt(std::string(kPublicationTimeKey), 0)};
}

void PublicationRecords::Store(engine::Preferences& prefs) const {
  prefs.SetInt(std::string(kPublicationVersionKey), version);
  prefs.SetInt(std::string(kPublicationTimeKey), published);
}

// Takes each maximum on its own, so neither record ever goes down: records {5, 200} and a payload
// {6, 150} give {6, 200}.
PublicationRecords PublicationRecords::After(const cdn::PublicationPayload& payload) const {
  return {std::max(version, payload.version), std::max(published, payload.published)};
}

cdn::PublicationPayload AcceptStatement(std::string_view bytes, const StatementContext& context) {
  cdn::ParsedStatement statement;
  try {
    statement = cdn::ParseStatement(bytes);
  } catch (const cdn::StatementError& e) {
    throw RefusedStatement(e.what());
  }
  const cdn::PublicationPayload& payload = statement.payload;
  if (!AnySignerTrusted(statement, *context.trusted_keys))
    throw RefusedStatement("signed by no key this build trusts");
  if (!cdn::VerifiedByAnyOf(statement, *context.trusted_keys))
    throw RefusedStatement("the signature does not verify");
  if (payload.catalogue != context.answered_catalogue)
    throw RefusedStatement("it names the catalogue " + payload.catalogue +
                           ", the CDN information " + context.answered_catalogue);
  if (payload.version < context.records.version)
    throw RefusedStatement("version " + std::to_string(payload.version) +
                           " is older than version " + std::to_string(context.records.version) +
                           " accepted on this device");
  // With no cached catalogue, an equal version passes, so a device that lost its catalogue can
  // fetch it again.
  if (payload.version == context.records.version && !context.cached_catalogue.empty() &&
      payload.catalogue != context.cached_catalogue)
    throw RefusedStatement("version " + std::to_string(payload.version) +
                           " was accepted on this device for another catalogue");
  // A device clock set back does not revive a statement older than one seen.
  const int64_t now = std::max(context.now, context.records.published);
  // The expiry second itself is already too late: 1000 is refused at 1000 and passes at 999. A
  // payload without an expiry skips this check.
  if (payload.expires && *payload.expires <= now)
    throw RefusedStatement("it expired at " + std::to_string(*payload.expires) +
                           " (unix seconds), before " + std::to_string(now));
  return payload;
}

int64_t DeviceUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             platform::WallClock::Now().time_since_epoch())
      .count();
}

}  // namespace boot
