/*
 * Builds the inputs of a publish on disk and lets a test compare the result. The fixture's
 * constructor puts a generated key into config.json and loads it into the process-wide
 * BuildConfig, which the destructor resets so that later tests do not inherit it. Tests add
 * modules with Source, publish the whole source folder with PublishSources, and take a Snapshot
 * before and after to see what was touched.
 */
#pragma once
// A build folder with a fresh cipher key, a source folder of Lua modules and
// a CDN folder, all in one temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "cdn/lua_table.h"
#include "cdn/lua_table_text.h"
#include "cdn/object_id.h"
#include "engine/io/whole_file.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "tests/cdn/client_reads.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"
#include "tools/cdn_publish.h"

namespace tools_test {

namespace fs = std::filesystem;

// ASSERT_NE returns from this function only, so after a failed open the caller carries on unless
// it checks HasFatalFailure.
inline void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr) << file;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string ReadFile(const fs::path& file) {
  return engine::ReadExistingFile(file);
}

using cdn_test::ClientReads;

// Every file under a folder: relative path -> bytes, inode and change time,
// so a rewrite with the same bytes shows too.
struct FileState {
  std::string bytes;
  // A file replaced through a rename gets another inode; one rewritten in place keeps it but gets
  // a new change time.
  ino_t inode = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileState&) const = default;
};
inline std::map<std::string, FileState> Snapshot(const fs::path& folder) {
  std::map<std::string, FileState> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    struct stat st {};
    ::stat(entry.path().c_str(), &st);
    out[fs::relative(entry.path(), folder).string()] = {
        ReadFile(entry.path()), st.st_ino,
        static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  }
  return out;
}

class PipelineTest : public ::testing::Test {
 protected:
  PipelineTest() {
    key_ = host_test::GenerateKey();
    std::string escaped;
    // Only quotes and backslashes are escaped, so the key must hold no control characters.
    for (char c : key_) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    WriteFile(build_ / "config.json", "{\"cryptKey\": \"" + escaped + "\"}");
    host::BuildConfig::LoadFromBuildFolder(build_);
  }
  ~PipelineTest() override { host::BuildConfig::ResetToDefaults(); }

  void Source(const std::string& relative, const std::string& code) {
    WriteFile(source_ / relative, code);
  }
  tools::PublishResult PublishSources(tools::PublishOptions options = {}) {
    options.cdn = cdn_;
    return tools::Publish(tools::ReadLuaSources(source_), options);
  }
  std::string Decipher(const std::string& bytes) const {
    std::string plain = bytes;
    // XOR is its own inverse; the key repeats every 64 bytes, so byte 64 meets key_[0] again.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(plain[i] ^ key_[i % 64]);
    return plain;
  }

  // Declared first because the paths below are initialised from it.
  testsupport::TempDir folder_;
  fs::path build_ = folder_.Path() / "build";
  fs::path source_ = folder_.Path() / "lua";
  fs::path cdn_ = folder_.Path() / "cdn";
  std::string key_;
};

}  // namespace tools_test
