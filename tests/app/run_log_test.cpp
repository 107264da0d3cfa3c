// The runner's log output: what each level and --quiet show, and error
// lines repeated one after another shown once with their count.

#include "app/run_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

struct Output {
  std::ostringstream out, err;
};

// Every kind of line, in order, once.
void WriteOneOfEach() {
  Log::Error("an error");
  Log::Warning("a warning");
  Log::Line("an info line");
  Log::Debug("a debug line");
  Log::LuaLine("printed by Lua");
}

TEST(RunLogTest, LevelsAndQuietChooseTheLinesShown) {
  struct Case {
    app::LogShown shown;
    const char* out;
    const char* err;
  };
  // Lua's own prints count as Info, so they are missing at Warning and present from Info on. Quiet
  // turns this round: it drops the engine's warnings, info and debug lines but keeps Lua's prints
  // even at Error. Error lines go to the second stream in every row.
  const Case cases[] = {
      {{LogLevel::Error, false}, "", "an error\n"},
      {{LogLevel::Warning, false}, "a warning\n", "an error\n"},
      {{LogLevel::Info, false}, "a warning\nan info line\nprinted by Lua\n", "an error\n"},
      {{LogLevel::Debug, false},
       "a warning\nan info line\na debug line\nprinted by Lua\n",
       "an error\n"},
      {{LogLevel::Debug, true}, "printed by Lua\n", "an error\n"},  // quiet wins
      {{LogLevel::Error, true}, "printed by Lua\n", "an error\n"},
  };
  for (const auto& c : cases) {
    // The trace number ends in 1 for a quiet case and 0 otherwise, with the level in the digits
    // before it.
    SCOPED_TRACE(static_cast<int>(c.shown.level) * 10 + c.shown.quiet);
    Output o;
    {
      // Lives in its own block so that its destructor has finished the output before the streams
      // are compared.
      app::RunLog log(c.shown, o.out, o.err);
      WriteOneOfEach();
    }
    EXPECT_EQ(o.out.str(), c.out);
    EXPECT_EQ(o.err.str(), c.err);
  }
}

TEST(RunLogTest, RepeatedErrorLinesShowOnceWithTheirCount) {
  Output o;
  app::RunLog log({}, o.out, o.err);
  // 169 equal errors here and one more after the hidden debug line make 170. The first is shown
  // and the other 169 are counted, and the count is written just when the next different line is
  // shown.
  for (int i = 0; i < 169; ++i) Log::Error("Unhandled error: boom\nstack traceback:\n\t[C]: in ?");
  Log::Debug("not shown, so no end of the repeat");
  Log::Error("Unhandled error: boom\nstack traceback:\n\t[C]: in ?");
  Log::Line("a different line");
  Log::Error("once");
  // Two in a row give one line and "repeated 1 time", in the singular, while the lone "once" above
  // gets no count.
  Log::Error("twice");
  Log::Error("twice");
  Log::Line("between");
  Log::Line("between");  // plain lines are shown as often as they come
  // The plain lines in between ended the earlier run, so this error is shown in full again. Finish
  // then has no repeat to report and adds nothing.
  Log::Error("twice");
  log.Finish();
  Log::Error("twice");  // after Finish: a new run of lines
  log.Finish();
  EXPECT_EQ(o.err.str(),
            "Unhandled error: boom\nstack traceback:\n\t[C]: in ?\n"
            "(the error above repeated 169 times)\n"
            "once\n"
            "twice\n"
            "(the error above repeated 1 time)\n"
            "twice\n"
            "twice\n");
  EXPECT_EQ(o.out.str(), "a different line\nbetween\nbetween\n");
}

TEST(RunLogTest, TheCountIsSaidAtTheEndAndLinesFromOtherThreadsAreKept) {
  Output o;
  {
    app::RunLog log({}, o.out, o.err);
    std::vector<std::thread> writers;
    // Four threads with 250 lines each make 1000: one shown and 999 counted. The exact number
    // proves that no line was lost or shown twice when threads log at once.
    for (int t = 0; t < 4; ++t)
      writers.emplace_back([] {
        for (int i = 0; i < 250; ++i) Log::Error("the same");
      });
    // All writers must be done before the block ends and the log is destroyed, or lines could
    // arrive after the count was written.
    for (auto& w : writers) w.join();
  }  // the destructor finishes
  EXPECT_EQ(o.err.str(), "the same\n(the error above repeated 999 times)\n");
}

}  // namespace
