// The engine's web read of local file URLs, on a worker thread.

#include "engine/web/web_read.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/io/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

using engine::WebRead;

// Starts reads of file URLs and polls them until they are done, then checks the bytes, the error
// text, the thread that runs the completion and what dropping a read waits for. A read works on
// its own thread, while its completion is posted to a queue and runs only when the test runs that
// queue.
void WaitUntilDone(const WebRead& read) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The deadline turns a stuck worker into a test failure instead of an endless loop.
  while (!read.IsDone() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A fatal assertion leaves only this helper; the calling test carries on with its own checks.
  ASSERT_TRUE(read.IsDone());
}

TEST(WebReadTest, ReadsAFileWhoseNameNeedsEscaping) {
  testsupport::TempDir dir;
  const fs::path file = dir / "a b%c#d\xc3\xa9.bin";
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  engine::WriteFileAtomically(file, std::string("\0bytes\xff", 7));
  const std::string url = WebRead::FileUrl(file);
  EXPECT_EQ(url.rfind("file:///", 0), 0u);
  EXPECT_EQ(url.find(' '), std::string::npos);
  // Escaping works byte by byte: the two UTF-8 bytes of the last letter become %C3 and %A9.
  EXPECT_NE(url.find("a%20b%25c%23d%C3%A9.bin"), std::string::npos) << url;
  auto read = WebRead::Start(url);
  WaitUntilDone(*read);
  EXPECT_EQ(read->Error(), "");
  EXPECT_EQ(read->Bytes(), std::string("\0bytes\xff", 7));
  EXPECT_EQ(read->TakeBytes(), std::string("\0bytes\xff", 7));
  // The first TakeBytes hands the data over, so a second finds nothing.
  EXPECT_EQ(read->TakeBytes(), "");
}

TEST(WebReadTest, FailuresEndTheReadWithAnErrorAndNoBytes) {
  testsupport::TempDir dir;
  // The bad escapes are one cut short, one that isn't hexadecimal and one that decodes to a zero
  // byte.
  const struct {
    std::string url;
    const char* error;
  } cases[] = {
      {WebRead::FileUrl(dir / "missing"), "file not found"},
      {WebRead::FileUrl(dir.Path()), "it is a folder"},
      {"http://example.test/a", "unsupported URL"},
      {"file://host/a", "unsupported URL"},
      {"file:///a%2", "unsupported URL"},
      {"file:///a%zz", "unsupported URL"},
      {"file:///a%00b", "unsupported URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto read = WebRead::Start(c.url);
    WaitUntilDone(*read);
    EXPECT_NE(read->Error().find(c.error), std::string::npos) << read->Error();
    EXPECT_EQ(read->Bytes(), "");
  }
}

TEST(WebReadTest, TheCompletionRunsFromTheMainThreadQueue) {
  testsupport::TempDir dir;
  engine::WriteFileAtomically(dir / "f", "x");
  auto queue = std::make_shared<engine::MainThreadQueue>();
  const auto main_thread = std::this_thread::get_id();
  std::thread::id ran_on;
  int calls = 0;
  auto read = WebRead::Start(WebRead::FileUrl(dir / "f"), queue, [&] {
    ran_on = std::this_thread::get_id();
    ++calls;
  });
  WaitUntilDone(*read);
  // A second wait, because a read may report itself done before its completion reaches the queue.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (queue->PendingCount() == 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(calls, 0) << "nothing runs before the queue does";
  queue->RunPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ran_on, main_thread);
}

// The worker reads a FIFO, so it is held in the read until the test writes.
// The last reference to the read is dropped meanwhile on another thread: the
// drop returns only once the worker has ended (its completion posted), so no
// worker outlives the state it writes into.
TEST(WebReadTest, DroppingAReadWaitsForItsWorker) {
  testsupport::TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  auto queue = std::make_shared<engine::MainThreadQueue>();
  auto read = WebRead::Start(WebRead::FileUrl(fifo), queue, [] {});

  std::atomic<bool> dropped{false};
  size_t posted_when_dropped = 0;
  std::thread dropper([&] {
    read.reset();
    // Read before the flag is set, and looked at by the test only after join, so a plain variable
    // is enough.
    posted_when_dropped = queue->PendingCount();
    dropped = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Not a fatal assertion: returning here would destroy a thread that is still joinable, which
  // terminates the program.
  EXPECT_FALSE(dropped) << "the drop returned while the worker was still reading";

  {
    std::ofstream writer(fifo, std::ios::binary);  // lets the worker's open return
    // The end of the block closes the FIFO, which gives the worker its end of file; while it
    // stayed open, the join below could not return.
    writer << "bytes";
  }
  dropper.join();
  EXPECT_EQ(posted_when_dropped, 1u) << "the worker had ended when the drop returned";
}

}  // namespace
}  // namespace enginetest
