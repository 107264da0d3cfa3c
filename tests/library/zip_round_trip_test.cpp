// A folder tree packed and unpacked comes back the same; damaged archives are
// clear errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/io/whole_file.h"
#include "library/zip_archive.h"
#include "tests/library/zip_test_archives.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using library::ZipArchive;

// Every path below `folder` with what it holds: file bytes, "->target" for
// links, "/" for folders.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    // Links have to be tested first: is_directory follows them, so a link to a folder would be
    // recorded as "/", and a link to a file as that file's bytes.
    if (entry.is_symlink()) {
      tree[name] = "->" + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      tree[name] = "/";
    } else {
      tree[name] = engine::ReadExistingFile(entry.path());
    }
  }
  // The map is ordered by path, so two snapshots compare equal whatever order the folders were
  // read in.
  return tree;
}

// Creates missing parent folders first, since opening a stream does not. The file is closed when
// the statement ends and can be read at once.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ZipRoundTripTest, ATreeComesBackTheSame) {
  testsupport::TempDir sandbox;
  const fs::path source = sandbox / "source";
  Write(source / "top.txt", "top level");
  // The length 12 counts both NULs: four bytes up to \xff, a space, the six letters of "binary"
  // and the closing NUL.
  Write(source / "a" / "b" / "deep.bin", std::string("\0\1\2\xff binary\0", 12));
  Write(source / "a" / "large.txt", std::string(200000, 'x') + "end");
  Write(source / "a" / "empty", "");
  fs::create_directories(source / "empty folder");
  // The target counts from the link's folder, so it means a/b/deep.bin. The snapshot compares this
  // text, so packing must not rewrite it.
  fs::create_symlink("b/deep.bin", source / "a" / "link");

  ZipArchive::CreateFromDirectory(source, sandbox / "tree.zip");
  ZipArchive::ExtractToDirectory(sandbox / "tree.zip", sandbox / "copy", false);
  EXPECT_EQ(Snapshot(sandbox / "copy"), Snapshot(source));

  const auto archive = ZipArchive::Open(sandbox / "tree.zip");
  // The files are top.txt, deep.bin, large.txt and empty, plus the link; the folders are a, a/b
  // and "empty folder".
  EXPECT_EQ(archive->Count(), 8) << "five files and links, three folders";
  EXPECT_NE(std::find(archive->EntryNames().begin(), archive->EntryNames().end(), "a/b/"),
            archive->EntryNames().end())
      << "folders are entries ending with '/'";
  EXPECT_EQ(archive->ReadEntry("a/b/deep.bin"), std::string("\0\1\2\xff binary\0", 12));
  EXPECT_EQ(archive->ReadEntry("a/link"), "b/deep.bin") << "a link entry holds its target";
  EXPECT_THROW(archive->ReadEntry("absent"), std::runtime_error);
  archive->Dispose();
  // Reading after Dispose is a logic_error, unlike the runtime_error for an absent entry, so
  // callers can tell misuse from a bad name.
  EXPECT_THROW(archive->ReadEntry("top.txt"), std::logic_error);
  EXPECT_EQ(archive->Count(), 8) << "the names outlive the open archive";
}

TEST(ZipRoundTripTest, AnEmptyFolderMakesAnEmptyArchiveAndExistingArchivesStay) {
  testsupport::TempDir sandbox;
  fs::create_directories(sandbox / "empty");
  ZipArchive::CreateFromDirectory(sandbox / "empty", sandbox / "empty.zip");
  EXPECT_EQ(ZipArchive::Open(sandbox / "empty.zip")->Count(), 0);

  Write(sandbox / "full" / "x", "x");
  EXPECT_THROW(ZipArchive::CreateFromDirectory(sandbox / "full", sandbox / "empty.zip"),
               std::runtime_error);
  // Still 0 entries: a replaced archive would hold x and count 1.
  EXPECT_EQ(ZipArchive::Open(sandbox / "empty.zip")->Count(), 0);
}

// A stored archive's bytes with one change, or cut short.
std::string Damaged(const fs::path& good, const std::string& how) {
  std::string bytes = engine::ReadExistingFile(good);
  if (how == "truncated") return bytes.substr(0, bytes.size() / 2);
  if (how == "no archive") return "just some text, no archive";
  if (how == "empty") return "";
  // "content": a byte of the entry's data, after its 30-byte local header and name.
  bytes[30 + 5 + 3] ^= 0x55;
  return bytes;
}

TEST(ZipRoundTripTest, DamagedArchivesAreClearErrors) {
  testsupport::TempDir sandbox;
  librarytest::CraftedEntry entry{"a.txt", std::string(64, 'q') + "a payload to damage"};
  librarytest::WriteArchive(sandbox / "good.zip", {entry});
  for (const std::string how : {"truncated", "no archive", "empty", "content"}) {
    SCOPED_TRACE(how);
    const fs::path damaged = sandbox / ("damaged-" + how + ".zip");
    Write(damaged, Damaged(sandbox / "good.zip", how));
    std::string error;
    try {
      // Either call may throw; what matters is that the damage is reported by the time the entry
      // has been read, with the archive's path in the message.
      ZipArchive::Open(damaged)->ReadEntry("a.txt");
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(damaged.string()), std::string::npos) << error;
    // Each kind of damage gets its own target folder, so nothing from an earlier round can cause
    // the error.
    EXPECT_THROW(ZipArchive::ExtractToDirectory(damaged, sandbox / ("out-" + how), false),
                 std::runtime_error);
  }
  // A path with nothing there and a path that is a folder both have to fail on opening.
  for (const fs::path& not_an_archive : {sandbox / "missing.zip", sandbox.Path()}) {
    EXPECT_THROW(ZipArchive::Open(not_an_archive), std::runtime_error) << not_an_archive;
  }
}

}  // namespace
