// Extraction holds a piece of an entry at a time, not the entry: the heap
// stays small while a large entry is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/zip_archive.h"
#include "tests/library/zip_test_archives.h"
#include "tests/support/allocation_count.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ZipMemoryTest, ALargeEntryIsStreamedToDisk) {
  testsupport::TempDir sandbox;
  constexpr size_t kEntry = size_t{32} << 20;
  librarytest::WriteArchive(sandbox / "zeros.zip", {{"zeros", std::string(kEntry, '\0')}});

  testsupport::ResetHeapPeak();
  const int64_t before = testsupport::HeapInUse();
  library::ZipArchive::ExtractToDirectory(sandbox / "zeros.zip", sandbox / "out", false);
  EXPECT_LT(testsupport::HeapPeak() - before, int64_t{4} << 20);
  EXPECT_EQ(std::filesystem::file_size(sandbox / "out" / "zeros"), kEntry);
}

}  // namespace
