// Web requests of file URLs, read whole on a worker thread and completed on a
// later frame.

#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/web/web_read.h"
#include "tests/engine/engine_fixture.h"

namespace {

class WebRequestTest : public enginetest::EngineTest {};

TEST_F(WebRequestTest, AFileUrlIsReadWholeOnALaterFrame) {
  const std::string content("line one\n\0line two", 18);
  const auto file = engine_ / "a file with spaces.bin";
  std::ofstream(file, std::ios::binary) << content;
  auto request = engine::WebRequest::Get(engine::WebRead::FileUrl(file));
  auto missing = engine::WebRequest::Get(engine::WebRead::FileUrl(engine_ / "none"));
  auto op = request->Send(*engine_);
  missing->Send(*engine_);
  EXPECT_THROW(request->Send(*engine_), std::logic_error);
  EXPECT_FALSE(request->IsDone());
  // The reads run on worker threads: step until both have ended.
  for (int frame = 0; frame < 100000 && !(op->IsDone() && missing->IsDone()); ++frame) {
    engine_->Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(request->Result(), engine::WebRequestResult::Success) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Handler()->Data(), content);
  EXPECT_EQ(missing->Result(), engine::WebRequestResult::ConnectionError);
  EXPECT_EQ(missing->Error(), "file not found");
  EXPECT_EQ(missing->ResponseCode(), 0);
  EXPECT_TRUE(missing->Handler()->Data().empty());
}

}  // namespace
