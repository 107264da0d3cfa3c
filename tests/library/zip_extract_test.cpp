// Extraction keeps to its target folder: archives that try to leave it are
// refused whole, naming the entry, and nothing is written anywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/whole_file.h"
#include "library/zip_archive.h"
#include "tests/library/zip_test_archives.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using library::ZipArchive;
using librarytest::CraftedEntry;
using librarytest::WriteArchive;

// Everything below `folder`, relative, sorted.
std::vector<std::string> TreeOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ErrorOfExtract(const fs::path& archive, const fs::path& target, bool overwrite) {
  try {
    ZipArchive::ExtractToDirectory(archive, target, overwrite);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

struct HostileCase {
  const char* what;
  std::vector<CraftedEntry> entries;
  const char* refused_entry;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.what;
}

class ZipTraversalTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ZipTraversalTest, IsRefusedWholeAndWritesNothing) {
  testsupport::TempDir sandbox;  // holds the archive and, inside "target", the extraction
  const fs::path archive = sandbox / "hostile.zip";
  // "$SANDBOX" in a name stands for the sandbox, so that absolute names land
  // where the check below sees them.
  const auto place = [&](std::string text) {
    if (const size_t at = text.find("$SANDBOX"); at != std::string::npos)
      text.replace(at, 8, sandbox.Path().string());
    return text;
  };
  std::vector<CraftedEntry> entries{{"fine.txt", "an honest entry first"}};
  for (CraftedEntry entry : GetParam().entries) {
    entry.name = place(entry.name);
    entries.push_back(entry);
  }
  WriteArchive(archive, entries);

  for (const bool overwrite : {false, true}) {
    const std::string error = ErrorOfExtract(archive, sandbox / "target", overwrite);
    EXPECT_NE(error.find("\"" + place(GetParam().refused_entry) + "\""), std::string::npos)
        << GetParam().what << ": " << error;
    EXPECT_EQ(TreeOf(sandbox.Path()), std::vector<std::string>{"hostile.zip"}) << GetParam().what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipTraversalTest,
    ::testing::Values(
        HostileCase{"parent folder", {{"../x", "out"}}, "../x"},
        HostileCase{"absolute name", {{"$SANDBOX/abs", "out"}}, "$SANDBOX/abs"},
        HostileCase{"climb after descending", {{"a/../../x", "out"}}, "a/../../x"},
        HostileCase{"backslash climb", {{"a\\..\\..\\x", "out"}}, "a\\..\\..\\x"},
        HostileCase{"harmless-looking climb", {{"a/../b", "in, but spelt with .."}}, "a/../b"},
        HostileCase{"link to an absolute path", {{"l", "/etc", true}}, "l"},
        HostileCase{"link that climbs out", {{"a/l", "../../x", true}}, "a/l"},
        HostileCase{"link that climbs after descending", {{"l", "a/../..", true}}, "l"},
        HostileCase{"file through a link of the archive",
                    {{"d/x", "through the link"}, {"d", "sub", true}},
                    "d/x"}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST(ZipExtractTest, LinksThatStayInsideAreMadeAndWorkAsLinks) {
  testsupport::TempDir sandbox;
  WriteArchive(sandbox / "links.zip",
               {{"b.txt", "target text"}, {"a/up", "../b.txt", true}, {"here", "a", true}});
  ZipArchive::ExtractToDirectory(sandbox / "links.zip", sandbox / "out", false);
  EXPECT_EQ(fs::read_symlink(sandbox / "out" / "a" / "up"), "../b.txt");
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "out" / "a" / "up"), "target text");
  EXPECT_TRUE(fs::is_symlink(sandbox / "out" / "here"));
}

TEST(ZipExtractTest, NeverWritesThroughALinkAlreadyInTheTarget) {
  testsupport::TempDir sandbox;
  fs::create_directories(sandbox / "elsewhere");
  fs::create_directories(sandbox / "target");
  fs::create_directory_symlink(sandbox / "elsewhere", sandbox / "target" / "sub");
  WriteArchive(sandbox / "a.zip", {{"sub/x", "would land elsewhere"}});

  for (const bool overwrite : {false, true}) {
    const std::string error = ErrorOfExtract(sandbox / "a.zip", sandbox / "target", overwrite);
    EXPECT_NE(error.find("\"sub/x\""), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(sandbox / "elsewhere"));
  }
}

TEST(ZipExtractTest, ExistingFilesStayUnlessOverwriteIsGiven) {
  testsupport::TempDir sandbox;
  WriteArchive(sandbox / "a.zip", {{"new.txt", "new"}, {"old.txt", "from the archive"}});
  fs::create_directories(sandbox / "target");
  std::ofstream(sandbox / "target" / "old.txt") << "kept";
  const std::string error = ErrorOfExtract(sandbox / "a.zip", sandbox / "target", false);
  EXPECT_NE(error.find("\"old.txt\""), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(sandbox / "target" / "new.txt")) << "refused before writing anything";
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "target" / "old.txt"), "kept");

  ZipArchive::ExtractToDirectory(sandbox / "a.zip", sandbox / "target", true);
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "target" / "old.txt"), "from the archive");
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "target" / "new.txt"), "new");
}

}  // namespace
