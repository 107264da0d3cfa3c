// Code files downloaded eight at a time (maxConcurrentDownloads 8): a fault
// on one file among several in flight stops new starts, lets the others end
// and be stored, then brings the retry window once; the tap repeats the
// failed file and goes on. Callbacks run once each, in the order the files
// finish.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "boot/code_updater.h"
#include "boot/download_queue.h"
#include "host/crypt.h"
#include "tests/boot/boot_fixture.h"
#include "tests/boot/publication.h"

namespace boot_test {
namespace {

namespace fs = std::filesystem;

constexpr int kInFlight = 8;

std::vector<std::pair<std::string, std::string>> Files(int count) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    const std::string key = "game/m" + std::to_string(10 + i);
    files.emplace_back(key, "return '" + key + " " + std::string(100 + 30 * i, '.') + "'");
  }
  return files;
}

class ConcurrentDownloadTest : public BootTest {
 protected:
  ConcurrentDownloadTest() : files_(Files(12)) { service_.Publish(Publish(files_)); }
  ~ConcurrentDownloadTest() override { Quit(); }

  void Configure(int timeout_ms = 60000) {
    ShellConfig config;
    config.max_concurrent_downloads = kInFlight;
    config.timeout_ms = timeout_ms;
    BootTest::Configure(config, &service_);
  }
  const std::string& Key(int i) const { return files_[i].first; }
  std::string Id(int i) const { return service_.Published().file_ids.at(Key(i)); }
  int Count(int i) const {
    int n = 0;
    for (const auto& line : service_.Log()) n += line == "GET /objects/" + Id(i);
    return n;
  }
  // The stored copy of file i is the published one, whole.
  bool StoredWhole(int i) const {
    std::ifstream in(CodeStoreFile(Key(i)), std::ios::binary);
    if (!in) return false;
    return host::Crypt::CryptBytes(std::string((std::istreambuf_iterator<char>(in)), {})) ==
           files_[i].second;
  }
  // Every file in the data folder is whole: no temporary file is left, and
  // each stored code file is its published object.
  void ExpectNothingTorn() const {
    for (const auto& file : StoredFiles()) EXPECT_EQ(file.find(".tmp."), std::string::npos) << file;
    for (int i = 0; i < static_cast<int>(files_.size()); ++i) {
      EXPECT_TRUE(!fs::exists(CodeStoreFile(Key(i))) || StoredWhole(i)) << Key(i);
    }
  }

  std::string ErrorLines() const {
    std::string lines;
    for (const auto& line : log_.Errors()) lines += line + "\n";
    return lines;
  }

  std::vector<std::pair<std::string, std::string>> files_;
  UpdateService service_;
};

// The fault of each row on the third file. Every other file is held at the
// service until the fault has been seen, so the fault arrives while seven
// others are in flight.
class ConcurrentFaultTest : public ConcurrentDownloadTest,
                            public ::testing::WithParamInterface<Fault> {};

TEST_P(ConcurrentFaultTest, RetryWindowOnceAfterTheOthersInFlightEndedThenTheTapGoesOn) {
  constexpr int kFaulty = 2;
  const Fault fault = GetParam();
  service_.Start();
  if (fault == Fault::ResetMidBody) service_.StartCdn(/*reset_on_close=*/true);
  service_.SetFault(Kind::CodeFile, Fault::Held);
  service_.SetObjectFault(Id(kFaulty), fault);
  Configure();

  Boot();
  const std::string failed = "the download of " + Key(kFaulty) + " failed";
  ASSERT_TRUE(StepUntil([&] { return log_.Contains(failed); }));
  // Those started before it may still be on their way to the service.
  ASSERT_TRUE(StepUntil([&] { return service_.Requests(Kind::CodeFile) >= kInFlight; }));
  StepFrames(30);
  EXPECT_EQ(service_.Requests(Kind::CodeFile), kInFlight) << "no start after the fault";
  EXPECT_FALSE(RetryWindowUp()) << "not while others are in flight";

  service_.HoldGate().Open();
  ASSERT_TRUE(StepUntilRetryWindow());
  StepFrames(30);
  EXPECT_TRUE(RetryWindowUp()) << "shown once, with one listener";
  EXPECT_EQ(service_.Requests(Kind::CodeFile), kInFlight) << "no retry without a tap";
  EXPECT_EQ(boot::CodeUpdater::Instance()->finishedRequest(), kInFlight - 1);
  for (int i = 0; i < kInFlight; ++i) {
    SCOPED_TRACE(Key(i));
    EXPECT_EQ(StoredWhole(i), i != kFaulty) << "those in flight are stored";
    EXPECT_EQ(Pref(Key(i)), i != kFaulty ? Id(i) : "");
  }
  for (int i = kInFlight; i < 12; ++i) EXPECT_FALSE(fs::exists(CodeStoreFile(Key(i))));
  ExpectNothingTorn();

  // The CDN stays as it is (in reset mode for ResetMidBody: only its
  // closes are resets), so the kept-alive connections stay usable.
  service_.ClearFaults();
  log_.Clear();
  Tap();
  ASSERT_TRUE(StepUntilEnded()) << ErrorLines();
  EXPECT_EQ(EntryRuns(), 1);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(Key(i));
    EXPECT_EQ(Count(i), i == kFaulty ? 2 : 1);
    EXPECT_TRUE(StoredWhole(i));
    EXPECT_EQ(Pref(Key(i)), Id(i));
  }
  ExpectNothingTorn();
}

INSTANTIATE_TEST_SUITE_P(EveryAnswerFault, ConcurrentFaultTest,
                         ::testing::Values(Fault::ResetMidBody, Fault::Status404, Fault::Status500,
                                           Fault::Truncated, Fault::WrongObjectId),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           return std::string(FaultName(info.param));
                         });

// A time-out ends last: the others run to their end meanwhile, and the
// queue goes on past them until the window comes up.
TEST_F(ConcurrentDownloadTest, ATimedOutFileAmongOthersIsRepeatedAfterTheTap) {
  constexpr int kFaulty = 2;
  service_.Start();
  service_.SetObjectFault(Id(kFaulty), Fault::Timeout);
  Configure(/*timeout_ms=*/2000);
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  StepFrames(30);
  EXPECT_TRUE(RetryWindowUp());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(StoredWhole(i), i != kFaulty) << Key(i);
  EXPECT_FALSE(HasPref(Key(kFaulty)));

  service_.ClearFaults();
  service_.TimeoutGate().Open();
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(Count(kFaulty), 2);
  EXPECT_TRUE(StoredWhole(kFaulty));
  EXPECT_EQ(Pref(Key(kFaulty)), Id(kFaulty));
  ExpectNothingTorn();
}

// The first file is held until the others are stored: its callback comes
// last, every callback once, in the order of the "Download Success" lines.
TEST_F(ConcurrentDownloadTest, CallbacksRunOnceEachInTheOrderTheFilesFinish) {
  service_.Start();
  service_.SetObjectFault(Id(0), Fault::Held);
  std::string policy =
      "local u = CS.CodeUpdater.Instance\n"
      "u.codeUpdatePolicyUsed = true\n";
  for (int i = 0; i < 6; ++i)
    policy += "u:AddRequest('https://" + service_.CdnHost() + "/objects/" + Id(i) + "', '" +
              Key(i) + "', function() CS.HostTest.Journal.Add('" + Key(i) + "') end)\n";
  WriteResource("CodeUpdatePolicy.lua", host::Crypt::CryptBytes(policy));
  Configure();
  Boot();
  ASSERT_TRUE(StepUntil([&] { return Journal().size() == 5; }));
  StepFrames(10);
  EXPECT_EQ(Journal().size(), 5u) << "the held file has not finished";
  service_.HoldGate().Open();
  ASSERT_TRUE(StepUntilEnded());

  std::vector<std::string> finished;
  for (const auto& line : log_.Lines())
    if (line.starts_with("Download Success: game/")) finished.push_back(line.substr(18));
  std::vector<std::string> journal = Journal();
  ASSERT_EQ(journal.back(), "entry ran");
  journal.pop_back();
  EXPECT_EQ(journal, finished);
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(journal.back(), Key(0));
  EXPECT_EQ(std::set<std::string>(journal.begin(), journal.end()).size(), 6u);
}

// The queue's own rule, step by step.
TEST(DownloadQueueTest, LimitHaltAndResume) {
  boot::DownloadQueue queue(3);
  std::vector<size_t> started;
  while (auto index = queue.Start(5)) started.push_back(*index);
  EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2})) << "up to the limit";
  EXPECT_FALSE(queue.Failed(1)) << "two still in flight";
  EXPECT_FALSE(queue.Start(5)) << "nothing new after a failure";
  EXPECT_FALSE(queue.Succeeded());
  EXPECT_TRUE(queue.Failed(2)) << "the last in flight ended: the window is due";
  EXPECT_FALSE(queue.Done(5));
  queue.Resume();
  started.clear();
  while (auto index = queue.Start(5)) started.push_back(*index);
  EXPECT_EQ(started, (std::vector<size_t>{1, 2, 3})) << "the failed first, in list order";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(queue.Succeeded());
  EXPECT_EQ(queue.Start(5), 4u);
  EXPECT_FALSE(queue.Succeeded());
  EXPECT_TRUE(queue.Done(5));
  EXPECT_FALSE(queue.Done(6)) << "a file queued later";
}

}  // namespace
}  // namespace boot_test
