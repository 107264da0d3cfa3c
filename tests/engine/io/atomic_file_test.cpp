/*
 * Writes, creates, flushes and cleans up files in a temporary folder made for each test, then
 * checks the result by reading the target back and by listing its folder. The listing matters as
 * much as the contents, because a leftover temporary file shows up as an extra entry. Temporary
 * files are named after their target plus ".tmp." and a process id, and the cleanup tests plant
 * files of that form by hand. Targets are mostly put in a subfolder that does not exist yet, so
 * the write calls also have to make the parent folder.
 */
#include "engine/io/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/whole_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(AtomicFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  engine::WriteFileAtomically(dir / "sub" / "f.txt", "first");
  engine::WriteFileAtomically(dir / "sub" / "f.txt", "second");
  EXPECT_EQ(engine::ReadExistingFile(dir / "sub" / "f.txt"), "second");
  size_t files = 0;
  // The bool adds 0 or 1, so a temporary file left beside f.txt would make the count 2.
  for (auto& entry : fs::directory_iterator(dir / "sub")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(AtomicFileTest, TheUnflushedWriteReplacesAlikeAndOneFlushCoversTheFileSystem) {
  testsupport::TempDir dir;
  engine::WriteFileAtomicallyUnflushed(dir / "sub" / "f.txt", "first");
  engine::WriteFileAtomicallyUnflushed(dir / "sub" / "f.txt", "second");
  EXPECT_EQ(engine::ReadExistingFile(dir / "sub" / "f.txt"), "second");
  size_t files = 0;
  for (auto& entry : fs::directory_iterator(dir / "sub")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_NO_THROW(engine::FlushFileSystemOf(dir / "sub"));
  EXPECT_THROW(engine::FlushFileSystemOf(dir / "missing"), std::runtime_error);
  // A target in a folder that cannot be made fails and leaves nothing.
  std::ofstream(dir / "plain") << "x";
  // "plain" is a regular file, so it cannot become the parent folder of f.txt.
  EXPECT_ANY_THROW(engine::WriteFileAtomicallyUnflushed(dir / "plain" / "f.txt", "x"));
}

TEST(AtomicFileTest, FlushFilesFlushesEachFileAndNamesOneThatIsGone) {
  testsupport::TempDir dir;
  engine::WriteFileAtomicallyUnflushed(dir / "a" / "1", "one");
  engine::WriteFileAtomicallyUnflushed(dir / "b" / "2", "two");
  EXPECT_NO_THROW(engine::FlushFiles({}));
  EXPECT_NO_THROW(engine::FlushFiles({dir / "a" / "1", dir / "b" / "2"}));
  try {
    // The first path exists and the second does not, so the message has to single out the missing
    // one. ADD_FAILURE records a failure without throwing, so the catch below cannot swallow it.
    engine::FlushFiles({dir / "a" / "1", dir / "a" / "gone"});
    ADD_FAILURE() << "a missing file was flushed";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("gone"), std::string::npos) << e.what();
  }
}

// For folders whose files are only added: a new file appears whole, an
// existing one is never replaced, and of writers racing for one name
// exactly one puts it there.
TEST(AtomicFileTest, CreatingAFileTakesOnlyANameThatIsFree) {
  testsupport::TempDir dir;
  const fs::path target = dir / "sub" / "f.bin";
  // 1 << 20 is 1,048,576 bytes, enough for a partly written file to show in the comparison.
  const std::string large(1 << 20, 'x');
  EXPECT_TRUE(engine::CreateFileAtomicallyUnflushed(target, large));
  EXPECT_EQ(engine::ReadExistingFile(target), large);
  EXPECT_FALSE(engine::CreateFileAtomicallyUnflushed(target, "other"));
  EXPECT_EQ(engine::ReadExistingFile(target), large);
  EXPECT_TRUE(engine::CreateFileAtomicallyUnflushed(dir / "sub" / "empty", ""));
  EXPECT_EQ(engine::ReadExistingFile(dir / "sub" / "empty"), "");
  // Counts every kind of entry: f.bin and empty make 2, so the refused "other" left no temporary
  // file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 2);

  // Eight threads add to this at once, hence the atomic; each adds 1 for true and 0 for false.
  // They share one process id, so the id alone does not tell their temporary files apart.
  std::atomic<int> created{0};
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i)
    writers.emplace_back(
        [&] { created += engine::CreateFileAtomicallyUnflushed(dir / "race", "r"); });
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(engine::ReadExistingFile(dir / "race"), "r");

  std::ofstream(dir / "plain") << "x";
  EXPECT_ANY_THROW(engine::CreateFileAtomicallyUnflushed(dir / "plain" / "f.txt", "x"));
}

TEST(AtomicFileTest, StaleTemporaryFilesAreThoseOfTheTargetAndOfNoRunningProcess) {
  testsupport::TempDir dir;
  // INT_MAX is far above the highest process id Linux hands out, so it stands for a writer that is
  // gone. Process 1 is always running, so files with that id must stay.
  const std::string dead = std::to_string(INT_MAX);
  std::ofstream(dir / ("f.txt.tmp." + dead)) << "x";
  std::ofstream(dir / ("g.txt.tmp." + dead)) << "x";
  std::ofstream(dir / "f.txt.tmp.1") << "x";
  // One less than the id above, because f.txt.tmp.INT_MAX already exists as a file and a folder
  // could not take its name.
  const std::string folder = "f.txt.tmp." + std::to_string(INT_MAX - 1);
  fs::create_directories(dir / folder);  // a folder is never ours
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir / "f.txt"), 1u);
  EXPECT_FALSE(fs::exists(dir / ("f.txt.tmp." + dead)));
  EXPECT_TRUE(fs::exists(dir / ("g.txt.tmp." + dead)));
  EXPECT_TRUE(fs::exists(dir / "f.txt.tmp.1"));
  EXPECT_TRUE(fs::exists(dir / folder));
  // A target whose folder does not exist has nothing to clean.
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir / "none" / "f.txt"), 0u);
}

// The first write into a folder removes the temporary files that killed
// writers of any target left there; those of running processes, of this
// process (another thread may be writing) and whatever is not a regular file
// of that naming stay.
TEST(AtomicFileTest, TheFirstWriteIntoAFolderRemovesTemporaryFilesOfKilledWriters) {
  testsupport::TempDir dir;
  const std::string dead = std::to_string(INT_MAX);
  const std::vector<std::string> stale = {"f.txt.tmp." + dead, "g.bin.tmp." + dead};
  // Reasons to stay, in order: process 1 runs, the id is our own, no target name precedes ".tmp.",
  // the id has a trailing letter, and text follows the id.
  const std::vector<std::string> kept = {"g.bin.tmp.1", "g.bin.tmp." + std::to_string(::getpid()),
                                         ".tmp." + dead, "g.bin.tmp.12x", "g.tmp." + dead + ".bak"};
  for (auto& name : stale) std::ofstream(dir / name) << "x";
  for (auto& name : kept) std::ofstream(dir / name) << "x";
  fs::create_directories(dir / ("h.tmp." + dead));
  // None of the planted files belongs to new.txt, so their removal shows that the cleanup covers
  // the whole folder.
  engine::WriteFileAtomically(dir / "new.txt", "new");
  for (auto& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / ("h.tmp." + dead)));
  EXPECT_EQ(engine::RemoveStaleTemporaryFilesIn(dir / "none"), 0u);
}

TEST(AtomicFileTest, AWriterPutsItsPiecesInPlaceOnlyWhenCommitted) {
  testsupport::TempDir dir;
  {
    engine::AtomicFileWriter writer(dir / "f.txt");
    writer.Write("one ");
    writer.Write("two");
    EXPECT_FALSE(fs::exists(dir / "f.txt"));
    writer.Commit();
    EXPECT_THROW(writer.Write("more"), std::logic_error);
  }
  EXPECT_EQ(engine::ReadExistingFile(dir / "f.txt"), "one two");
  {
    // Goes out of scope without Commit, so its text is dropped, the committed "one two" survives
    // and the folder keeps a single entry.
    engine::AtomicFileWriter abandoned(dir / "f.txt");
    abandoned.Write("never seen");
  }
  EXPECT_EQ(engine::ReadExistingFile(dir / "f.txt"), "one two");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

}  // namespace
