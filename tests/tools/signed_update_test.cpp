// Signed publications end to end: m3pack publishes with --signing-key, m3cdn
// serves on loopback, and the real runner, its build naming publication keys,
// takes the update or refuses it. Crafted statements stand for a CDN someone
// else wrote or a publisher's clock that was wrong.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "cdn/object_id.h"
#include "cdn/publication_statement.h"
#include "tests/tools/runner_fixture.h"

namespace tools_test {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

struct KeyFiles {
  fs::path pem;
  std::string public_hex;
};

// Every file under a folder by its bytes only (a refused run may touch files
// without changing them).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& [name, state] : Snapshot(folder)) out[name] = state.bytes;
  return out;
}

class SignedPublications;

struct Row {
  const char* name;
  // Publishes (and runs the runner where a row needs an earlier update) and
  // names the keys the build trusts, before the run that is checked.
  std::function<void(SignedPublications&)> prepare;
  // Accepted: the entry script's line; refused: the reason after
  // "publication statement: ".
  bool accepted;
  std::string expected;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class SignedPublications : public RunnerPipelineTest {
 public:
  SignedPublications() {
    old_key_ = KeyGen("keys-old");
    new_key_ = KeyGen("keys-new");
  }

  void Trust(const std::vector<const KeyFiles*>& keys) {
    std::vector<std::string> hex;
    for (const KeyFiles* key : keys) hex.push_back(key->public_hex);
    UseCdnHost("localhost:" + std::to_string(cdn_port_), hex);
  }
  void PublishMain(const std::string& text, const KeyFiles* key,
                   std::vector<std::string> extra = {}) {
    Source("game/main.lua", "return '" + text + "'");
    std::vector<std::string> args = PublishArgs();
    if (key) args.insert(args.end(), {"--signing-key", key->pem.string()});
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome published = Pack(args);
    ASSERT_EQ(published.exit_code, 0) << published.output;
  }
  // Replaces the published statement with one made here: the payload of the
  // current catalogue (one version up) as `edit` leaves it, signed with
  // `key`, its bytes as `tamper` leaves them.
  void Craft(const KeyFiles& key, const std::function<void(cdn::PublicationPayload&)>& edit,
             const std::function<void(std::string&)>& tamper = nullptr) {
    const tools::CdnFolder folder(cdn_);
    tools::PublishedVersion current = *folder.ReadCurrent();
    cdn::PublicationPayload payload{current.catalogue, 1, Now(), std::nullopt};
    if (!current.statement.empty())
      payload.version =
          cdn::ParseStatement(ReadFile(folder.Object(current.statement))).payload.version + 1;
    edit(payload);
    std::string bytes = cdn::SignStatement(cdn::PayloadText(payload), ReadFile(key.pem));
    if (tamper) tamper(bytes);
    current.statement = cdn::ObjectIdOf(bytes);
    WriteFile(folder.Object(current.statement), bytes);
    folder.WriteCurrent(current);
  }
  tools::CdnFolder Cdn() const { return tools::CdnFolder(cdn_); }
  Outcome Accepts(const std::string& entry_line) {
    Outcome run = Shell();
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(run.Has(entry_line)) << run.output;
    return run;
  }
  // A refused run waits in the retry window; the script ends it there.
  Outcome RunToRetryWindow() {
    const fs::path script = folder_.Path() / "to-retry.txt";
    WriteFile(script, "wait-shown \"Canvas/Content/Retry Window\" 100000\nquit\n");
    return Shell({"--fast", "--input", script.string()});
  }

  KeyFiles old_key_;
  KeyFiles new_key_;

 private:
  KeyFiles KeyGen(const std::string& name) {
    const fs::path dir = folder_.Path() / name;
    const Outcome made = Pack({"keygen", "--out", dir.string()});
    EXPECT_EQ(made.exit_code, 0) << made.output;
    std::string hex = ReadFile(dir / "publication-key.pub.txt");
    hex.resize(cdn::kPublicKeyHexLength);
    return {dir / "publication-key.pem", hex};
  }
};

class SignedUpdate : public SignedPublications, public ::testing::WithParamInterface<Row> {};

TEST_P(SignedUpdate, TheRunnerTakesOnlyTrustedFreshPublications) {
  ASSERT_GT(cdn_port_, 0) << server_->Output();
  GetParam().prepare(*this);
  if (HasFatalFailure()) return;
  if (GetParam().accepted) {
    Accepts(GetParam().expected);
    return;
  }
  const auto stored = Contents(data_);
  const Outcome run = RunToRetryWindow();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::string reason = "publication statement: " + GetParam().expected;
  EXPECT_TRUE(run.Has(reason)) << reason << "\n" << run.output;
  EXPECT_EQ(run.output.find(reason), run.output.rfind(reason)) << "one error line\n" << run.output;
  EXPECT_TRUE(run.Has("boot: window: ")) << run.output;
  EXPECT_FALSE(run.Has("entry:")) << run.output;
  EXPECT_FALSE(run.Has("Download Start: game/")) << run.output;
  EXPECT_EQ(Contents(data_), stored) << "a refused publication stores nothing";
}

const Row kRows[] = {
    {"Valid",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", &t.old_key_);
     },
     true, "entry: v2 board"},
    {"Unsigned",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", nullptr);
     },
     false, "the CDN information names none (\"statement\")"},
    {"FlippedSignatureByte",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", nullptr);
       t.Craft(
           t.old_key_, [](cdn::PublicationPayload&) {},
           [](std::string& bytes) {
             char& digit = bytes[bytes.find("\"sig\":\"") + 7];
             digit = digit == '0' ? '1' : '0';
           });
     },
     false, "the signature does not verify"},
    {"AnotherCatalogue",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", nullptr);
       t.Craft(t.old_key_, [](cdn::PublicationPayload& p) { p.catalogue = std::string(40, '0'); });
     },
     false, "it names the catalogue 0000000000000000000000000000000000000000"},
    {"Rollback",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", &t.old_key_);
       const tools::PublishedVersion first = *t.Cdn().ReadCurrent();
       t.PublishMain("v3", &t.old_key_);
       t.Accepts("entry: v3 board");
       t.Cdn().WriteCurrent(first);
     },
     false, "version 1 is older than version 2 accepted on this device"},
    {"Expired",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", nullptr);
       t.Craft(t.old_key_, [](cdn::PublicationPayload& p) {
         p.published = Now() - 3 * kDay;
         p.expires = Now() - kDay;
       });
     },
     false, "it expired at "},
    {"DeviceClockBehind",
     [](SignedPublications& t) {
       // A publication dated ten days ahead is accepted; a device clock
       // behind it does not make one that expires tomorrow valid.
       t.Trust({&t.old_key_});
       t.PublishMain("v2", nullptr);
       t.Craft(t.old_key_, [](cdn::PublicationPayload& p) { p.published = Now() + 10 * kDay; });
       t.Accepts("entry: v2 board");
       t.PublishMain("v3", &t.old_key_, {"--valid-days", "1"});
     },
     false, "it expired at "},
    // Key rotation: the new key is one the build does not know until its
    // config names it.
    {"NewKeyToABuildWithTheOldKey",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_});
       t.PublishMain("v2", &t.new_key_);
     },
     false, "signed by no key this build trusts"},
    {"NewKeyToABuildWithTheNewKey",
     [](SignedPublications& t) {
       t.Trust({&t.new_key_});
       t.PublishMain("v2", &t.new_key_);
     },
     true, "entry: v2 board"},
    {"NewKeyToABuildWithBothKeys",
     [](SignedPublications& t) {
       t.Trust({&t.old_key_, &t.new_key_});
       t.PublishMain("v2", &t.new_key_);
     },
     true, "entry: v2 board"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SignedUpdate, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignedPublications, ATapOnTheRetryButtonTakesTheCorrectedPublication) {
  ASSERT_GT(cdn_port_, 0) << server_->Output();
  Trust({&old_key_});
  PublishMain("v2", nullptr);
  // On the real clock: the script waits in the retry window while the CDN
  // is corrected (m3cdn reads current.json on each request), then taps.
  const fs::path script = folder_.Path() / "retry.txt";
  WriteFile(script,
            "wait-shown \"Canvas/Content/Retry Window\" 60\n"
            "wait-seconds 8\n"
            "tap \"Canvas/Content/Retry Window/Confirm Button\"\n");
  // The time limit is the hang guard; the entry script quits the app.
  ChildProcess run({M3SHELL_PATH, "--build", build_.string(), "--data", data_.string(), "--input",
                    script.string(), "--seconds", "100"});
  const std::string refused = run.WaitForOutput("boot: window: ");
  ASSERT_NE(refused.find("publication statement: the CDN information names none"),
            std::string::npos)
      << refused;
  PublishMain("v2", &old_key_);
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_NE(output.find("entry: v2 board"), std::string::npos) << output;
  EXPECT_NE(output.find("Download Success: game/main"), std::string::npos) << output;
}

}  // namespace
}  // namespace tools_test
