// Sequences: where their items fall on the timeline, frame by frame.

#include <gtest/gtest.h>

#include <map>

#include "tests/tween/tween_fixture.h"

namespace tween_test {
namespace {

using tweening::EaseKind;
using tweening::LoopKind;
using tweening::Tweens;

// Plays sequences for a counted number of frames and compares the outcome with a journal of what
// happened in which frame. Part builds a linear tween over a named entry of values, and its
// callbacks write to the journal through Note. Play sets the frame that Note counts from, so it
// has to run the frames whenever the journal is compared by number. At 60 frames a second, an item
// at 0.5 s is expected at @30.
class SequenceTest : public TweenTest {
 protected:
  // A linear tween of its own value that notes the frame it starts and ends in.
  std::shared_ptr<tweening::PropertyTween> Part(const std::string& name, float end,
                                                double seconds) {
    // Reading a missing map entry creates it as 0, so a part with a new name starts from 0. The
    // name is captured by copy because the callbacks run after this method has returned.
    auto tween = Tweens::To([this, name] { return values[name]; },
                            [this, name](float v) { values[name] = v; }, end, seconds);
    tween->SetEase({EaseKind::Linear, {}, {}});
    tween->on_start = [this, name] { Note(name + " start"); };
    tween->on_complete = [this, name] { Note(name + " end"); };
    return tween;
  }
  void Note(const std::string& what) {
    journal.push_back(what + " @" + std::to_string(engine_->Clock().frame_count - first_frame));
  }
  // Each call moves the origin to the present frame, so entries from a second Play count from 1
  // again.
  void Play(int frames) {
    first_frame = engine_->Clock().frame_count;
    Frames(frames);
  }
  std::map<std::string, float> values;
  uint64_t first_frame = 0;
};

TEST_F(SequenceTest, ThenAlongsideAtAndWaitsPlaceItemsOnOneTimeline) {
  auto sequence = Tweens::Sequence();
  sequence->Append(Part("a", 1, 0.5));
  sequence->Join(Part("b", 1, 0.25));
  // Leaves a gap from 0.5 to 1.0 and ends at 1.25. The wait appended next runs from there to 1.5,
  // which is where the appended callback falls: frame 90.
  sequence->Insert(1.0, Part("c", 1, 0.25));
  sequence->AppendInterval(0.25);
  sequence->AppendCallback([this] { Note("called"); });
  // Shares its moment with the end of "a"; the journal expects the tween's end before the
  // callback.
  sequence->InsertCallback(0.5, [this] { Note("half"); });
  sequence->on_complete = [this] { Note("sequence end"); };
  EXPECT_DOUBLE_EQ(sequence->Duration(), 1.5);
  EXPECT_EQ(sequence->ChildCount(), 3u);
  EXPECT_EQ(Tweens::TotalCount(), 1) << "its children are played by the sequence";
  Play(95);
  EXPECT_EQ(journal, (std::vector<std::string>{"a start @1", "b start @1", "b end @15", "a end @30",
                                               "half @30", "c start @60", "c end @75", "called @90",
                                               "sequence end @90"}));
  EXPECT_EQ(values["a"], 1.0f);
  EXPECT_EQ(values["c"], 1.0f);
}

TEST_F(SequenceTest, ALaterPartStartsFromWhereAnEarlierOneLeftItsValue) {
  float shared = 0;
  auto part = [&](float end) {
    auto t = Tweens::To([&] { return shared; }, [&](float v) { shared = v; }, end, 0.5);
    t->SetEase({EaseKind::Linear, {}, {}});
    return t;
  };
  auto sequence = Tweens::Sequence();
  sequence->Append(part(10));
  sequence->Append(part(4));
  Frames(45);
  // After 45 frames the second part is 15 of its 30 frames in. Its start value must be read when
  // it begins: read at placement it would be 0, and the value here would be 2 instead of 7.
  EXPECT_NEAR(shared, 7.0f, 1e-4f) << "halfway from 10 to 4";
  Frames(15);
  EXPECT_EQ(shared, 4.0f);
}

TEST_F(SequenceTest, WaitFirstMovesEverythingLater) {
  auto sequence = Tweens::Sequence();
  sequence->Append(Part("a", 1, 0.25));
  // The wait goes in front of a part already placed at 0, moving it to 0.5 and so to frames 30 to
  // 45.
  sequence->PrependInterval(0.5);
  EXPECT_DOUBLE_EQ(sequence->Duration(), 0.75);
  Play(45);
  EXPECT_EQ(journal, (std::vector<std::string>{"a start @30", "a end @45"}));
}

TEST_F(SequenceTest, RestartingLoopsPlayTheChildrenAgainFromTheirStart) {
  auto sequence = Tweens::Sequence();
  sequence->Append(Part("a", 1, 0.25));
  sequence->AppendCallback([this] { Note("called"); });
  sequence->SetLoops(2, LoopKind::Restart);
  Play(20);
  // One loop takes 15 frames, so frame 20 is 5 frames into the second.
  EXPECT_NEAR(values["a"], 5.0f / 15, 1e-4f) << "the second loop began from 0";
  Play(15);
  // The last two entries come from the second Play: overall frame 30 less its origin of 20 gives
  // @10. The callback is noted in both loops, the start of "a" only once.
  EXPECT_EQ(journal, (std::vector<std::string>{"a start @1", "a end @15", "called @15", "a end @10",
                                               "called @10"}));
}

TEST_F(SequenceTest, BackAndForthPlaysTheTimelineBackwards) {
  auto sequence = Tweens::Sequence();
  sequence->Append(Part("a", 1, 0.25));
  sequence->Append(Part("b", 1, 0.25));
  sequence->SetLoops(2, LoopKind::BackAndForth);
  Frames(30);
  EXPECT_EQ(values["a"], 1.0f);
  EXPECT_EQ(values["b"], 1.0f);
  // The return pass meets "b" first: 15 frames take it back to 0 while "a" still holds its end
  // value.
  Frames(15);
  EXPECT_EQ(values["b"], 0.0f);
  EXPECT_EQ(values["a"], 1.0f);
  Frames(15);
  EXPECT_EQ(values["a"], 0.0f);
  EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, PlacingIsRefusedWhereItCannotWork) {
  auto sequence = Tweens::Sequence();
  auto endless = Part("e", 1, 1);
  // Endless loops have no end time, so nothing could be placed after them.
  endless->SetLoops(-1);
  EXPECT_THROW(sequence->Append(endless), std::invalid_argument);
  EXPECT_THROW(sequence->Append(sequence), std::invalid_argument);
  EXPECT_THROW(sequence->Append(nullptr), std::invalid_argument);
  auto part = Part("p", 1, 1);
  sequence->Append(part);
  EXPECT_THROW(Tweens::Sequence()->Append(part), std::invalid_argument) << "already placed";
  auto killed = Part("k", 1, 1);
  killed->Kill();
  EXPECT_THROW(sequence->Append(killed), std::invalid_argument);
  EXPECT_THROW(sequence->Insert(-1, Part("n", 1, 1)), std::invalid_argument);
  // One frame is enough to start the sequence, and from then on its timeline is closed to new
  // items.
  Frames(1);
  EXPECT_THROW(sequence->AppendInterval(1), std::logic_error) << "started";
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildrenAndACallbackMayKillIt) {
  auto sequence = Tweens::Sequence();
  auto a = Part("a", 1, 0.25);
  a->on_kill = [this] { Note("a killed"); };
  sequence->Append(a);
  // Kills the sequence from inside its own step, at 0.1 s or frame 6, while "a" is playing and
  // before "b" has begun. Capturing by reference keeps the callback from owning the sequence that
  // holds it.
  sequence->InsertCallback(0.1, [&] { sequence->Kill(); });
  sequence->Append(Part("b", 1, 0.25));
  Play(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"a start @1", "a killed @6"}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(Tweens::TotalCount(), 0);
}

}  // namespace
}  // namespace tween_test
