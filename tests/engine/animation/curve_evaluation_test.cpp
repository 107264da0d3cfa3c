// Curve evaluation against values worked out by hand from the Hermite basis,
// and the wrap modes on both sides.

#include "engine/animation/curve_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using engine::Curve;
using engine::CurveWrap;
using engine::Evaluate;
using engine::Keyframe;

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
  const char* name;
  Curve curve;
  float time;
  float expected;
};

void PrintTo(const Sample& s, std::ostream* os) {
  *os << s.name << " at " << s.time;
}

// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
// At s = 0.5: 0.5, 0.125, 0.5, -0.125. At s = 0.25: 0.84375, 0.140625, 0.15625, -0.046875.
const Sample kSamples[] = {
    // Flat tangents: the smooth step.
    {"SmoothStepMiddle", {{{0, 0, 0, 0}, {1, 1, 0, 0}}}, 0.5f, 0.5f},
    {"SmoothStepQuarter", {{{0, 0, 0, 0}, {1, 1, 0, 0}}}, 0.25f, 0.15625f},
    // Slopes of 1 on a segment 2 long are the straight line: the tangents
    // scale with the segment's length (0.140625*2 + 0.15625*2 - 0.046875*2).
    {"LineFromTangents", {{{0, 0, 0, 1}, {2, 2, 1, 0}}}, 0.5f, 0.5f},
    // 0.5*1 + 0.125*1*(-2).
    {"FallingStart", {{{0, 1, 0, -2}, {1, 0, 0, 0}}}, 0.5f, 0.25f},
    // d = 2: 0.5*2 + 0.125*2*3 + 0.5*4 + (-0.125)*2*(-1) = 4.
    {"BothTangentsMiddle", {{{1, 2, 0, 3}, {3, 4, -1, 0}}}, 2, 4},
    // 0.84375*2 + 0.140625*2*3 + 0.15625*4 + (-0.046875)*2*(-1) = 3.25.
    {"BothTangentsQuarter", {{{1, 2, 0, 3}, {3, 4, -1, 0}}}, 1.5f, 3.25f},
    // The in tangent of the first key and the out tangent of the last do not count.
    {"OuterTangentsIgnored", {{{0, 0, 99, 0}, {1, 1, 0, -99}}}, 0.5f, 0.5f},
    {"OnAMiddleKey", {{{0, 0, 0, 0}, {1, 5, 0, 0}, {2, 0, 0, 0}}}, 1, 5},
    // Second segment, s = 0.5: 0.5*5 + 0.5*0.
    {"SecondSegment", {{{0, 0, 0, 0}, {1, 5, 0, 0}, {2, 0, 0, 0}}}, 1.5f, 2.5f},
    {"InfiniteOutTangentSteps", {{{0, 1, 0, kInf}, {1, 5, 0, 0}}}, 0.99f, 1},
    {"InfiniteInTangentSteps", {{{0, 1, 0, 0}, {1, 5, kInf, 0}}}, 0.5f, 1},
    {"StepReachesTheNextKey", {{{0, 1, 0, kInf}, {1, 5, 0, 0}}}, 1, 5},
    // Two keys at one time: the later key's value from that time on.
    {"JumpAtEqualTimes", {{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}}, 1, 5},
    {"BeforeTheJump", {{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}}, 0.5f, 0.5f},
    {"NoKeys", {}, 3, 0},
    {"OneKeyBefore", {{{2, 7, 1, 1}}}, -5, 7},
    {"OneKeyAfter", {{{2, 7, 1, 1}}}, 50, 7},
    {"AllAtOneTimeBefore", {{{2, 1, 0, 0}, {2, 3, 0, 0}}}, 1, 1},
    {"AllAtOneTimeAt", {{{2, 1, 0, 0}, {2, 3, 0, 0}}}, 2, 3},
};

class CurveSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(CurveSamples, MatchTheHandWorkedValue) {
  const Sample& s = GetParam();
  EXPECT_NEAR(Evaluate(s.curve, s.time), s.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Hermite, CurveSamples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

// A straight line 10 * t between keys at t = 1 and t = 3, so any wrapped time
// reads back from the value.
Curve Line(CurveWrap pre, CurveWrap post) {
  return Curve{{{1, 10, 10, 10}, {3, 30, 10, 10}}, pre, post};
}

struct WrapCase {
  const char* name;
  CurveWrap mode;
  float time;
  float expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

const WrapCase kWrapCases[] = {
    {"ClampBefore", CurveWrap::Clamp, -4, 10},
    {"ClampAfter", CurveWrap::Clamp, 9, 30},
    {"LoopAfter", CurveWrap::Loop, 3.5f, 15},          // 1 + 0.5
    {"LoopAfterTwoSpans", CurveWrap::Loop, 6.5f, 25},  // 5.5 past the start: 1.5 into a span
    {"LoopOnASpanEnd", CurveWrap::Loop, 5, 10},        // back at the start
    {"LoopBefore", CurveWrap::Loop, 0.5f, 25},         // 2.5: half a span before the start
    {"LoopFarBefore", CurveWrap::Loop, -2.5f, 15},     // 3.5 before the start: 0.5 into a span
    {"PingPongAfter", CurveWrap::PingPong, 3.5f, 25},  // going back: 2.5
    {"PingPongAfterAFullSpanBack", CurveWrap::PingPong, 5, 10},
    {"PingPongSecondForward", CurveWrap::PingPong, 5.5f, 15},
    {"PingPongBefore", CurveWrap::PingPong, 0.5f, 15},  // mirrored: 1.5
    {"PingPongBeforeAFullSpan", CurveWrap::PingPong, -1, 30},
};

class CurveWrapModes : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrapModes, MapTimesOutsideTheKeysIntoTheSpan) {
  const WrapCase& c = GetParam();
  // The mode applies on its own side only: the other side clamps.
  const bool before = c.time < 1;
  Curve curve = before ? Line(c.mode, CurveWrap::Clamp) : Line(CurveWrap::Clamp, c.mode);
  EXPECT_NEAR(Evaluate(curve, c.time), c.expected, 1e-4f);
  Curve other_side = before ? Line(CurveWrap::Clamp, c.mode) : Line(c.mode, CurveWrap::Clamp);
  EXPECT_NEAR(Evaluate(other_side, c.time), before ? 10 : 30, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Wrap, CurveWrapModes, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurveEvaluation, InsideTheKeysTheWrapModesDoNotMatter) {
  for (CurveWrap mode : {CurveWrap::Clamp, CurveWrap::Loop, CurveWrap::PingPong}) {
    EXPECT_NEAR(Evaluate(Line(mode, mode), 1), 10, 1e-5f);
    EXPECT_NEAR(Evaluate(Line(mode, mode), 2.2f), 22, 1e-4f);
    EXPECT_NEAR(Evaluate(Line(mode, mode), 3), 30, 1e-5f);
  }
}

TEST(CurveEvaluation, BadKeysAreAClearErrorAndOddTimesNoCrash) {
  Curve unsorted{{{1, 0, 0, 0}, {0, 1, 0, 0}}};
  EXPECT_THROW(Evaluate(unsorted, 0.5f), std::invalid_argument);
  Curve nan_key{{{0, 0, 0, 0}, {std::nanf(""), 1, 0, 0}}};
  EXPECT_THROW(Evaluate(nan_key, 0.5f), std::invalid_argument);

  Curve loop = Line(CurveWrap::Loop, CurveWrap::Loop);
  EXPECT_TRUE(std::isnan(Evaluate(loop, std::nanf(""))));
  EXPECT_TRUE(std::isnan(Evaluate(loop, kInf)));
  EXPECT_FLOAT_EQ(Evaluate(Line(CurveWrap::Clamp, CurveWrap::Clamp), kInf), 30);
  EXPECT_FLOAT_EQ(Evaluate(Line(CurveWrap::Clamp, CurveWrap::Clamp), -kInf), 10);
}

}  // namespace
