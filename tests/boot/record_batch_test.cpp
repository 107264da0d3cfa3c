// The records of stored code files: held back until their files are
// flushed, kept when a flush fails, due after their longest wait.

#include "boot/record_batch.h"

#include <gtest/gtest.h>

#include "engine/io/atomic_file.h"
#include "engine/preferences.h"
#include "tests/support/temp_dir.h"

namespace boot_test {
namespace {

// One of two files is missing, so the first Commit throws and must leave both records out, even
// the one whose file exists. Once the file is written, the same batch commits without a new Add.
TEST(RecordBatchTest, RecordsAreSetOnlyByACommitThatFlushedTheirFiles) {
  testsupport::TempDir dir;
  engine::Preferences prefs(dir / "preferences.json");
  engine::WriteFileAtomicallyUnflushed(dir / "s" / "a", "a");
  boot::RecordBatch batch;
  batch.Add("game/a", "id-a", dir / "s" / "a");
  // Adding a record for an absent file is accepted; the failure shows only in Commit.
  batch.Add("game/gone", "id-gone", dir / "s" / "gone");  // never written
  EXPECT_FALSE(prefs.HasKey("game/a")) << "not before the commit";

  EXPECT_THROW(batch.Commit(prefs), std::runtime_error);
  EXPECT_FALSE(prefs.HasKey("game/a")) << "nothing of a batch whose flush failed";
  EXPECT_EQ(batch.Size(), 2u) << "kept for the next commit";

  engine::WriteFileAtomicallyUnflushed(dir / "s" / "gone", "g");
  batch.Commit(prefs);
  EXPECT_EQ(prefs.GetString("game/a"), "id-a");
  EXPECT_EQ(prefs.GetString("game/gone"), "id-gone");
  EXPECT_TRUE(batch.Empty());
  EXPECT_NO_THROW(batch.Commit(prefs)) << "an empty batch flushes nothing";
}

// Times are passed in, so nothing sleeps.
TEST(RecordBatchTest, DueOnceTheOldestRecordWaitedItsLongest) {
  using Clock = boot::RecordBatch::Clock;
  const Clock::time_point start{};
  boot::RecordBatch batch;
  EXPECT_FALSE(batch.Due(start + std::chrono::hours(1))) << "nothing waits";
  batch.Add("k1", "v", "f1", start);
  // Counted from this younger record, the batch would fall due only at one and a half times
  // kMaxWait, so the last check would fail if the newest record set the time.
  batch.Add("k2", "v", "f2", start + boot::RecordBatch::kMaxWait / 2);
  EXPECT_FALSE(batch.Due(start + boot::RecordBatch::kMaxWait - std::chrono::milliseconds(1)));
  EXPECT_TRUE(batch.Due(start + boot::RecordBatch::kMaxWait)) << "counted from the oldest";
}

}  // namespace
}  // namespace boot_test
