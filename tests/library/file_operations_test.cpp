// Whole-file writes replace the file; reads and listings fail clearly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/whole_file.h"
#include "library/directory_operations.h"
#include "library/file_operations.h"
#include "library/path_operations.h"
#include "library/wildcard.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using library::DirectoryOperations;
using library::FileOperations;

// Returns the message of what the call throws, or "" when it throws nothing. Searching "" for a
// path or a reason gives npos, so a call that wrongly succeeds fails the checks below too.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(FileOperationsTest, WholeFileWritesReplaceTheFileRatherThanChangeIt) {
  testsupport::TempDir dir;
  const std::string file = (dir / "save.txt").string();
  FileOperations::WriteAllBytes(file, "first");
  // A second name for the old file: an in-place write would change it too.
  fs::create_hard_link(file, dir / "old name");
  // Opening the stream now ties it to the old file's content. After a replacing write it still
  // yields "first", while a write in place could show it the new bytes.
  std::ifstream reader(file);  // open before the write, reads the old content after it

  FileOperations::WriteAllBytes(file, "second, longer");
  EXPECT_EQ(engine::ReadExistingFile(file), "second, longer");
  EXPECT_EQ(engine::ReadExistingFile(dir / "old name"), "first");
  std::string seen;
  std::getline(reader, seen);
  EXPECT_EQ(seen, "first");
  // The pattern "*" would list a leftover temporary file as well. The vectors are compared in
  // order, so "old name" has to come before "save.txt".
  EXPECT_EQ(DirectoryOperations::GetFiles(dir.Path(), "*", false),
            (std::vector<std::string>{(dir / "old name").string(), file}))
      << "no temporary file is left";

  // The same call runs twice: the first finds no copy.txt and makes it, the second finds it there
  // and, with false as its last argument, has to throw an error naming it.
  FileOperations::Copy(file, (dir / "copy.txt").string(), false);
  EXPECT_NE(ErrorOf([&] {
              FileOperations::Copy(file, (dir / "copy.txt").string(), false);
            }).find("copy.txt"),
            std::string::npos);
  // The copy ends without a line break, so the appended "\r\n" closes its first line. The expected
  // result shows that "\r\n" and "\n" both end a line, that neither stays in the text, and that
  // the final "\n" adds no empty third line.
  FileOperations::AppendAllText((dir / "copy.txt").string(), "\r\nthird\n");
  EXPECT_EQ(FileOperations::ReadAllLines((dir / "copy.txt").string()),
            (std::vector<std::string>{"second, longer", "third"}));
}

TEST(FileOperationsTest, FailuresNameThePathAndTheReason) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "folder");
  // The link points at itself, so resolving it fails for any user, where a file with its read
  // permission removed would still open for root.
  fs::create_symlink(dir / "loop", dir / "loop");  // unreadable even for root
  struct Case {
    const char* what;
    std::function<void()> call;
    fs::path path;
    const char* reason;
  };
  // The cases share one folder and run in this order. "folder" stays empty until the last case
  // puts a file in it, so a new case that needs it empty belongs before that one.
  const std::vector<Case> cases{
      {"missing file", [&] { FileOperations::ReadAllBytes((dir / "none").string()); }, dir / "none",
       "no such file"},
      {"a folder", [&] { FileOperations::ReadAllLines((dir / "folder").string()); }, dir / "folder",
       "folder"},
      {"unreadable", [&] { FileOperations::ReadAllBytes((dir / "loop").string()); }, dir / "loop",
       "symbolic links"},
      {"write over a folder",
       [&] { FileOperations::WriteAllBytes((dir / "folder").string(), "x"); }, dir / "folder",
       "directory"},
      {"delete a folder", [&] { FileOperations::Delete((dir / "folder").string()); },
       dir / "folder", "folder"},
      {"move a missing file",
       [&] { FileOperations::Move((dir / "none").string(), (dir / "b").string()); }, dir / "none",
       "no such file"},
      {"time of a missing file", [&] { FileOperations::GetLastWriteTime((dir / "none").string()); },
       dir / "none", "No such file"},
      {"list a missing folder",
       [&] { DirectoryOperations::GetFiles((dir / "none").string(), "*", true); }, dir / "none",
       "no such folder"},
      {"delete a full folder",
       [&] {
         // The unnamed stream is closed at the end of this statement, so the file is on disk
         // before Delete looks at the folder.
         std::ofstream(dir / "folder" / "f") << "f";
         DirectoryOperations::Delete((dir / "folder").string(), false);
       },
       dir / "folder", "not empty"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.call);
    // Path and reason are looked for separately, which leaves the wording around them free to
    // change.
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  FileOperations::Delete((dir / "none").string());  // nothing there: no error
}

TEST(FileOperationsTest, ListingsMatchPatternsAndRecurse) {
  testsupport::TempDir dir;
  // "sub" comes up more than once; create_directories accepts a folder that already exists, so the
  // names can stand in any order.
  for (const char* name : {"a.txt", "b.lua", "sub/c.txt", "sub/deeper/d.txt", "sub/e.txt.bak"}) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << name;
  }
  const std::string root = dir.Path().string();
  EXPECT_EQ(DirectoryOperations::GetFiles(root, "*.txt", false),
            std::vector<std::string>{root + "/a.txt"});
  // The pattern is held against the file name alone: "sub/c.txt" is found because "c.txt" fits
  // "?.txt". "e.txt.bak" is left out because the pattern has to cover the whole name.
  EXPECT_EQ(
      DirectoryOperations::GetFiles(root, "?.txt", true),
      (std::vector<std::string>{root + "/a.txt", root + "/sub/c.txt", root + "/sub/deeper/d.txt"}));
  EXPECT_EQ(DirectoryOperations::GetDirectories(root, "*", true),
            (std::vector<std::string>{root + "/sub", root + "/sub/deeper"}));
}

TEST(WildcardTest, StarsAndQuestionMarks) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // In "abcabd" against "*abd" the star first tries to stop before the leading "ab", fails at 'c',
  // and has to take "abc" instead. The last row has no 'c' to find, so a matcher that tries every
  // split among its many stars would run for a very long time before saying no.
  for (const Case& c :
       std::vector<Case>{{"a.txt", "*", true},
                         {"", "*", true},
                         {"", "?", false},
                         {"a.txt", "*.txt", true},
                         {"a.txt.bak", "*.txt", false},
                         {"a.txt", "?.txt", true},
                         {"ab.txt", "?.txt", false},
                         {"abcabd", "*abd", true},
                         {"aXbXc", "a*b*c", true},
                         {"aXbX", "a*b*c", false},
                         {"A.TXT", "*.txt", false},
                         {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*a*c", false}}) {
    EXPECT_EQ(library::MatchesWildcard(c.name, c.pattern), c.matches)
        << c.name << " / " << c.pattern;
  }
}

TEST(PathOperationsTest, PartsOfPaths) {
  using P = library::PathOperations;
  EXPECT_EQ(P::Combine("a", "b"), "a/b");
  EXPECT_EQ(P::Combine("a/", "b"), "a/b");
  // An absolute second part replaces the first instead of being joined to it.
  EXPECT_EQ(P::Combine("a", "/b"), "/b");
  EXPECT_EQ(P::Combine("", "b"), "b");
  EXPECT_EQ(P::GetFileName("a/b.tar.gz"), "b.tar.gz");
  EXPECT_EQ(P::GetFileName("a/"), "");
  // Only a dot in the last component counts, so the one in "a.d" gives no extension. With several
  // dots the last one decides: "b.tar.gz" splits into "b.tar" and ".gz".
  EXPECT_EQ(P::GetExtension("a.d/b"), "");
  EXPECT_EQ(P::GetExtension("a/b.tar.gz"), ".gz");
  EXPECT_EQ(P::GetFileNameWithoutExtension("a.d/b.tar.gz"), "b.tar");
  // The whole run of slashes before the file name goes, but a slash that is the root itself stays,
  // as the "/c" case shows.
  EXPECT_EQ(P::GetDirectoryName("a/b//c.txt"), "a/b");
  EXPECT_EQ(P::GetDirectoryName("c.txt"), "");
  EXPECT_EQ(P::GetDirectoryName("/c"), "/");
}

}  // namespace
