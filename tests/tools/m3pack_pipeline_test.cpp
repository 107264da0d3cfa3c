// m3pack build, publish, verify and cipher as the command line sees them:
// exit statuses, one-line errors, the problem list of verify.

#include <gtest/gtest.h>

#include "tests/tools/m3pack_run.h"
#include "tests/tools/pipeline_fixture.h"

namespace tools_test {
namespace {

class PackPipelineCommands : public PipelineTest {
 protected:
  std::vector<std::string> Publish() {
    return {"publish",        "--build", build_.string(), "--source",
            source_.string(), "--cdn",   cdn_.string()};
  }
};

TEST_F(PackPipelineCommands, BuildPublishVerifyRoundTrip) {
  Source("game/main.lua", "return 1");
  auto built = Pack({"build", "--build", build_.string(), "--source", source_.string()});
  EXPECT_EQ(built.exit_code, 0) << built.err;
  EXPECT_TRUE(fs::exists(build_ / "resources" / "game" / "main.lua"));
  EXPECT_TRUE(fs::exists(build_ / "resources" / "PackageResourceMd5.lua"));

  auto published = Pack(Publish());
  EXPECT_EQ(published.exit_code, 0) << published.err;
  EXPECT_NE(published.out.find("3 objects written"), std::string::npos) << published.out;
  auto again = Pack(Publish());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_TRUE(again.out.starts_with("nothing changed")) << again.out;

  auto verified = Pack({"verify", "--cdn", cdn_.string(), "--build", build_.string()});
  EXPECT_EQ(verified.exit_code, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("1 manifest entries"), std::string::npos) << verified.out;

  const std::string object = tools::CdnFolder(cdn_).ReadCurrent()->catalogue;
  WriteFile(cdn_ / "objects" / object, "tampered");
  WriteFile(cdn_ / "objects" / "stray", "x");
  // The tampered catalogue's compressed twin, where it has one, no longer
  // decodes to a valid object either.
  const size_t problems = fs::exists(cdn_ / "objects" / (object + ".gz")) ? 4 : 3;
  auto broken = Pack({"verify", "--cdn", cdn_.string()});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_EQ(Lines(broken.out), problems) << broken.out;
  EXPECT_EQ(broken.err,
            "m3pack verify: " + std::to_string(problems) + " problems in " + cdn_.string() + "\n");
}

// The files of the source folder that are not code reach the build's
// resources as they are, at their relative path, where Resources loads them;
// the modules beside them are still ciphered.
TEST_F(PackPipelineCommands, BuildCopiesTheSourceFoldersOtherFilesAsTheyAre) {
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  Source("game/main.lua", "return 1");
  Source("Textures/ui/button.png", png);
  Source("skeletons/hero.json", "{}");
  Source(".git/config", "[core]");
  Source("Textures/.DS_Store", "x");
  const std::vector<std::string> build = {"build", "--build", build_.string(), "--source",
                                          source_.string()};
  auto built = Pack(build);
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_NE(built.out.find("copied 2 other files into " + (build_ / "resources").string() +
                           " (2 written)"),
            std::string::npos)
      << built.out;
  EXPECT_EQ(ReadFile(build_ / "resources" / "Textures" / "ui" / "button.png"), png);
  EXPECT_EQ(ReadFile(build_ / "resources" / "skeletons" / "hero.json"), "{}");
  EXPECT_FALSE(fs::exists(build_ / "resources" / ".git"));
  EXPECT_FALSE(fs::exists(build_ / "resources" / "Textures" / ".DS_Store"));
  EXPECT_EQ(Decipher(ReadFile(build_ / "resources" / "game" / "main.lua")), "return 1");

  // Unchanged files are left alone; a changed one is replaced.
  const auto before = Snapshot(build_ / "resources");
  auto again = Pack(build);
  EXPECT_NE(again.out.find("(0 written)"), std::string::npos) << again.out;
  EXPECT_EQ(Snapshot(build_ / "resources"), before);
  Source("skeletons/hero.json", "{\"bones\": []}");
  auto changed = Pack(build);
  EXPECT_NE(changed.out.find("(1 written)"), std::string::npos) << changed.out;
  EXPECT_EQ(ReadFile(build_ / "resources" / "skeletons" / "hero.json"), "{\"bones\": []}");
}

TEST_F(PackPipelineCommands, FailuresAreOneLine) {
  Source("ok.lua", "return 1");
  Source("bad.lua", "return +");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err_start;
  };
  const Case cases[] = {
      {Publish(), 1, "m3pack publish: " + (source_ / "bad.lua").string() + ":1:"},
      {{"publish", "--build", build_.string(), "--source", source_.string()},
       2,
       "m3pack publish: --cdn is required"},
      {{"publish", "--build", build_.string(), "--source", source_.string(), "--cdn", cdn_.string(),
        "--cdn-version", "a b"},
       2,
       "m3pack publish: --cdn-version"},
      {{"build", "--build", (folder_.Path() / "nobuild").string(), "--source", source_.string()},
       1,
       "m3pack build: "},
      {{"verify", "--cdn", (folder_.Path() / "nocdn").string()}, 1, "m3pack verify: "},
      {{"verify"}, 2, "m3pack verify: --cdn is required"},
      {{"cipher", "--build", build_.string(), "only-one"}, 2, "m3pack cipher: expected 2 paths"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + std::to_string(c.exit_code));
    const auto o = Pack(c.args);
    EXPECT_EQ(o.exit_code, c.exit_code);
    EXPECT_TRUE(o.err.starts_with(c.err_start)) << o.err;
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
  }
  EXPECT_FALSE(fs::exists(cdn_));  // the refused publish wrote nothing
  for (const char* command : {"build", "publish", "verify", "cipher"})
    EXPECT_EQ(Pack({command, "--help"}).exit_code, 0) << command;
}

}  // namespace
}  // namespace tools_test
