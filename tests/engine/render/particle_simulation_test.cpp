/*
 * Drives a particle simulation by hand with fixed time steps and checks how many particles live,
 * where they are and what state the run is in. Playing sets up and starts a simulation, Steps
 * advances it, and the tests then count particles against rate times time. A particle is born at
 * the end of a step with age 0 and ages from the next step on, which the expected counts rely on.
 * The later tests cover pausing, fast-forwarding, seeding, colouring and settings that are out of
 * range.
 */
#include "engine/render/particle_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::ParticleSimulation;

// 1/8 s steps and rates in eighths keep the emission arithmetic exact.
constexpr double kStep = 0.125;

// Returns a simulation that is already playing but has not advanced, so its time is 0 and a test
// can still change settings before the first step.
ParticleSimulation Playing(float rate, float lifetime, bool loop = true, float duration = 5) {
  ParticleSimulation s;
  s.main->startLifetime = lifetime;
  s.main->startSpeed = 2;
  s.main->loop = loop;
  s.main->duration = duration;
  s.emission->rateOverTime = rate;
  s.Play();
  return s;
}

void Steps(ParticleSimulation& s, int steps) {
  for (int i = 0; i < steps; ++i) s.Advance(kStep);
}

TEST(ParticleSimulationTest, EmitsAtTheRateAndParticlesDieAtTheirLifetime) {
  ParticleSimulation s = Playing(16, 0.5f);
  Steps(s, 1);
  // 16 per second over 0.125 s is two births a step.
  EXPECT_EQ(s.ParticleCount(), 2);
  Steps(s, 3);
  EXPECT_EQ(s.ParticleCount(), 8);  // the first pair is 0.375 s old
  Steps(s, 1);
  EXPECT_EQ(s.ParticleCount(), 8);  // the first pair died as the next was born
  s.Stop();
  EXPECT_TRUE(s.IsStopped());
  // Stopping ends the births but lets living particles run out. The pairs born in steps 2 to 5
  // remain; three more steps end the first three pairs and the fourth step ends the last.
  Steps(s, 3);
  EXPECT_EQ(s.ParticleCount(), 2);
  Steps(s, 1);
  EXPECT_EQ(s.ParticleCount(), 0);
}

TEST(ParticleSimulationTest, ParticlesMoveInAStraightLineAtTheirSpeed) {
  ParticleSimulation s = Playing(8, 10);
  Steps(s, 6);
  ASSERT_GT(s.ParticleCount(), 3);
  for (const engine::Particle& p : s.Particles()) {
    EXPECT_NEAR(engine::Length(p.velocity), 2, 1e-5);
    EXPECT_NEAR(engine::Length(p.position), 2 * p.age, 1e-5);
    // A particle just born still sits at the origin, where its position has no direction to
    // compare.
    if (p.age > 0) {
      const engine::Vector3 along = engine::Normalized(p.position);
      EXPECT_NEAR(engine::Dot(along, engine::Normalized(p.velocity)), 1, 1e-5);
    }
  }
}

TEST(ParticleSimulationTest, ARunWithoutLoopEmitsOnlyForItsDurationThenStops) {
  ParticleSimulation s = Playing(8, 0.25f, /*loop=*/false, /*duration=*/1);
  Steps(s, 8);
  EXPECT_FALSE(s.IsEmitting());
  EXPECT_TRUE(s.IsPlaying());  // until its particles are gone
  EXPECT_DOUBLE_EQ(s.Time(), 1);
  // The last particle is born at 1 s and lives 0.25 s, so two more steps see it out.
  Steps(s, 2);
  EXPECT_EQ(s.ParticleCount(), 0);
  EXPECT_TRUE(s.IsStopped());
  // A step that crosses the end emits only up to it: 8 in all.
  ParticleSimulation t = Playing(8, 10, false, 1);
  t.Advance(0.75);
  // The first step gives 6 particles; the second covers 0.75 s, but just 0.25 s of it lies within
  // the duration and gives 2.
  t.Advance(0.75);
  EXPECT_EQ(t.ParticleCount(), 8);
}

TEST(ParticleSimulationTest, ALoopingRunWrapsItsTimeAndGoesOnEmitting) {
  ParticleSimulation s = Playing(8, 100, true, 1);
  // 1.5 s of a 1 s loop: the time wraps to 0.5, and the step across the wrap loses no birth.
  Steps(s, 12);
  EXPECT_DOUBLE_EQ(s.Time(), 0.5);
  EXPECT_TRUE(s.IsEmitting());
  EXPECT_EQ(s.ParticleCount(), 12);
}

TEST(ParticleSimulationTest, MaxParticlesCapsRateAndEmit) {
  ParticleSimulation s = Playing(80, 100);
  s.main->maxParticles = 5;
  // The rate alone would give 10 particles a step, so the cap is reached in the first one.
  Steps(s, 4);
  EXPECT_EQ(s.ParticleCount(), 5);
  s.Emit(3);
  EXPECT_EQ(s.ParticleCount(), 5);
  s.Clear();
  s.Emit(3);
  EXPECT_EQ(s.ParticleCount(), 3);
  s.Emit(-4);
  EXPECT_EQ(s.ParticleCount(), 3);
}

TEST(ParticleSimulationTest, PauseHoldsEverythingAndPlayResumes) {
  ParticleSimulation s = Playing(8, 100);
  Steps(s, 4);
  s.Pause();
  const engine::Vector3 where = s.Particles().front().position;
  Steps(s, 4);
  EXPECT_EQ(s.ParticleCount(), 4);
  EXPECT_EQ(s.Particles().front().position, where);
  // Four steps before the pause make 0.5 s; the four paused ones add nothing.
  EXPECT_DOUBLE_EQ(s.Time(), 0.5);
  s.Play();
  Steps(s, 4);
  EXPECT_EQ(s.ParticleCount(), 8);
  EXPECT_DOUBLE_EQ(s.Time(), 1);
}

TEST(ParticleSimulationTest, SimulateRestartsAdvancesAndPauses) {
  ParticleSimulation s = Playing(30, 100);
  Steps(s, 20);
  // The 20 steps before this cover 2.5 s, about 75 particles, so a count near 30 shows that the
  // restart dropped them. One particle of slack allows for rounding at the end of the second.
  s.Simulate(1);
  EXPECT_TRUE(s.IsPaused());
  EXPECT_NEAR(s.Time(), 1, 1e-9);
  EXPECT_GE(s.ParticleCount(), 29);
  EXPECT_LE(s.ParticleCount(), 30);
  const int count = s.ParticleCount();
  // Without a restart the new second adds to the particles already there, even though the
  // simulation was paused.
  s.Simulate(1, /*restart=*/false);
  EXPECT_GE(s.ParticleCount(), count + 29);
  EXPECT_THROW(s.Simulate(-1), std::invalid_argument);
  EXPECT_THROW(s.Simulate(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  s.Simulate(1e12);  // bounded work
  EXPECT_TRUE(s.IsPaused());
}

TEST(ParticleSimulationTest, TheSameSeedGivesTheSameParticles) {
  ParticleSimulation a = Playing(8, 100), b = Playing(8, 100);
  a.SetRandomSeed(7);
  b.SetRandomSeed(7);
  Steps(a, 4);
  Steps(b, 4);
  ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
  for (int i = 0; i < a.ParticleCount(); ++i)
    EXPECT_EQ(a.Particles()[size_t(i)].velocity, b.Particles()[size_t(i)].velocity);
  b.SetRandomSeed(8);
  b.Clear();
  b.Emit(1);
  a.Clear();
  // Seeding again makes this the first draw for seed 7, set against the first draw for seed 8.
  a.SetRandomSeed(7);
  a.Emit(1);
  EXPECT_NE(a.Particles()[0].velocity, b.Particles()[0].velocity);
}

TEST(ParticleSimulationTest, ColourOverLifetimeFollowsTheGradient) {
  ParticleSimulation s = Playing(8, 1);
  s.main->startColor = {1, 0.5f, 1, 1};
  s.colorOverLifetime->enabled = true;
  // White fades to black while alpha falls from 1 to 0, so half-way the gradient is 0.5 in every
  // channel. Multiplied by the start colour, green becomes 0.5 * 0.5 = 0.25.
  s.colorOverLifetime->color->SetKeys({{{1, 1, 1, 1}, 0}, {{0, 0, 0, 1}, 1}}, {{1, 0}, {0, 1}});
  Steps(s, 1);
  Steps(s, 4);  // the first particle is half-way through its life
  const engine::Particle& first = s.Particles().front();
  ASSERT_FLOAT_EQ(first.age, 0.5f);
  EXPECT_NEAR(first.color.r, 0.5f, 1e-5);
  EXPECT_NEAR(first.color.g, 0.25f, 1e-5);
  EXPECT_NEAR(first.color.a, 0.5f, 1e-5);
  // The start colour stays untouched, so each step tints from the same base instead of darkening
  // the last result.
  EXPECT_EQ(first.startColor, (engine::Color{1, 0.5f, 1, 1}));
}

TEST(ParticleSimulationTest, SettingsOutOfRangeNeitherCrashNorEmit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float rate : {-5.f, nan, inf}) {
    ParticleSimulation s = Playing(rate, 1);
    Steps(s, 4);
    EXPECT_EQ(s.ParticleCount(), 0) << rate;
  }
  ParticleSimulation s = Playing(8, nan);
  s.main->duration = -1;
  s.main->maxParticles = -3;
  s.main->startSpeed = nan;
  Steps(s, 4);
  EXPECT_EQ(s.ParticleCount(), 0);
  s.main->maxParticles = 10;
  s.emission->enabled = false;
  s.Emit(2);
  Steps(s, 1);
  EXPECT_EQ(s.ParticleCount(), 0);  // a lifetime that is no number is over at once
  // Nothing is expected after these two steps except that they return without throwing.
  s.Advance(nan);
  s.Advance(-1);
}

}  // namespace
