#include "engine/io/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>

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
  EXPECT_ANY_THROW(engine::WriteFileAtomicallyUnflushed(dir / "plain" / "f.txt", "x"));
}

TEST(AtomicFileTest, StaleTemporaryFilesAreThoseOfTheTargetAndOfNoRunningProcess) {
  testsupport::TempDir dir;
  const std::string dead = std::to_string(INT_MAX);
  std::ofstream(dir / ("f.txt.tmp." + dead)) << "x";
  std::ofstream(dir / ("g.txt.tmp." + dead)) << "x";
  std::ofstream(dir / "f.txt.tmp.1") << "x";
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

}  // namespace
