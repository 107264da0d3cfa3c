// Signed publications against the loopback CDN. Each row may first run an
// earlier start that accepts a statement, then starts with the row's
// publication: the update either runs, or the statement is refused (retry
// window, nothing stored, one error line saying why) and a tap after the
// CDN is corrected completes the update.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "boot/publication_check.h"
#include "cdn/object_id.h"
#include "cdn/publication_statement.h"
#include "engine/preferences.h"
#include "platform/wall_clock.h"
#include "tests/boot/boot_fixture.h"
#include "tests/boot/publication.h"

namespace boot_test {
namespace {

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"game/main", "return 'main'"},
    {"game/board", "return 'board'"},
};

// The build's keys by name: "old" and "new" (a rotation), "stranger" (no
// build trusts it).
const cdn::PublicationKeyPair& KeyNamed(const std::string& name) {
  static const std::map<std::string, cdn::PublicationKeyPair> keys = {
      {"old", cdn::GeneratePublicationKey()},
      {"new", cdn::GeneratePublicationKey()},
      {"stranger", cdn::GeneratePublicationKey()},
  };
  return keys.at(name);
}

enum class Make {
  Good,
  Absent,          // the CDN information names no statement
  Missing,         // it names one the CDN does not hold
  BadSignature,    // one hex digit of the signature changed
  OtherCatalogue,  // the payload names another catalogue than the answer
  WrongBytes,      // the CDN serves bytes that are not the object named
  Oversized,       // well formed and signed, but padded past the size limit
};

struct Statement {
  std::vector<std::string> signers = {"old"};
  int64_t version = 1;
  int64_t published = 1'000'000;
  std::optional<int64_t> expires = std::nullopt;
  int revision = 1;  // of the catalogue it publishes
  Make make = Make::Good;
};

struct Start {
  Statement statement;
  int64_t now;  // the device clock, unix seconds
};

struct Row {
  const char* name;
  std::vector<std::string> configured;  // the build's publicationKeys
  std::optional<Start> earlier;         // a start that accepted a statement before
  Start start;
  const char* refusal;  // the reason in the error line; nullptr: the update runs
};

// Several signatures: the signed bytes of the first with every signature.
std::string SignedBy(const std::string& payload, const std::vector<std::string>& signers) {
  nlohmann::ordered_json statement = nlohmann::ordered_json::parse(
      cdn::SignStatement(payload, KeyNamed(signers.front()).private_key_pem));
  for (size_t i = 1; i < signers.size(); ++i)
    statement["signatures"].push_back(nlohmann::ordered_json::parse(
        cdn::SignStatement(payload, KeyNamed(signers[i]).private_key_pem))["signatures"][0]);
  return statement.dump();
}

Publication Signed(const Statement& s) {
  PublicationOptions options;
  options.revision = s.revision;
  Publication p = Publish(kFiles, options);
  if (s.make == Make::Absent) return p;
  cdn::PublicationPayload payload{p.catalogue_id, s.version, s.published, s.expires};
  if (s.make == Make::OtherCatalogue) payload.catalogue = cdn::ObjectIdOf("another catalogue");
  std::string bytes = SignedBy(cdn::PayloadText(payload), s.signers);
  if (s.make == Make::BadSignature) {
    const size_t digit = bytes.find("\"sig\":\"") + 7;
    bytes[digit] = bytes[digit] == '0' ? '1' : '0';
  }
  if (s.make == Make::Oversized) bytes += std::string(boot::kMaxStatementBytes, ' ');
  p.statement_id = cdn::ObjectIdOf(bytes);
  if (s.make != Make::Missing) p.objects[p.statement_id] = bytes;
  return p;
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

constexpr int64_t kDay = 86'400;
constexpr int64_t T = 1'800'000'000;  // the device clock of most starts

const Row kRows[] = {
    {"Valid", {"old"}, {}, {{.published = T, .expires = T + kDay}, T}, nullptr},
    {"ValidWithoutExpiry", {"old"}, {}, {{.published = T}, T}, nullptr},
    {"NoStatement", {"old"}, {}, {{.make = Make::Absent}, T}, "the CDN information names none"},
    {"StatementNotOnTheCdn", {"old"}, {}, {{.make = Make::Missing}, T}, "HTTP status 404"},
    {"BytesThatAreNotTheStatement",
     {"old"},
     {},
     {{.make = Make::WrongBytes}, T},
     "the bytes served are not the object"},
    {"OversizedStatement", {"old"}, {}, {{.make = Make::Oversized}, T}, "no answer"},
    {"BadSignature",
     {"old"},
     {},
     {{.make = Make::BadSignature}, T},
     "the signature does not verify"},
    {"ForAnotherCatalogue",
     {"old"},
     {},
     {{.make = Make::OtherCatalogue}, T},
     "it names the catalogue"},
    {"UnknownKey",
     {"old"},
     {},
     {{.signers = {"stranger"}}, T},
     "signed by no key this build trusts"},
    {"Rollback",
     {"old"},
     Start{{.version = 2, .published = T, .revision = 2}, T},
     {{.version = 1, .published = T - kDay, .revision = 1}, T + 1},
     "version 1 is older than version 2 accepted on this device"},
    {"SameVersionOtherCatalogue",
     {"old"},
     Start{{.version = 2, .published = T, .revision = 0}, T},
     {{.version = 2, .published = T, .revision = 1}, T + 1},
     "version 2 was accepted on this device for another catalogue"},
    {"SameVersionSameCatalogue",
     {"old"},
     Start{{.version = 2, .published = T, .revision = 1}, T},
     {{.version = 2, .published = T, .revision = 1}, T + 1},
     nullptr},
    {"Newer",
     {"old"},
     Start{{.version = 1, .published = T, .revision = 0}, T},
     {{.version = 2, .published = T + 10, .revision = 1}, T + 20},
     nullptr},
    {"Expired",
     {"old"},
     {},
     {{.published = T - 2 * kDay, .expires = T - kDay}, T},
     "it expired at"},
    {"ExpiresThisSecond", {"old"}, {}, {{.published = T - kDay, .expires = T}, T}, "it expired at"},
    // The device clock was set back below a published time seen before: a
    // statement that expired before that time stays expired.
    {"DeviceClockSetBack",
     {"old"},
     Start{{.version = 1, .published = T, .revision = 0}, T},
     {{.version = 2, .published = T - 3 * kDay, .expires = T - kDay, .revision = 1}, T - 2 * kDay},
     "it expired at"},
    {"DeviceClockSetBackNotExpired",
     {"old"},
     Start{{.version = 1, .published = T, .revision = 0}, T},
     {{.version = 2, .published = T - 3 * kDay, .expires = T + kDay, .revision = 1}, T - 2 * kDay},
     nullptr},
    {"RotationOldKey", {"old", "new"}, {}, {{.signers = {"old"}}, T}, nullptr},
    {"RotationNewKey", {"old", "new"}, {}, {{.signers = {"new"}}, T}, nullptr},
    {"RotationBothKeysSignOnlyNewTrusted", {"new"}, {}, {{.signers = {"old", "new"}}, T}, nullptr},
    {"RotationOldKeyRetired", {"new"}, {}, {{.signers = {"old"}}, T}, "signed by no key"},
    {"RotationBothSignedByStrangerAndTrusted",
     {"old"},
     {},
     {{.signers = {"stranger", "old"}}, T},
     nullptr},
};

class SignedPublicationTest : public BootTest {
 protected:
  ~SignedPublicationTest() override {
    Quit();
    platform::WallClock::SetSourceForTesting(nullptr);
  }

  void Configure(const std::vector<std::string>& key_names) {
    ShellConfig config;
    for (const auto& name : key_names)
      config.publication_keys.push_back(KeyNamed(name).public_key_hex);
    BootTest::Configure(config, &service_);
  }

  void SetDeviceClock(int64_t unix_seconds) {
    platform::WallClock::SetSourceForTesting(
        [unix_seconds] { return platform::WallTime(std::chrono::seconds(unix_seconds)); });
  }

  void PublishStatement(const Statement& s) {
    service_.Publish(Signed(s));
    service_.ClearFaults();
    if (s.make == Make::WrongBytes)
      service_.SetObjectFault(service_.Published().statement_id, Fault::WrongObjectId);
  }

  // The update ran to its end and kept what the statement says.
  void ExpectUpdated(int64_t version, int64_t published) {
    EXPECT_EQ(EntryRuns(), 1);
    EXPECT_EQ(Pref("catalogue.lua"), service_.Published().catalogue_id);
    EXPECT_EQ(Engine().Prefs().GetInt("PublicationVersion"), version);
    EXPECT_EQ(Engine().Prefs().GetInt("PublicationTime"), published);
  }

  // Every preference the update sets, as text.
  std::map<std::string, std::string> UpdateRecords() {
    std::map<std::string, std::string> records;
    for (const char* key : {"CdnVersion", "catalogue.lua", "Scripts/CdnResourceMd5.lua",
                            "game/main", "PublicationVersion", "PublicationTime"})
      if (HasPref(key))
        records[key] =
            Engine().Prefs().GetString(key) + "/" + std::to_string(Engine().Prefs().GetInt(key));
    return records;
  }

  UpdateService service_;
};

class SignedPublicationTableTest : public SignedPublicationTest,
                                   public ::testing::WithParamInterface<Row> {
 protected:
  const Row& row() const { return GetParam(); }
};

TEST_P(SignedPublicationTableTest, AcceptedOrRefusedUntilTheCdnIsCorrected) {
  Configure(row().configured);
  service_.Start();

  int64_t accepted_version = 0, seen_published = 0;
  if (row().earlier) {
    SetDeviceClock(row().earlier->now);
    PublishStatement(row().earlier->statement);
    Boot();
    ASSERT_TRUE(StepUntilEnded()) << "the earlier start";
    accepted_version = row().earlier->statement.version;
    seen_published = row().earlier->statement.published;
    ExpectUpdated(accepted_version, seen_published);
    Quit();
  }

  const Statement& statement = row().start.statement;
  SetDeviceClock(row().start.now);
  PublishStatement(statement);
  Boot();
  const std::vector<std::string> files_before = StoredFiles();
  const auto records_before = UpdateRecords();
  log_.Clear();
  if (!row().refusal) {
    ASSERT_TRUE(StepUntilEnded());
    ExpectUpdated(std::max(accepted_version, statement.version),
                  std::max(seen_published, statement.published));
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
    return;
  }

  ASSERT_TRUE(StepUntilRetryWindow());
  ASSERT_EQ(log_.Errors().size(), 1u);
  const std::string error = log_.Errors().front();
  EXPECT_NE(error.find(std::string("publication statement: ") + row().refusal), std::string::npos)
      << error;
  EXPECT_EQ(StoredFiles(), files_before) << "nothing stored";
  EXPECT_EQ(UpdateRecords(), records_before) << "nothing stored";
  EXPECT_EQ(EntryRuns(), 0);
  for (const auto& k : KeyPoints()) EXPECT_NE(k, "GetCatalogVersion") << "no key point";
  for (const auto& path : service_.CdnPaths())
    EXPECT_NE(path, "/objects/" + service_.Published().catalogue_id) << "no catalogue asked for";

  // The publisher signs the publication properly; the tap starts over.
  Statement corrected = statement;
  corrected.make = Make::Good;
  corrected.signers = {row().configured.front()};
  corrected.version = std::max(accepted_version, statement.version) + 1;
  corrected.published = row().start.now;
  corrected.expires = std::max(row().start.now, seen_published) + kDay;
  PublishStatement(corrected);
  const size_t requests_before = service_.Log().size();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(service_.Log().at(requests_before), "POST /api/catalogue");
  ExpectUpdated(corrected.version, std::max(seen_published, corrected.published));
}

INSTANTIATE_TEST_SUITE_P(Rows, SignedPublicationTableTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The records of an accepted statement wait for its catalogue: a catalogue
// download that fails leaves them out, the repeat after the tap stores both.
TEST_F(SignedPublicationTest, RecordsKeptOnlyOnceTheCatalogueIsStored) {
  Configure({"old"});
  service_.Publish(Signed({.version = 3, .published = T}));
  service_.Start();
  service_.SetFault(Kind::Catalogue, Fault::Status500);
  SetDeviceClock(T);
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_FALSE(HasPref("PublicationVersion"));
  EXPECT_FALSE(HasPref("PublicationTime"));
  service_.ClearFaults();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  ExpectUpdated(3, T);
}

}  // namespace
}  // namespace boot_test
