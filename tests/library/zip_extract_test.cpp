// Extraction keeps to its target folder: archives that try to leave it are
// refused whole, naming the entry, and nothing is written anywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/whole_file.h"
#include "library/zip_archive.h"
#include "library/zip_entry_path.h"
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
  // The iterator does not descend into folder links by default, so a link shows up as one name and
  // nothing behind it is listed.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).generic_string());
  // Directory iteration has no fixed order, and the tests compare whole vectors.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives the message of a refused extraction, or "" when it went through. Only runtime_error is
// caught; an exception of another kind escapes and fails the test, so refusals have to be runtime
// errors.
std::string ErrorOfExtract(const fs::path& archive, const fs::path& target, bool overwrite,
                           const library::ZipLimits& limits = {}) {
  try {
    ZipArchive::ExtractToDirectory(archive, target, overwrite, limits);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The entries are added after an honest one. refused_entry is the stored name the error has to
// quote, and like the entry names it may contain "$SANDBOX".
struct HostileCase {
  const char* what;
  std::vector<CraftedEntry> entries;
  const char* refused_entry;
};

// GoogleTest finds this overload by argument lookup and prints the short text for a parameter
// instead of its raw bytes.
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
    // The 8 is the length of "$SANDBOX". Only the first occurrence is replaced, and text without
    // it comes back unchanged.
    if (const size_t at = text.find("$SANDBOX"); at != std::string::npos)
      text.replace(at, 8, sandbox.Path().string());
    return text;
  };
  // The honest entry comes first so that an extractor checking each entry just before writing it
  // would leave "fine.txt" behind and be caught by the tree check.
  std::vector<CraftedEntry> entries{{"fine.txt", "an honest entry first"}};
  // Each entry is taken by value because the parameter is const and its name has to be changed.
  for (CraftedEntry entry : GetParam().entries) {
    entry.name = place(entry.name);
    entries.push_back(entry);
  }
  WriteArchive(archive, entries);

  // Both rounds use the same target. The first must leave nothing, so the second starts from the
  // same state and shows that overwriting does not loosen the path rules.
  for (const bool overwrite : {false, true}) {
    const std::string error = ErrorOfExtract(archive, sandbox / "target", overwrite);
    EXPECT_NE(error.find("\"" + place(GetParam().refused_entry) + "\""), std::string::npos)
        << GetParam().what << ": " << error;
    // The archive is the only thing left in the sandbox: not even the target folder may have been
    // created.
    EXPECT_EQ(TreeOf(sandbox.Path()), std::vector<std::string>{"hostile.zip"}) << GetParam().what;
  }
}

// Link targets count from the link's own folder: for "a/l" the target "../../x" goes from a to the
// extraction folder and then above it. "a/../b" would end up inside and is refused all the same.
// In the last case the file comes before the link it would pass through, so the check cannot
// depend on entry order. The strings with a NUL give their length, since a plain literal would end
// at the NUL.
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
        // The file system would be given ".." (the bytes up to the NUL).
        HostileCase{"link whose target holds a NUL", {{"l", std::string("..\0x", 4), true}}, "l"},
        HostileCase{"link whose target ends in a NUL", {{"l", std::string("..\0", 3), true}}, "l"},
        HostileCase{"file through a link of the archive",
                    {{"d/x", "through the link"}, {"d", "sub", true}},
                    "d/x"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "parent folder"
      // becomes "parent_folder". Two descriptions must not turn into the same name.
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// libzip reads a NUL in a stored name as a space, so the rule is checked here
// on the names it is given.
TEST(ZipExtractTest, ANulInANameOrLinkTargetIsRefused) {
  // The explicit length 3 keeps the NUL and the 'b' in the view; without it the view would be just
  // "a".
  const std::string_view with_nul("a\0b", 3);
  EXPECT_THROW(library::ZipEntryDestination(with_nul), std::runtime_error);
  EXPECT_THROW(library::CheckZipLinkTarget("d/l", "d/l", with_nul), std::runtime_error);
  EXPECT_EQ(library::ZipEntryDestination("a b"), fs::path("a b"));
  EXPECT_NO_THROW(library::CheckZipLinkTarget("d/l", "d/l", "a b"));
}

TEST(ZipExtractTest, LinksThatStayInsideAreMadeAndWorkAsLinks) {
  testsupport::TempDir sandbox;
  // "a/up" climbs one level from a, which is still the extraction folder, so "../b.txt" is allowed
  // there. "here" links to a folder the archive fills itself.
  WriteArchive(sandbox / "links.zip",
               {{"b.txt", "target text"}, {"a/up", "../b.txt", true}, {"here", "a", true}});
  ZipArchive::ExtractToDirectory(sandbox / "links.zip", sandbox / "out", false);
  // This compares the link's stored text, which must stay relative; the next check follows the
  // link and reads the file behind it.
  EXPECT_EQ(fs::read_symlink(sandbox / "out" / "a" / "up"), "../b.txt");
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "out" / "a" / "up"), "target text");
  EXPECT_TRUE(fs::is_symlink(sandbox / "out" / "here"));
}

TEST(ZipExtractTest, NeverWritesThroughALinkAlreadyInTheTarget) {
  testsupport::TempDir sandbox;
  fs::create_directories(sandbox / "elsewhere");
  fs::create_directories(sandbox / "target");
  // This link is in the target before extraction starts, so checking the archive's own entries
  // cannot reveal it. Following it would put x into "elsewhere".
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
  // "new.txt" stands before the clashing entry, so it would already be on disk if clashes were
  // noticed only on reaching "old.txt".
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

// One archive that breaks a size limit. An empty written list means that not even the target
// folder appears; otherwise it names the entries finished before the refused one.
struct OversizeCase {
  const char* what;
  std::vector<CraftedEntry> entries;
  const char* refused_entry;
  std::vector<std::string> written;  // below the target folder, when refused while writing
};

void PrintTo(const OversizeCase& c, std::ostream* out) {
  *out << c.what;
}

class ZipLimitsTest : public ::testing::TestWithParam<OversizeCase> {};

// Limits of 1000 bytes an entry and 1500 in all. Recorded sizes refuse the
// archive before anything is written; bytes beyond what was recorded refuse
// the entry when they arrive, and its temporary file goes with it.
TEST_P(ZipLimitsTest, AreRefusedNamingTheEntry) {
  testsupport::TempDir sandbox;
  WriteArchive(sandbox / "big.zip", GetParam().entries);
  const std::string error = ErrorOfExtract(sandbox / "big.zip", sandbox / "target", false,
                                           library::ZipLimits{1000, 1500});
  EXPECT_NE(error.find("\"" + std::string(GetParam().refused_entry) + "\""), std::string::npos)
      << error;
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
  std::vector<std::string> expected{"big.zip"};
  if (!GetParam().written.empty()) expected.push_back("target");
  for (const std::string& name : GetParam().written) expected.push_back("target/" + name);
  // TreeOf returns sorted names, so the expected list is sorted the same way.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TreeOf(sandbox.Path()), expected);
}

// With limits 1000 and 1500, 1001 bytes break the entry limit, while 1000 + 501 = 1501 break only
// the total. The entries recorded as 10 bytes pass the check of recorded sizes and are caught by
// the bytes that really arrive; by then "a" is complete and stays.
INSTANTIATE_TEST_SUITE_P(
    Archives, ZipLimitsTest,
    ::testing::Values(
        OversizeCase{"entry over its limit", {{"a", "x"}, {"b", std::string(1001, 'b')}}, "b", {}},
        OversizeCase{"entries over the total",
                     {{"a", std::string(1000, 'a')}, {"b", std::string(501, 'b')}},
                     "b",
                     {}},
        OversizeCase{"entry bigger than recorded",
                     {{"a", "x"}, {"b", std::string(1001, 'b'), false, 10}},
                     "b",
                     {"a"}},
        OversizeCase{
            "entries bigger than recorded, over the total",
            {{"a", std::string(1000, 'a'), false, 10}, {"b", std::string(501, 'b'), false, 10}},
            "b",
            {"a"}}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST(ZipExtractTest, TheDefaultLimitsLetOrdinaryArchivesThrough) {
  testsupport::TempDir sandbox;
  WriteArchive(sandbox / "a.zip", {{"a", std::string(1 << 20, 'a')}, {"d/b", "b"}});
  ZipArchive::ExtractToDirectory(sandbox / "a.zip", sandbox / "out", false);
  EXPECT_EQ(engine::ReadExistingFile(sandbox / "out" / "a").size(), size_t{1} << 20);
  // A total below the entry limit would make the entry limit impossible to reach.
  EXPECT_GE(library::ZipLimits{}.total_bytes, library::ZipLimits{}.entry_bytes);
}

// A killed extraction leaves the temporary file of the entry it was writing;
// the next write into that folder removes it (its process is gone).
TEST(ZipExtractTest, TemporaryFilesOfKilledWritersGoWhenTheirFolderIsWrittenAgain) {
  testsupport::TempDir sandbox;
  const std::string dead = std::to_string(INT_MAX);  // above any pid the system gives out
  fs::create_directories(sandbox / "target" / "d");
  // One leftover belongs to a name in the archive, the other to no entry at all. Both must go, so
  // the cleanup works by folder and not by entry name.
  std::ofstream(sandbox / "target" / ("a.tmp." + dead)) << "half an entry";
  std::ofstream(sandbox / "target" / "d" / ("other.tmp." + dead)) << "half an entry";
  // "d/b" makes the extraction write into d as well; the leftover there is removed only because of
  // that.
  WriteArchive(sandbox / "a.zip", {{"a", "a"}, {"d/b", "b"}});
  ZipArchive::ExtractToDirectory(sandbox / "a.zip", sandbox / "target", false);
  EXPECT_EQ(TreeOf(sandbox / "target"), (std::vector<std::string>{"a", "d", "d/b"}));
}

}  // namespace
