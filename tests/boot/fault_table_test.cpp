// One row per fault kind on each of the updater's four requests: the retry
// window comes up, nothing of the step is stored and no key point recorded
// for it; once the fault is lifted, one tap finishes the update. CDN
// objects always come over HTTPS; the client API over HTTP (test
// environment) and HTTPS (abroad environment).

#include <gtest/gtest.h>

#include <fstream>

#include "boot/storage_layout.h"
#include "engine/preferences.h"
#include "host/crypt.h"
#include "tests/boot/boot_fixture.h"
#include "tests/boot/publication.h"

namespace boot_test {
namespace {

namespace fs = std::filesystem;

// One parameter set of the suite. The flag decides both the scheme the fake service uses and the
// environment the updater is configured with, and the two must agree.
struct Row {
  Kind kind;
  Fault fault;
  bool api_https;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << KindName(row.kind) << " " << FaultName(row.fault) << (row.api_https ? " https" : " http");
}

// gtest rejects duplicate parameter names, so the scheme has to be part of the name: each CdnInfo
// fault occurs once per scheme.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return std::string(KindName(info.param.kind)) + "_" + FaultName(info.param.fault) + "_" +
         (info.param.api_https ? "Https" : "Http");
}

// CdnInfo gets 7 faults under each of the two schemes, 14 rows. Catalogue and Manifest get 8 each
// and CodeFile 7, another 23, so the suite has 37 rows. The CDN kinds need no second scheme
// because their requests don't go to the API.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  const Fault transport[] = {Fault::Refused,   Fault::Timeout,   Fault::ResetMidBody,
                             Fault::Status404, Fault::Status500, Fault::Truncated};
  for (bool https : {false, true}) {
    for (Fault f : transport) rows.push_back({Kind::CdnInfo, f, https});
    rows.push_back({Kind::CdnInfo, Fault::NotJson, https});
  }
  for (Kind kind : {Kind::Catalogue, Kind::Manifest, Kind::CodeFile}) {
    for (Fault f : transport) rows.push_back({kind, f, false});
    rows.push_back({kind, Fault::WrongObjectId, false});
    // The duplicate key is built into the published catalogue or manifest. A code file is plain
    // source text and has no keys to repeat.
    if (kind != Kind::CodeFile) rows.push_back({kind, Fault::DuplicateKey, false});
  }
  return rows;
}

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"game/main", "return 'main'"},
    {"game/board", "return 'board'"},
};

class FaultTableTest : public BootTest, public ::testing::WithParamInterface<Row> {
 protected:
  FaultTableTest() : service_(GetParam().api_https) {}
  // A destructor's body runs before the members are destroyed, so the app is shut down while
  // service_ still exists.
  ~FaultTableTest() override { Quit(); }

  const Row& row() const { return GetParam(); }

  Endpoint& FaultyEndpoint() {
    return row().kind == Kind::CdnInfo ? service_.Api() : service_.Cdn();
  }
  // CdnInfo is answered by the API endpoint, the other three kinds by the CDN. Called once to set
  // up a fault and again, with false, to bring the endpoint back in order.
  void StartEndpoint(bool reset_on_close) {
    if (row().kind == Kind::CdnInfo)
      service_.StartApi(reset_on_close);
    else
      service_.StartCdn(reset_on_close);
  }

  // An earlier start left everything before the faulty request in place, so
  // the faulty request is the first that reaches its (stopped) endpoint.
  void SeedEarlierSteps() {
    const Publication& p = service_.Published();
    // These values go through the preferences file, so they must be saved before Boot() for the
    // app to find them.
    engine::Preferences prefs(Data() / "preferences.json");
    prefs.SetString("CSharpCodeVersion", "0.14.1");
    fs::create_directories(Data());
    // An output stream doesn't create folders, which is why they are made first. The catalogue is
    // cached in its crypted form, while the manifest below is written exactly as published.
    std::ofstream(boot::CatalogueCacheFile(Data()), std::ios::binary)
        << host::Crypt::CryptBytes(p.catalogue_text);
    prefs.SetString("catalogue.lua", p.catalogue_id);
    // Only a code file row may find the manifest in place. In a manifest row it has to be missing,
    // or the request under test would not be sent.
    if (row().kind == Kind::CodeFile) {
      fs::create_directories(Data() / "s");
      std::ofstream(Data() / boot::CdnManifestRelativePath(), std::ios::binary)
          << p.objects.at(p.manifest_id);
      prefs.SetString("Scripts/CdnResourceMd5.lua", p.manifest_id);
    }
    prefs.Save();
  }

  // What the faulty step stores, and the key point it records.
  bool StepStored() {
    const Publication& p = service_.Published();
    // File and preference are joined with "or", so false means that neither exists. True, as
    // expected after the tap, proves only that at least one of them does.
    switch (row().kind) {
      case Kind::CdnInfo:
        return HasPref("CdnVersion");
      case Kind::Catalogue:
        return fs::exists(boot::CatalogueCacheFile(Data())) || HasPref("catalogue.lua");
      case Kind::Manifest:
        return fs::exists(Data() / boot::CdnManifestRelativePath()) ||
               HasPref("Scripts/CdnResourceMd5.lua");
      case Kind::CodeFile:
        return fs::exists(CodeStoreFile("game/main")) || HasPref("game/main") ||
               Pref("game/main") == p.file_ids.at("game/main");
    }
    return false;
  }
  // Expected to be absent while the retry window is up and present once the update has ended, so
  // it has to be the point that belongs to the failing step and not an earlier one.
  const char* StepKeyPoint() const {
    switch (row().kind) {
      case Kind::CdnInfo:
        return "GetCatalogVersion";
      case Kind::Catalogue:
        return "UpdateCatalog";
      case Kind::Manifest:
        return "UpdateCodeMd5";
      case Kind::CodeFile:
        return "EnterPreload";
    }
    return "";
  }
  bool Recorded(const std::string& key_point) const {
    for (const auto& k : KeyPoints())
      if (k == key_point) return true;
    return false;
  }

  UpdateService service_;
};

TEST_P(FaultTableTest, RetryWindowNothingStoredThenSuccessAfterTheTap) {
  // A duplicate key is a property of the published data and not of the transport, so it is set
  // here and the switch below calls no SetFault for it.
  PublicationOptions options;
  options.duplicate_catalogue_key =
      row().fault == Fault::DuplicateKey && row().kind == Kind::Catalogue;
  options.duplicate_manifest_key =
      row().fault == Fault::DuplicateKey && row().kind == Kind::Manifest;
  service_.Publish(Publish(kFiles, options));

  ShellConfig config;
  // "abroad" reaches the client API over HTTPS and "test" over HTTP, which matches the flag
  // service_ was constructed with.
  config.environment = row().api_https ? "abroad" : "test";
  config.timeout_ms = 2000;  // the Timeout rows wait this long; the others never come close
  Configure(config, &service_);

  switch (row().fault) {
    case Fault::Refused:
      // Only the other endpoint is started, so the connection to the faulty one is refused. The
      // catalogue is the first object fetched from the CDN and needs no seeding, but a manifest or
      // code file row would already stop at the catalogue without it.
      if (row().kind == Kind::CdnInfo)
        service_.StartCdn();
      else
        service_.StartApi();
      if (row().kind == Kind::Manifest || row().kind == Kind::CodeFile) SeedEarlierSteps();
      break;
    case Fault::ResetMidBody:
      service_.Start();
      // Starts the faulty endpoint once more in reset mode, while the other one keeps running
      // normally.
      StartEndpoint(/*reset_on_close=*/true);
      service_.SetFault(row().kind, row().fault);
      break;
    case Fault::DuplicateKey:
      service_.Start();
      break;
    default:
      service_.Start();
      service_.SetFault(row().kind, row().fault);
  }

  Boot();
  ASSERT_TRUE(StepUntilRetryWindow()) << "no retry window";
  EXPECT_FALSE(StepStored()) << "the failed step stored something";
  EXPECT_FALSE(Recorded(StepKeyPoint()));
  EXPECT_EQ(EntryRuns(), 0);
  // The request count and the log are kept from the moment of failure, so that the requests made
  // after the tap can be told from those before it.
  const int cdn_info_before = service_.Requests(Kind::CdnInfo);
  const std::vector<std::string> before = service_.Log();
  StepFrames(30);
  EXPECT_EQ(service_.Log(), before) << "no retry without a tap";

  switch (row().fault) {
    case Fault::Refused:
      StartEndpoint(false);
      break;
    case Fault::ResetMidBody:
      service_.ClearFaults();
      StartEndpoint(false);
      break;
    case Fault::Timeout:
      service_.ClearFaults();
      service_.TimeoutGate().Open();
      break;
    case Fault::DuplicateKey: {
      // Both duplicate flags keep their defaults here, and the new revision sets this publication
      // apart from the faulty one although the files are the same.
      PublicationOptions corrected;
      corrected.revision = 1;
      service_.Publish(Publish(kFiles, corrected));
      break;
    }
    default:
      service_.ClearFaults();
  }
  Tap();
  ASSERT_TRUE(StepUntilEnded()) << "no success after the tap";
  EXPECT_EQ(EntryRuns(), 1);
  EXPECT_TRUE(StepStored());
  EXPECT_TRUE(Recorded(StepKeyPoint()));
  for (const auto& [key, source] : kFiles) {
    // The code store holds crypted text, so each file goes through CryptBytes before it is
    // compared with its source.
    std::ifstream in(CodeStoreFile(key), std::ios::binary);
    EXPECT_EQ(host::Crypt::CryptBytes(std::string((std::istreambuf_iterator<char>(in)), {})),
              source)
        << key;
  }

  // The first request after the tap.
  const std::vector<std::string> after = service_.Log();
  // Guards the index below: with n entries logged before the tap, entry n is the first new one,
  // and it exists only if the log has grown.
  ASSERT_GT(after.size(), before.size());
  const std::string& first = after[before.size()];
  if (row().fault == Fault::DuplicateKey) {
    // The same immutable object cannot get better: the update starts over.
    EXPECT_EQ(first, "POST /api/catalogue");
    EXPECT_EQ(service_.Requests(Kind::CdnInfo), cdn_info_before + 1);
  } else {
    // A refused connection never reached the service, so the log has no entry for the failed
    // request and may even be empty, in which case back() would be invalid.
    if (row().fault != Fault::Refused) {
      EXPECT_EQ(first, before.back()) << "the same request once more";
    }
    // A retry on the CDN resumes at the failed object. The unchanged CdnInfo count shows that the
    // API isn't asked again during the rest of the update either.
    if (row().kind != Kind::CdnInfo) {
      EXPECT_TRUE(first.starts_with("GET /objects/")) << first;
      EXPECT_EQ(service_.Requests(Kind::CdnInfo), cdn_info_before) << "nothing before it";
    } else {
      EXPECT_EQ(first, "POST /api/catalogue");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRequestKind, FaultTableTest, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
}  // namespace boot_test
