#pragma once
// The client's side of signed publications (BuildConfig::PublicationKeys not
// empty): the statement the CDN information names is checked before its
// catalogue is used, against the build's keys and what this device accepted
// before (its records in the preferences).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boot/update_faults.h"
#include "cdn/publication_statement.h"

namespace engine {
class Preferences;
}

namespace boot {

// A statement is a few hundred bytes per signature; a longer one fails the
// exchange while it arrives, as an over-long CDN information does.
inline constexpr int64_t kMaxStatementBytes = int64_t{64} << 10;

// What this device accepted: the highest statement version and the highest
// published time (unix seconds) seen; 0 for each before the first.
struct PublicationRecords {
  int64_t version = 0;
  int64_t published = 0;

  static PublicationRecords Read(const engine::Preferences& prefs);
  void Store(engine::Preferences& prefs) const;
  // These records after the payload was accepted.
  PublicationRecords After(const cdn::PublicationPayload& payload) const;
};

// A statement this device does not accept. Its message is
// "publication statement: <reason>". The update starts over from the CDN
// information: only a corrected answer or CDN can help.
class RefusedStatement : public FailedExchange {
 public:
  explicit RefusedStatement(const std::string& reason)
      : FailedExchange("publication statement: " + reason) {}
};

struct StatementContext {
  const std::vector<std::string>* trusted_keys;  // 64 lower-case hex digits each
  std::string answered_catalogue;                // the catalogue the CDN information names
  std::string cached_catalogue;                  // the catalogue this device holds ("" when none)
  PublicationRecords records;
  int64_t now = 0;  // the device clock, unix seconds
};

// The payload of the statement bytes when this device accepts it: parsed,
// signed by a trusted key, naming the answered catalogue, no older than the
// version accepted (the same version only for the same catalogue), and not
// expired at max(now, the highest published time seen). Throws
// RefusedStatement.
cdn::PublicationPayload AcceptStatement(std::string_view bytes, const StatementContext& context);

// The device clock (platform::WallClock) in unix seconds.
int64_t DeviceUnixSeconds();

}  // namespace boot
