/*
 * Checks that a keyframe curve evaluates to values worked out beforehand and that its keys stay
 * sorted by time, unique and free of broken numbers. Evaluation is table driven: gtest hands each
 * row's ready-made curve to one test body, which compares a single Evaluate call with the expected
 * value. The other tests build or edit one curve and read it back by index and by Evaluate, so
 * their steps depend on the order they run in.
 */
#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>

namespace engine {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The name also becomes the test's suffix, so rows need names that still differ after the clean-up
// in the generator below.
struct CurveCase {
  const char* name;
  AnimationCurve curve;
  float t;
  float expected;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it, failures
// would show the struct's raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class CurveEvaluateTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluateTest, Evaluates) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

// Segments longer than one second catch tangents that are not scaled by the segment length.
const CurveCase kCurveCases[] = {
    {"linear start", AnimationCurve::Linear(2, 10, 4, 20), 2.0f, 10.0f},
    {"linear middle", AnimationCurve::Linear(2, 10, 4, 20), 3.0f, 15.0f},
    {"linear quarter", AnimationCurve::Linear(2, 10, 4, 20), 2.5f, 12.5f},
    {"linear end", AnimationCurve::Linear(2, 10, 4, 20), 4.0f, 20.0f},
    {"clamped before", AnimationCurve::Linear(2, 10, 4, 20), -100.0f, 10.0f},
    {"clamped after", AnimationCurve::Linear(2, 10, 4, 20), 100.0f, 20.0f},
    {"falling line", AnimationCurve::Linear(0, 1, 0.5f, 0), 0.125f, 0.75f},
    // Ease in and out is smoothstep over the segment: 3s^2 - 2s^3.
    {"ease quarter", AnimationCurve::EaseInOut(0, 0, 2, 1), 0.5f, 0.15625f},
    {"ease middle", AnimationCurve::EaseInOut(0, 0, 2, 1), 1.0f, 0.5f},
    {"ease three quarters", AnimationCurve::EaseInOut(0, 0, 2, 1), 1.5f, 0.84375f},
    {"ease after", AnimationCurve::EaseInOut(0, 0, 2, 1), 3.0f, 1.0f},
    {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
    {"constant outside", AnimationCurve::Constant(0, 1, 7), -3.0f, 7.0f},
    {"single key before", AnimationCurve({{1, 4, 9, 9}}), 0.0f, 4.0f},
    {"single key after", AnimationCurve({{1, 4, 9, 9}}), 5.0f, 4.0f},
    {"linear with one time", AnimationCurve::Linear(1, 2, 1, 3), 1.0f, 3.0f},
    {"no keys", AnimationCurve(), 1.0f, 0.0f},
    {"NaN time reads the first key", AnimationCurve::Linear(0, 5, 1, 6), kNaN, 5.0f},
    // Hermite with unequal tangents, by hand: s = 0.5, dt = 2, m0 = 2*1, m1 = 2*(-1):
    // 0.5*0 + 0.125*2 + 0.5*1 + (-0.125)*(-2) = 1.0
    {"hermite tangents", AnimationCurve({{0, 0, 0, 1}, {2, 1, -1, 0}}), 1.0f, 1.0f},
    {"stepped holds", AnimationCurve({{0, 3, 0, kInf}, {1, 8, 0, 0}}), 0.99f, 3.0f},
    {"stepped lands", AnimationCurve({{0, 3, 0, kInf}, {1, 8, 0, 0}}), 1.0f, 8.0f},
    {"three keys second segment", AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}, {3, 5, 2, 2}}), 2.0f,
     2.75f},
    {"keys given out of order", AnimationCurve({{3, 5, 2, 2}, {0, 0, 1, 1}, {1, 1, 1, 1}}), 2.0f,
     2.75f},
};

INSTANTIATE_TEST_SUITE_P(Cases, CurveEvaluateTest, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // gtest accepts only letters, digits and underscores here, so "linear
                           // start" becomes "linear_start". The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(2.0f, 20.0f), 2);
  // The result is the index where the key lands: 0.5 goes between 0 and 1, which pushes the key at
  // time 1 to index 2.
  EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
  EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1) << "a key already has that time";
  EXPECT_EQ(c.AddKey(kNaN, 1.0f), -1);
  EXPECT_EQ(c.AddKey(3.0f, kInf), -1);
  // Fatal on mismatch, since keys()[3] would read past the end of a shorter list.
  ASSERT_EQ(c.length(), 4);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c.keys()[3].value, 20.0f);
  EXPECT_FLOAT_EQ(c.startTime(), 0.0f);
  EXPECT_FLOAT_EQ(c.endTime(), 2.0f);

  // Moving a key past its neighbours re-sorts it; onto another key's time is refused.
  EXPECT_EQ(c.MoveKey(0, {5.0f, 50.0f, 0, 0}), 3);
  // The keys now sit at 0.5, 1, 2 and 5, so index 0 means the key at 0.5, and time 1 is taken.
  EXPECT_EQ(c.MoveKey(0, {1.0f, 0.0f, 0, 0}), -1);
  EXPECT_EQ(c.MoveKey(9, {7.0f, 0.0f, 0, 0}), -1);
  EXPECT_FLOAT_EQ(c.Evaluate(10.0f), 50.0f);
  // Index 3 is the key at time 5. The two calls after it are out of range and must change nothing.
  c.RemoveKey(3);
  c.RemoveKey(-1);
  c.RemoveKey(99);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(10.0f), 20.0f);
}

TEST(AnimationCurveTest, ConstructorDropsDuplicateAndBrokenKeys) {
  AnimationCurve c({{1, 1, 0, 0}, {1, 2, 0, 0}, {kNaN, 3, 0, 0}, {0, kNaN, 0, 0}, {2, 4, 0, 0}});
  ASSERT_EQ(c.length(), 2);
  EXPECT_FLOAT_EQ(c.keys()[0].value, 1.0f) << "the first of two keys at one time is kept";
  // Only (1, 1) and (2, 4) survive; with flat tangents the midpoint is their average, 2.5.
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 2.5f);
}

}  // namespace
}  // namespace engine
