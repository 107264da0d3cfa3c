// The code updater against the update services on loopback: key points of
// every case, storage, the download decision and the queue.

#include "boot/code_updater.h"

#include <gtest/gtest.h>

#include <fstream>

#include "boot/cdn_info.h"
#include "boot/game_text.h"
#include "boot/init_view.h"
#include "boot/loading_progress.h"
#include "boot/storage_layout.h"
#include "engine/bounded_json.h"
#include "engine/preferences.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "tests/boot/boot_fixture.h"
#include "tests/boot/publication.h"

namespace boot_test {
namespace {

namespace fs = std::filesystem;

// The order is the order of the download queue, and several tests rely on it. It is deliberately
// not alphabetical in effect: board comes after main, so a sorted queue would be noticed, and shop
// is the third and last file.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"game/main", "return 'main v1'"},
    {"game/board", "return 'board v1'"},
    {"game/shop", "return 'shop v1'"},
};

class CodeUpdaterTest : public BootTest {
 protected:
  CodeUpdaterTest() {
    service_.Publish(Publish(kFiles));
    service_.Start();
    Configure({}, &service_);
  }
  // The client goes first, so the servers need not wait out idle connections.
  ~CodeUpdaterTest() override { Quit(); }

  // One start to its end; false when the retry window came up instead.
  bool BootToEnd(const std::string& entry = kEntryScript) {
    // Boot keeps the data folder, so a second call in the same test is a start with everything the
    // first one cached.
    Boot(entry);
    return StepUntilEnded();
  }

  // With unchanged files, a new revision gives the catalogue a new id while the manifest keeps its
  // own. With changed files, the manifest changes as well.
  void Republish(const std::vector<std::pair<std::string, std::string>>& files, int revision) {
    PublicationOptions options;
    options.revision = revision;
    service_.Publish(Publish(files, options));
  }

  // Looks the id up in the current publication, so after Republish the same key can stand for a
  // different object, and counts made with it cover only the new one.
  std::string CodeFileRequest(const std::string& key) const {
    return "GET /objects/" + service_.Published().file_ids.at(key);
  }
  // The log spans all starts of the test, so expected counts are running totals rather than counts
  // per start.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : service_.Log()) n += l == line;
    return n;
  }

  UpdateService service_;
};

// ------------------------------------------------------------- key points

TEST_F(CodeUpdaterTest, KeyPointsOfEveryCaseAreRecordedUploadedAndShown) {
  // Each case prepares its own history in before, and only the start that follows is compared.
  // That works because Boot clears the key points and uploads left by the preparing starts.
  struct Case {
    const char* what;
    std::function<void()> before;  // earlier starts, new publications
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"new catalogue and new manifest (first start)",
       [] {},
       {"StartGame", "GetCatalogVersion", "UpdateCatalog", "UpdateCodeMd5", "EnterPreload"}},
      {"catalogue and manifest cached",
       [this] { ASSERT_TRUE(BootToEnd()); },
       {"StartGame", "GetCatalogVersion", "EnterPreload"}},
      {"new catalogue, cached manifest",
       [this] {
         // Revision 1 with the same files changes the catalogue only, so UpdateCodeMd5 must be
         // missing from the expected list.
         ASSERT_TRUE(BootToEnd());
         Republish(kFiles, 1);
       },
       {"StartGame", "GetCatalogVersion", "UpdateCatalog", "EnterPreload"}},
      {"cached catalogue, new manifest (the code store went with a shell update)",
       [this] {
         // The changed client version makes the next start delete the code store and the manifest
         // with it. The catalogue cache lies outside that store, so UpdateCatalog is missing here.
         ASSERT_TRUE(BootToEnd());
         Configure(With([](ShellConfig& c) { c.client_version = "0.15.0"; }), &service_);
       },
       {"StartGame", "GetCatalogVersion", "UpdateCodeMd5", "EnterPreload"}},
      {"update notice",
       [this] { service_.SetCdnInfoAnswer(R"({"rcode":1,"id":"x"})"); },
       {"StartGame", "GetCatalogVersion"}},
      {"offline",
       [this] { Configure(With([](ShellConfig& c) { c.offline = true; }), &service_); },
       {"EnterPreload"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine has to end before the folder is removed, because it saves its preferences on the
    // way out and would put the file back. The lines after that undo whatever the previous case
    // changed in the service and the configuration.
    Quit();
    fs::remove_all(Data());
    Republish(kFiles, 0);
    service_.UseDefaultCdnInfoAnswer();
    Configure({}, &service_);
    c.before();

    Boot();
    // After an update notice neither the entry script runs nor the start fails, so the notice text
    // needs its own stop condition.
    StepUntil([&] { return UpdateEnded() || InfoText() == boot::InitView::kUpdateNoticeText; });
    StepFrames(30);  // nothing more follows
    EXPECT_EQ(KeyPoints(), c.expected);

    // Each key point is uploaded once and in order. The size is asserted because the loop below
    // indexes the uploads.
    ASSERT_EQ(uploads_.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(uploads_[i].label, "kasumo_game_init");
      EXPECT_EQ(uploads_[i].json,
                "{\"initid\":" + std::to_string(boot::LoadingProgress::IdOf(c.expected[i])) +
                    ",\"initname\":\"" + c.expected[i] + "\",\"network\":\"wifi\"}");
    }
    // The phase text follows the last key point.
    EXPECT_EQ(boot::InitView::Instance()->TipStr(), boot::GameText::GetText(c.expected.back()));
  }
}

// A positive rcode stops the boot before the catalogue is requested, so nothing has been stored.
// With no button and no listener, the player has no way to go on, and the extra 60 frames show
// that the boot does not go on by itself either.
TEST_F(CodeUpdaterTest, UpdateNoticeStopsTheBootWithoutTheButton) {
  service_.SetCdnInfoAnswer(R"({"rcode":1})");
  Boot();
  ASSERT_TRUE(StepUntil([&] { return RetryWindowAlpha() >= 1; }));
  StepFrames(60);
  EXPECT_EQ(InfoText(), "Please update to the latest version from the store.");
  EXPECT_FALSE(ConfirmButtonShown());
  EXPECT_EQ(ConfirmListeners(), 0u);
  EXPECT_EQ(EntryRuns(), 0);
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 0);
  EXPECT_EQ(StoredFiles(), std::vector<std::string>{});
}

// ------------------------------------------------------------- CDN information

TEST_F(CodeUpdaterTest, CdnInformationRequestCarriesVersionDeviceAndUser) {
  device_->device_id = "a1b2c3";
  Boot();
  // The user id can still be set after Boot because no frame has run and the request has not been
  // built. It is stored as an integer but sent as a string.
  Engine().Prefs().SetInt("CurrentUserId", 4711);
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(service_.LastCdnInfoBody(),
            R"({"open_version":"0.14.1","device_id":"a1b2c3","user_id":"4711"})");
  EXPECT_TRUE(service_.LastCdnInfoContentType().starts_with("application/json"))
      << service_.LastCdnInfoContentType();
  EXPECT_TRUE(log_.Contains("ReqCtxJsonData.DeviceId: a1b2c3"));
  EXPECT_TRUE(log_.Contains("ReqCtxJsonData.UserId: 4711"));
  EXPECT_EQ(Pref("CdnVersion"), UpdateService::kCdnVersion);
}

// Only the sign differs from the update notice case: 1 stops the boot, while -1 lets it continue
// with the id and catalogue of the answer.
TEST_F(CodeUpdaterTest, NegativeRcodeInTheAnswerIsAcceptedLikeZero) {
  service_.SetCdnInfoAnswer(R"({"rcode":-1,"id":"v9","catalogue":")" +
                            service_.Published().catalogue_id + "\"}");
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(EntryRuns(), 1);
  EXPECT_EQ(Pref("CdnVersion"), "v9");
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 1);
}

// The answer is a few hundred bytes and flat. One far longer fails while it
// arrives, one nested far deeper is refused before a tree is built for it;
// both bring the retry window, and the tap asks again.
TEST_F(CodeUpdaterTest, CdnInformationTooLongOrTooDeepBringsTheRetryWindow) {
  const std::string catalogue = service_.Published().catalogue_id;
  // A valid answer with the CDN version id, filled with spaces to size bytes.
  auto padded = [&](const std::string& id, int64_t size) {
    std::string text = R"({"rcode":0,"id":")" + id + R"(","catalogue":")" + catalogue + R"(")";
    text += std::string(static_cast<size_t>(size) - text.size() - 1, ' ');
    return text + "}";
  };
  // A valid answer whose member "extra" nests arrays inside the answer's object.
  auto nested = [&](const std::string& id, int arrays) {
    return R"({"rcode":0,"id":")" + id + R"(","catalogue":")" + catalogue + R"(","extra":)" +
           std::string(arrays, '[') + std::string(arrays, ']') + "}";
  };
  struct Case {
    std::string id;  // the CDN version the answer names
    std::string answer;
    bool accepted;
  };
  const Case cases[] = {
      {"at-the-size-limit", padded("at-the-size-limit", boot::kMaxCdnInfoAnswerBytes), true},
      {"one-byte-over", padded("one-byte-over", boot::kMaxCdnInfoAnswerBytes + 1), false},
      {"ten-times-over", padded("ten-times-over", 10 * boot::kMaxCdnInfoAnswerBytes), false},
      {"at-the-depth-limit", nested("at-the-depth-limit", engine::kMaxJsonDepth - 1), true},
      {"one-level-deeper", nested("one-level-deeper", engine::kMaxJsonDepth), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    service_.SetCdnInfoAnswer(c.answer);
    const int asked = service_.Requests(Kind::CdnInfo);
    log_.Clear();
    Boot();
    if (c.accepted) {
      ASSERT_TRUE(StepUntilEnded());
      EXPECT_EQ(Pref("CdnVersion"), c.id);
      continue;
    }
    ASSERT_TRUE(StepUntilRetryWindow());
    EXPECT_TRUE(log_.Contains("the CDN-information request failed"));
    EXPECT_NE(Pref("CdnVersion"), c.id) << "nothing of the answer is kept";
    service_.UseDefaultCdnInfoAnswer();
    Tap();
    ASSERT_TRUE(StepUntilEnded());
    EXPECT_EQ(service_.Requests(Kind::CdnInfo), asked + 2);
    EXPECT_EQ(Pref("CdnVersion"), UpdateService::kCdnVersion);
  }
}

// An id goes into a CDN URL only when it is an object id: anything else is
// malformed data, refused before anything of the answer is kept and before
// any request is built from it.
TEST_F(CodeUpdaterTest, CdnInformationWhoseCatalogueIsNoObjectIdBringsTheRetryWindow) {
  const std::string real = service_.Published().catalogue_id;
  const std::string answers[] = {
      R"({"rcode":0,"id":"v","catalogue":"../../etc/passwd"})",
      R"({"rcode":0,"id":"v"})",  // no catalogue at all
      R"({"rcode":0,"id":"v","catalogue":")" + real.substr(1) + R"("})",
      R"({"rcode":0,"id":"v","catalogue":")" + real + R"(?x=1"})",
      R"({"rcode":0,"id":"v","catalogue":")" + real.substr(1) + R"(g"})",
      R"({"rcode":0,"id":"v","catalogue":"https://elsewhere.test/)" + real + R"("})",
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer);
    service_.SetCdnInfoAnswer(answer);
    log_.Clear();
    Boot();
    ASSERT_TRUE(StepUntilRetryWindow());
    EXPECT_TRUE(log_.Contains("is no object id"));
    EXPECT_FALSE(HasPref("CdnVersion")) << "nothing of the answer is kept";
    EXPECT_EQ(service_.CdnPaths(), std::vector<std::string>{}) << "nothing asked of the CDN";
  }
  service_.UseDefaultCdnInfoAnswer();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 1);
}

// A catalogue is an immutable object: one that lists something other than an
// object id is refused as a whole before it is stored or anything is asked
// for by its ids, downloaded or cached; the tap starts again from the CDN
// information and picks up a corrected publication.
TEST_F(CodeUpdaterTest, CatalogueListingSomethingOtherThanAnObjectIdIsRefusedWhole) {
  struct Row {
    std::string path;
    std::string id;
    bool cached;  // an earlier start left it in the catalogue cache
  };
  const Row rows[] = {
      {"Scripts/game/board", "../../../etc/passwd", false},
      {"Scripts/CdnResourceMd5.lua", "..", false},
      {"Scripts/game/main", std::string(39, 'a'), false},
      {"Scripts/game/board", "../../../etc/passwd", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path + " " + row.id + (row.cached ? " cached" : " downloaded"));
    Quit();
    fs::remove_all(Data());
    PublicationOptions options;
    options.listed_ids[row.path] = row.id;
    service_.Publish(Publish(kFiles, options));
    const Publication bad = service_.Published();
    if (row.cached) {
      fs::create_directories(Data());
      std::ofstream(boot::CatalogueCacheFile(Data()), std::ios::binary)
          << host::Crypt::CryptBytes(bad.catalogue_text);
      engine::Preferences prefs(Data() / "preferences.json");
      prefs.SetString("catalogue.lua", bad.catalogue_id);
      prefs.Save();
    }
    const auto asked_before = service_.CdnPaths().size();
    log_.Clear();
    Boot();
    ASSERT_TRUE(StepUntilRetryWindow());
    EXPECT_TRUE(log_.Contains("is no object id"));
    const auto asked = service_.CdnPaths();
    const std::vector<std::string> expected =
        row.cached ? std::vector<std::string>{}
                   : std::vector<std::string>{"/objects/" + bad.catalogue_id};
    EXPECT_EQ(
        std::vector<std::string>(asked.begin() + static_cast<long>(asked_before), asked.end()),
        expected);
    if (!row.cached) {
      EXPECT_FALSE(fs::exists(boot::CatalogueCacheFile(Data()))) << "nothing stored";
      EXPECT_FALSE(HasPref("catalogue.lua"));
    }
    EXPECT_FALSE(HasPref("Scripts/CdnResourceMd5.lua"));

    Republish(kFiles, 1);  // corrected
    Tap();
    ASSERT_TRUE(StepUntilEnded());
    EXPECT_EQ(Pref("catalogue.lua"), service_.Published().catalogue_id);
  }
}

// ------------------------------------------------------------- storage

TEST_F(CodeUpdaterTest, FirstStartStoresEveryFileCipheredAsServedWithItsPreference) {
  // Applying CryptBytes to ciphered bytes gives the plain text back, which the checks below use.
  // Code files arrive ciphered and are stored byte for byte, whereas the catalogue arrives as
  // plain text and is ciphered before it is written.
  ASSERT_TRUE(BootToEnd());
  const Publication& p = service_.Published();
  for (const auto& [key, source] : kFiles) {
    SCOPED_TRACE(key);
    std::ifstream in(CodeStoreFile(key), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, p.objects.at(p.file_ids.at(key)));
    EXPECT_EQ(host::Crypt::CryptBytes(stored), source);
    EXPECT_EQ(Pref(key), p.file_ids.at(key));
  }
  // The manifest as served, the catalogue ciphered by the client.
  std::ifstream manifest(Data() / boot::CdnManifestRelativePath(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(manifest)), {}),
            p.objects.at(p.manifest_id));
  std::ifstream catalogue(boot::CatalogueCacheFile(Data()), std::ios::binary);
  EXPECT_EQ(host::Crypt::CryptBytes(std::string((std::istreambuf_iterator<char>(catalogue)), {})),
            p.catalogue_text);
  EXPECT_EQ(Pref("catalogue.lua"), p.catalogue_id);
  EXPECT_EQ(Pref("Scripts/CdnResourceMd5.lua"), p.manifest_id);
  EXPECT_EQ(Pref("CSharpCodeVersion"), "0.14.1");
  // Once the engine is gone, Pref reads the file on disk instead of the values in memory.
  Quit();
  EXPECT_EQ(Pref("game/main"), p.file_ids.at("game/main")) << "the preferences reached the disk";
}

TEST_F(CodeUpdaterTest, ShellUpdateDeletesTheCodeStoreButTheCatalogueCacheSurvives) {
  ASSERT_TRUE(BootToEnd());
  // No preference or manifest entry knows this file, so its disappearance shows that the whole
  // folder is deleted and not just the files the updater stored.
  std::ofstream(Data() / "s" / "left-over") << "x";
  Configure(With([](ShellConfig& c) { c.client_version = "0.15.0"; }), &service_);
  // The first start made one CDN-information request, so a total of 2 marks the moment the second
  // start has sent its own.
  Boot();
  // The version check runs before the CDN-information request goes out.
  ASSERT_TRUE(StepUntil([&] { return service_.Requests(Kind::CdnInfo) == 2; }));
  EXPECT_FALSE(fs::exists(Data() / "s" / "left-over"));
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 1) << "the cached catalogue was reused";
  EXPECT_EQ(service_.Requests(Kind::Manifest), 2);
  EXPECT_EQ(Pref("CSharpCodeVersion"), "0.15.0");
}

TEST_F(CodeUpdaterTest, CatalogueIsDownloadedAgainWhenItsCacheFileWasDeleted) {
  ASSERT_TRUE(BootToEnd());
  // The catalogue's preference still holds the current id, so the missing file alone has to
  // trigger the download. The manifest is still cached, which keeps UpdateCodeMd5 out of the key
  // points.
  fs::remove(boot::CatalogueCacheFile(Data()));
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 2);
  EXPECT_EQ(KeyPoints(), (std::vector<std::string>{"StartGame", "GetCatalogVersion",
                                                   "UpdateCatalog", "EnterPreload"}));
}

// ------------------------------------------------------------- decision

TEST_F(CodeUpdaterTest, BuildManifestEqualToTheCdnsQueuesNothingAndHidesTheBar) {
  const Publication& p = service_.Published();
  WriteBuildManifest({{"game/main", p.md5.at("game/main")},
                      {"game/board", p.md5.at("game/board")},
                      {"game/shop", p.md5.at("game/shop")}});
  Boot();
  // Downloading is switched on even for an empty queue, because it is the queue runner that ends
  // the update. The wait stops in the frame where the flag turns true, one frame before the entry
  // script runs.
  ASSERT_TRUE(StepUntil([&] { return boot::CodeUpdater::Instance()->codeDownloading(); }));
  EXPECT_EQ(boot::CodeUpdater::Instance()->totalRequest(), 0);
  EXPECT_EQ(EntryRuns(), 0);
  StepFrames(1);
  EXPECT_EQ(EntryRuns(), 1) << "the update ends at the queue runner's next frame step";
  EXPECT_FALSE(LoadingSliderShown());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 0);
  // The logged text says that no code update policy file was used and that the default update
  // applies.
  EXPECT_TRUE(log_.Contains("没有使用代码更新策略文件，采用默认更新"));
}

TEST_F(CodeUpdaterTest, OnlyTheFileWhoseMd5DiffersIsFetchedAndNotAgainNextStart) {
  const Publication& p = service_.Published();
  // The made-up MD5 for board is the single difference from the published manifest, so one file is
  // expected.
  WriteBuildManifest({{"game/main", p.md5.at("game/main")},
                      {"game/board", "0123456789abcdef0123456789abcdef"},
                      {"game/shop", p.md5.at("game/shop")}});
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 1);
  EXPECT_EQ(Count(CodeFileRequest("game/board")), 1);
  EXPECT_TRUE(LoadingSliderShown());
  EXPECT_EQ(Pref("game/board"), p.file_ids.at("game/board"));

  // The build manifest still disagrees about board, but the copy stored by the first start carries
  // the current catalogue id in its preference, and that is enough to skip it.
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 1) << "stored this start, current next start";
  EXPECT_FALSE(LoadingSliderShown());
}

// The decision for a stored file rests on two comparisons, the MD5 in the manifests and the id in
// the preference. This test brings the MD5s into agreement so that only the outdated id can cause
// the second download.
TEST_F(CodeUpdaterTest, StoredCopyIsFetchedAgainWhenItsCatalogueIdChanged) {
  const Publication& first = service_.Published();
  WriteBuildManifest({{"game/main", first.md5.at("game/main")},
                      {"game/board", first.md5.at("game/board")},
                      {"game/shop", "changed"}});
  ASSERT_TRUE(BootToEnd());
  ASSERT_EQ(Count(CodeFileRequest("game/shop")), 1);
  // Same sources, but the shop file is published under a new object; both
  // manifests agree on its MD5 now.
  WriteBuildManifest({{"game/main", first.md5.at("game/main")},
                      {"game/board", first.md5.at("game/board")},
                      {"game/shop", first.md5.at("game/shop")}});
  auto files = kFiles;
  // The added line break gives the shop file new content, and with it a new object id and a new
  // MD5.
  files[2].second += "\n";
  Republish(files, 1);
  WriteBuildManifest({{"game/main", first.md5.at("game/main")},
                      {"game/board", first.md5.at("game/board")},
                      {"game/shop", service_.Published().md5.at("game/shop")}});
  ASSERT_TRUE(BootToEnd());
  // The count covers the new id only; the total of 2 below is the old shop object plus the new
  // one.
  EXPECT_EQ(Count(CodeFileRequest("game/shop")), 1) << "the new object";
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 2);
}

// The record of a copy about to be replaced goes (saved) before any download:
// the replacement is renamed into place unflushed, and no record may name a
// file a power loss could leave short.
TEST_F(CodeUpdaterTest, RecordOfACopyBeingReplacedIsGoneBeforeTheDownloadsStart) {
  ASSERT_TRUE(BootToEnd());
  const std::string old_shop = Pref("game/shop");
  ASSERT_FALSE(old_shop.empty());
  Quit();
  auto files = kFiles;
  files[2].second = "return 'shop v2'";
  Republish(files, 1);
  service_.SetObjectFault(service_.Published().file_ids.at("game/shop"), Fault::Status500);
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_TRUE(fs::exists(CodeStoreFile("game/shop"))) << "the old copy stays";
  EXPECT_FALSE(HasPref("game/shop"));
  EXPECT_EQ(engine::Preferences(Data() / "preferences.json").GetString("game/shop"), "")
      << "and the saved preferences do not name it either";
  EXPECT_EQ(Pref("game/main"), service_.Published().file_ids.at("game/main")) << "not queued";

  service_.ClearFaults();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(Pref("game/shop"), service_.Published().file_ids.at("game/shop"));
}

TEST_F(CodeUpdaterTest, AfterAShellUpdateFilesMatchingTheBuildAreNotFetchedAgain) {
  ASSERT_TRUE(BootToEnd());
  ASSERT_EQ(service_.Requests(Kind::CodeFile), 3);
  // The new shell ships the current code itself.
  const Publication& p = service_.Published();
  // The version change empties the code store, so without this manifest all three files would be
  // fetched again. Since the build's MD5s match, the files shipped with the shell are used and the
  // total stays at 3.
  WriteBuildManifest({{"game/main", p.md5.at("game/main")},
                      {"game/board", p.md5.at("game/board")},
                      {"game/shop", p.md5.at("game/shop")}});
  Configure(With([](ShellConfig& c) { c.client_version = "0.15.0"; }), &service_);
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 3);
  EXPECT_FALSE(fs::exists(CodeStoreFile("game/main")));
}

TEST_F(CodeUpdaterTest, IgnoreCdnCodeFetchesNoManifestAndStoresNoCode) {
  Configure(With([](ShellConfig& c) { c.ignore_cdn_code = true; }), &service_);
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::Manifest), 0);
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 0);
  EXPECT_EQ(KeyPoints(), (std::vector<std::string>{"StartGame", "GetCatalogVersion",
                                                   "UpdateCatalog", "EnterPreload"}));
  // The folder holds the manifest and the code files; with neither fetched, it is not even
  // created.
  EXPECT_FALSE(fs::exists(Data() / "s"));
}

TEST_F(CodeUpdaterTest, PolicyModuleThatTakesTheDecisionAndQueuesNothingEndsTheUpdate) {
  // There is no build manifest here, so the default rule would fetch all three files. Zero
  // requests therefore prove that the flag switched the rule off.
  WriteResource("CodeUpdatePolicy.lua",
                host::Crypt::CryptBytes("CS.CodeUpdater.Instance.codeUpdatePolicyUsed = true"));
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 0);
  EXPECT_FALSE(log_.Contains("没有使用代码更新策略文件"));
  EXPECT_TRUE(boot::CodeUpdater::Instance()->codeUpdatePolicyUsed());
}

TEST_F(CodeUpdaterTest, FailingPolicyModuleFallsBackToTheDefaultRule) {
  // The script fails before it sets codeUpdatePolicyUsed, so the default rule still applies and,
  // without a build manifest, fetches all three files.
  WriteResource("CodeUpdatePolicy.lua", host::Crypt::CryptBytes("error('policy broke')"));
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 3);
  EXPECT_EQ(EntryRuns(), 1);
}

// ------------------------------------------------------------- queue

TEST_F(CodeUpdaterTest, ProgressAfterEachOfThreeFilesIsZeroThenAThirdThenTwoThirdsThenOne) {
  Boot();
  std::vector<float> after_each;
  int seen = 0;
  // The condition doubles as a probe: it runs once before each frame and notes the slider whenever
  // the finished count has risen.
  ASSERT_TRUE(StepUntil([&] {
    auto updater = boot::CodeUpdater::Instance();
    if (updater->finishedRequest() > seen) {
      seen = updater->finishedRequest();
      after_each.push_back(SliderValue());
    }
    return UpdateEnded();
  }));
  ASSERT_EQ(after_each.size(), 3u);
  // The bar trails the count by one file. When the first of three is finished it still shows 0/3,
  // then 1/3 and 2/3, and it reaches 1 only when the update ends.
  EXPECT_FLOAT_EQ(after_each[0], 0.0f);
  EXPECT_FLOAT_EQ(after_each[1], 1.0f / 3);
  EXPECT_FLOAT_EQ(after_each[2], 2.0f / 3);
  EXPECT_FLOAT_EQ(SliderValue(), 1.0f);
  EXPECT_EQ(ProgressText(), "100%");
}

TEST_F(CodeUpdaterTest, DownloadsRunOneAtATimeInQueueOrder) {
  ASSERT_TRUE(BootToEnd());
  const auto log = service_.Log();
  // On a first start the code files are requested last, so the final three log lines are exactly
  // the queue.
  std::vector<std::string> files(log.end() - 3, log.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{CodeFileRequest("game/main"), CodeFileRequest("game/board"),
                                      CodeFileRequest("game/shop")}));
  EXPECT_TRUE(log_.Contains("Download Start: game/board https://" + service_.CdnHost() +
                            "/objects/" + service_.Published().file_ids.at("game/board")));
  EXPECT_TRUE(log_.Contains("Download Success: game/board"));
  EXPECT_TRUE(log_.Contains("Download Code Finish"));
}

TEST_F(CodeUpdaterTest, FailedFileInMidQueueWaitsForTheTapAndRepeatsTheSameFile) {
  const std::string shop = service_.Published().file_ids.at("game/shop");
  // The fault is tied to one object, so main and board are downloaded normally and the queue stops
  // at its third entry. Two files are finished by then, and the trailing bar shows 1/3.
  service_.SetObjectFault(shop, Fault::Status500);
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_FLOAT_EQ(SliderValue(), 1.0f / 3) << "the bar keeps its value";
  StepFrames(60);
  EXPECT_EQ(Count(CodeFileRequest("game/shop")), 1) << "no retry without a tap";
  EXPECT_FALSE(fs::exists(CodeStoreFile("game/shop")));

  service_.ClearFaults();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  // One failed request and one repeat; the tap resumes at the file that failed.
  EXPECT_EQ(Count(CodeFileRequest("game/shop")), 2);
  EXPECT_EQ(EntryRuns(), 1);
  EXPECT_EQ(Pref("game/shop"), shop);
}

// ------------------------------------------------------------- decided choices

TEST_F(CodeUpdaterTest, ObjectsNamedOtherwiseAreAcceptedWhenIdsAreNotVerified) {
  // The service answers code file requests under a different object id, which would be refused if
  // the check were on.
  service_.SetFault(Kind::CodeFile, Fault::WrongObjectId);
  Configure(With([](ShellConfig& c) { c.verify_object_ids = false; }), &service_);
  ASSERT_TRUE(BootToEnd());
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 3);
}

TEST_F(CodeUpdaterTest, ManifestKeyMissingFromTheCatalogueRestartsFromTheCdnInformation) {
  PublicationOptions unlisted;
  // The manifest names board but the catalogue has no id for it, so the file could not be
  // requested. The updater notices this before it stores the manifest, and a later start cannot
  // pick up the unusable one from the cache.
  unlisted.unlisted_key = "game/board";
  service_.Publish(Publish(kFiles, unlisted));
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_TRUE(log_.Contains("Scripts/game/board"));
  EXPECT_FALSE(fs::exists(Data() / boot::CdnManifestRelativePath())) << "nothing stored";
  EXPECT_FALSE(HasPref("Scripts/CdnResourceMd5.lua"));

  Republish(kFiles, 1);  // corrected
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  // The second CDN-information request is what lets the boot learn the id of the corrected
  // catalogue; repeating only the manifest download would meet the same gap again.
  EXPECT_EQ(service_.Requests(Kind::CdnInfo), 2);
  EXPECT_EQ(service_.Requests(Kind::CodeFile), 3);
}

TEST_F(CodeUpdaterTest, FileThatCannotBeWrittenIsRequestedAgainAfterTheTap) {
  Boot();
  // A file where the code store's folder belongs.
  ASSERT_TRUE(StepUntil([&] { return fs::exists(Data() / boot::CdnManifestRelativePath()); }));
  const fs::path blocker = CodeStoreFile("game/main");
  fs::create_directories(blocker);  // a folder cannot be replaced by a file
  std::ofstream(blocker / "x") << "x";
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_TRUE(log_.Contains("the download of game/main failed"));
  // The preference is written only for a file that was stored, so a failed write cannot make the
  // next start treat the file as current.
  EXPECT_FALSE(HasPref("game/main"));

  fs::remove_all(blocker);
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(Count(CodeFileRequest("game/main")), 2);
  EXPECT_TRUE(fs::is_regular_file(CodeStoreFile("game/main")));
}

TEST_F(CodeUpdaterTest, EntryScriptErrorIsLoggedOnceAndEndsTheBoot) {
  // LuaUpdate is defined before the error is raised, so the script fails with a frame function
  // already in place.
  Boot("function LuaUpdate() end\nerror('entry broke')");
  ASSERT_TRUE(StepUntil([] { return boot::CodeUpdater::StartUpFailed(); }));
  StepFrames(60);
  // Counting over 60 further frames shows that the failed script is not run again; a repeated run
  // would log the error a second time.
  int errors = 0;
  for (const auto& e : log_.Errors()) errors += e.find("entry broke") != std::string::npos;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log_.Contains("stack traceback"));
  EXPECT_FALSE(boot::CodeUpdater::Instance()->codeDownloading());
  EXPECT_EQ(InfoText(), "Start-up failed.");
  EXPECT_FALSE(ConfirmButtonShown());
  EXPECT_GE(RetryWindowAlpha(), 1.0f);
}

}  // namespace
}  // namespace boot_test
