/*
 * Runs a particle system as a small state machine around a list of particles. Advance does the
 * work of a step: it ages and moves the living particles, spawns those the emission rate has made
 * due, then moves the run's clock on and ends or restarts the run. Emit and Advance both limit
 * their count by Room before calling Spawn, which does not check it. Simulate drives Advance in
 * small steps and leaves the system paused.
 */
#include "engine/render/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/math.h"

namespace engine {
namespace {

float AtLeastZero(float v) {
  return v > 0 ? v : 0.f;  // NaN too
}

// A run shorter than this would end many times per frame.
constexpr double kShortestRun = 0.001;

// lo_text: lo as the error line shows it.
void CheckAtLeast(double value, double lo, const char* lo_text, const char* what) {
  if (!(std::isfinite(value) && value >= lo))
    throw std::invalid_argument(std::string("a particle system's ") + what +
                                " must be a finite number of at least " + lo_text);
}

void CheckFinite(double value, const char* what) {
  if (!std::isfinite(value))
    throw std::invalid_argument(std::string("a particle system's ") + what + " must be finite");
}

}  // namespace

void ParticleMainSettings::Check() const {
  CheckAtLeast(duration, 0.05f, "0.05", "duration");
  CheckAtLeast(startLifetime, 0, "0", "startLifetime");
  CheckFinite(startSpeed, "startSpeed");
  CheckAtLeast(startSize, 0, "0", "startSize");
  CheckAtLeast(maxParticles, 0, "0", "maxParticles");
  CheckAtLeast(simulationSpeed, 0, "0", "simulationSpeed");
}

void ParticleEmissionSettings::Check() const {
  CheckAtLeast(rateOverTime, 0, "0", "rateOverTime");
}

// Resuming from a pause keeps the time, the owed fraction and whether the run still emits. A start
// from Stopped resets these but keeps particles that are still alive.
void ParticleSimulation::Play() {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  emitting_ = true;
  played_ = true;
  time_ = 0;
  owed_ = 0;
}

void ParticleSimulation::Stop() {
  state_ = State::Stopped;
  emitting_ = false;
}

void ParticleSimulation::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSimulation::Clear() {
  particles_.clear();
}

void ParticleSimulation::Emit(int count) {
  Spawn(std::min(std::max(count, 0), Room()));
}

// Negative when maxParticles was lowered below the living count: 100 alive with a maximum of 60
// gives -40, and nothing is spawned.
int ParticleSimulation::Room() const {
  return std::max(main->maxParticles, 0) - ParticleCount();
}

void ParticleSimulation::SetRandomSeed(uint32_t seed) {
  seed_ = seed;
  random_.seed(seed);
}

// Takes two random numbers per particle, z and then the angle; changing their number or order
// changes what a seed produces.
void ParticleSimulation::Spawn(int count) {
  const ParticleMainSettings& m = *main;
  const float speed = std::isfinite(m.startSpeed) ? m.startSpeed : 0.f;
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  for (int i = 0; i < count; ++i) {
    // Uniform over the sphere: z uniform in -1..1, the angle around z uniform.
    const float z = unit(random_);
    const float angle = unit(random_) * std::numbers::pi_v<float>;
    // Radius of the unit sphere's circle at height z, so the direction has length 1: z = 0.6 gives
    // r = 0.8.
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    Particle p;
    p.velocity = Vector3{r * std::cos(angle), r * std::sin(angle), z} * speed;
    p.startSize = AtLeastZero(m.startSize);
    p.startColor = m.startColor;
    p.startLifetime = AtLeastZero(m.startLifetime);
    p.color = p.startColor;
    particles_.push_back(p);
  }
}

void ParticleSimulation::Age(float seconds) {
  const ParticleColorOverLifetime& over = *colorOverLifetime;
  const ColorGradient* gradient = over.enabled ? over.color.get() : nullptr;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.position += p.velocity * seconds;
    if (gradient)
      p.color =
          p.startColor * gradient->Evaluate(p.startLifetime > 0 ? p.age / p.startLifetime : 1);
  }
  // A particle dies on reaching its lifetime, so one with lifetime 0 goes at its first ageing. The
  // negated test also removes a particle whose age or lifetime is NaN.
  std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.startLifetime); });
}

void ParticleSimulation::Advance(double seconds) {
  if (state_ == State::Paused || !(seconds > 0) || !std::isfinite(seconds)) return;
  // Ageing comes before spawning, so new particles stay at their starting point until the next
  // step. It also runs when stopped, letting the remaining particles die out.
  Age(static_cast<float>(seconds));
  if (state_ == State::Playing && emitting_) {
    const ParticleMainSettings& m = *main;
    const double duration = std::max(static_cast<double>(m.duration), kShortestRun);
    // A run that ends within this step emits only up to its end.
    const double emitting_for = m.loop ? seconds : std::min(seconds, duration - time_);
    const float rate = emission->enabled && std::isfinite(emission->rateOverTime)
                           ? AtLeastZero(emission->rateOverTime)
                           : 0.f;
    // Fractions carry over between steps: at 10 per second, a step of 0.25 s owes 2.5, spawns 2
    // and keeps 0.5, so the next spawns 3. The time is negative if duration was cut below time_
    // during the run, hence the max.
    owed_ += rate * std::max(emitting_for, 0.0);
    const double due = std::floor(owed_);
    owed_ -= due;  // what finds no room is dropped
    // The minimum is taken as a double because due may exceed the range of int.
    Spawn(static_cast<int>(std::min(due, static_cast<double>(std::max(Room(), 0)))));
    time_ += seconds;
    if (time_ >= duration) {
      if (m.loop) {
        time_ = Repeat(time_, duration);
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
  // A run that has ended still counts as playing until its last particle dies.
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSimulation::Simulate(double seconds, bool restart) {
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::invalid_argument("a particle system simulates 0 or more seconds");
  // Stop is needed because Play would merely resume a paused run. The random generator is not
  // reseeded, so a repeated restart continues its sequence.
  if (restart) {
    Clear();
    Stop();
  }
  Play();
  constexpr double kStep = 1.0 / 30;
  constexpr double kMostSteps = 100000;
  // 0.05 s gives 2 steps of 0.025 s, and 0 s gives none, so nothing is divided by zero. Beyond
  // 100000 steps, about 3333 s, the steps grow longer instead.
  const double steps = std::min(std::ceil(seconds / kStep), kMostSteps);
  for (double i = 0; i < steps; ++i) Advance(seconds / steps);
  Pause();
}

}  // namespace engine
