// An update whose objects come as gzip twins from m3cdn: a twin that does not
// decode to its object is refused like any wrong object (the retry window),
// and the tap takes the corrected one.

#include <gtest/gtest.h>

#include "cdn/object_id.h"
#include "host/code_store.h"
#include "tests/tools/runner_fixture.h"
#include "tools/gzip_coding.h"

namespace tools_test {
namespace {

class CompressedUpdate : public RunnerPipelineTest {};

TEST_F(CompressedUpdate, ATwinThatDecodesToOtherBytesIsRefusedAndTheTapRetries) {
  ASSERT_GT(cdn_port_, 0) << server_->Output();
  std::string big;
  while (big.size() < 20000) big += "-- a cell: kind gem, value 42\n";
  Source("game/main.lua", big + "return 'v2'");
  PublishSources();
  const tools::CdnFolder folder(cdn_);
  const std::string id = CatalogueIdOf("game/main");
  const fs::path twin = folder.CompressedTwin(id);
  ASSERT_TRUE(fs::exists(twin));
  const std::string good_twin = ReadFile(twin);
  // Well-formed gzip, of the bytes of another module.
  WriteFile(twin, tools::GzipCompress(big + "return 'tampered'"));

  const fs::path script = folder_.Path() / "retry.txt";
  WriteFile(script,
            "wait-shown \"Canvas/Content/Retry Window\" 60\n"
            "wait-seconds 3\n"
            "tap \"Canvas/Content/Retry Window/Confirm Button\"\n");
  // The time limit is the hang guard; the entry script quits the app.
  ChildProcess run({M3SHELL_PATH, "--build", build_.string(), "--data", data_.string(), "--input",
                    script.string(), "--seconds", "100"});
  const std::string refused = run.WaitForOutput("boot: window: ");
  EXPECT_NE(refused.find("are not the object " + id), std::string::npos) << refused;
  EXPECT_FALSE(fs::exists(host::CodeStoreFile(data_, "game/main")));
  WriteFile(twin, good_twin);
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_NE(output.find("entry: v2 board"), std::string::npos) << output;
  EXPECT_EQ(cdn::ObjectIdOf(ReadFile(host::CodeStoreFile(data_, "game/main"))), id);
  // Both answers were the twin: its size is what m3cdn sent.
  const std::string served = server_->Output();
  EXPECT_NE(served.find("GET /objects/" + id + " 200 " + std::to_string(good_twin.size())),
            std::string::npos)
      << served;
}

}  // namespace
}  // namespace tools_test
