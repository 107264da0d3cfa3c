// Lines read from a real pipe on the reader's thread, handed over on the
// thread that runs the queue.

#include "app/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Pipe() {
    CloseWriting();
    ::close(fds_[0]);
  }
  int ReadEnd() const { return fds_[0]; }
  void Write(const std::string& text) {
    EXPECT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriting() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

struct Received {
  std::vector<std::string> lines;
  bool ended = false;
  std::thread::id thread;
};

// Runs the queue on this thread until the end arrives (or ten seconds pass).
void RunUntilEnded(engine::MainThreadQueue& queue, const Received& got) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!got.ended && std::chrono::steady_clock::now() < give_up) {
    queue.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(LineReaderTest, LinesArriveInOrderOnTheQueuesThreadThenTheEnd) {
  auto queue = std::make_shared<engine::MainThreadQueue>();
  Pipe pipe;
  Received got;
  app::LineReader reader(pipe.ReadEnd(), queue, [&](std::optional<std::string> line) {
    got.thread = std::this_thread::get_id();
    EXPECT_FALSE(got.ended) << "nothing after the end";
    if (line)
      got.lines.push_back(*line);
    else
      got.ended = true;
  });
  pipe.Write("first\nsec");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  pipe.Write("ond\r\n\nno line feed at the end");
  pipe.CloseWriting();
  RunUntilEnded(*queue, got);
  ASSERT_TRUE(got.ended);
  EXPECT_EQ(got.lines,
            (std::vector<std::string>{"first", "second", "", "no line feed at the end"}));
  EXPECT_EQ(got.thread, std::this_thread::get_id());
}

// Nothing is typed and the input stays open: the reader still stops.
TEST(LineReaderTest, StopsWhileTheInputStaysOpen) {
  auto queue = std::make_shared<engine::MainThreadQueue>();
  Pipe pipe;
  int calls = 0;
  {
    app::LineReader reader(pipe.ReadEnd(), queue, [&](std::optional<std::string>) { ++calls; });
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * app::LineReader::kPollMilliseconds));
  }
  queue->RunPending();
  EXPECT_EQ(calls, 0);
}

}  // namespace
