#pragma once
// The particles of one particle system, simulated on the CPU in the system's
// local space. Particles are emitted at the emission rate (and by Emit) at
// the origin, each with the start speed in a random direction (uniform over
// the sphere, from a seeded generator, so a seed gives the same particles),
// move in a straight line, age and die at the end of their lifetime. Nothing
// is drawn: the particles are numbers for Lua and the renderer's bounds.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/math.h"
#include "engine/render/color_gradient.h"

namespace engine {

// The settings every particle system has. Check refuses values out of range
// (Lua and scene files go through it); values set past it count as their
// range's lowest value (0 particles, no time) rather than fail.
struct ParticleMainSettings {
  float duration = 5;  // seconds of one emission run; above 0
  bool loop = true;    // a run that ends starts again
  float startLifetime = 5;
  float startSpeed = 5;  // units per second
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  int maxParticles = 1000;    // emission stops while this many live
  float simulationSpeed = 1;  // simulated seconds per second of the engine clock
  bool playOnAwake = true;    // starts in the system's first frame

  // Throws std::invalid_argument naming a setting out of its range: a
  // duration of at least 0.05 s; lifetime, size, count and simulation speed
  // 0 or more; every number finite.
  void Check() const;

  template <class V>
  static void Settings(V& v) {
    using M = ParticleMainSettings;
    v("duration", &M::duration);
    v("loop", &M::loop);
    v("startLifetime", &M::startLifetime);
    v("startSpeed", &M::startSpeed);
    v("startSize", &M::startSize);
    v("startColor", &M::startColor);
    v("maxParticles", &M::maxParticles);
    v("simulationSpeed", &M::simulationSpeed);
    v("playOnAwake", &M::playOnAwake);
  }
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10;  // particles per simulated second

  // Throws std::invalid_argument for a rate below 0 or not finite.
  void Check() const;

  template <class V>
  static void Settings(V& v) {
    v("enabled", &ParticleEmissionSettings::enabled);
    v("rateOverTime", &ParticleEmissionSettings::rateOverTime);
  }
};

struct ParticleColorOverLifetime {
  bool enabled = false;
  // Multiplies the start colour, evaluated at age over lifetime; null: white.
  std::shared_ptr<ColorGradient> color = std::make_shared<ColorGradient>();

  // The gradient's keys and mode; white when there is none.
  ColorGradient Gradient() const { return color ? *color : ColorGradient(); }
  // Into the gradient held, so one handed out (to Lua) shows the new keys.
  void SetGradient(const ColorGradient& gradient) {
    if (color)
      *color = gradient;
    else
      color = std::make_shared<ColorGradient>(gradient);
  }

  // The gradient is listed by value: a copy gets a gradient of its own.
  template <class V>
  static void Settings(V& v) {
    v("enabled", &ParticleColorOverLifetime::enabled);
    v("color", &ParticleColorOverLifetime::Gradient, &ParticleColorOverLifetime::SetGradient);
  }
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startSize = 1;
  Color startColor;
  Color color;  // start colour times the colour over lifetime
  float age = 0;
  float startLifetime = 0;
  float RemainingLifetime() const { return startLifetime - age; }
};

class ParticleSimulation {
 public:
  enum class State { Stopped, Playing, Paused };

  // Shared, so a settings object handed out (to Lua) keeps writing to this system.
  std::shared_ptr<ParticleMainSettings> main = std::make_shared<ParticleMainSettings>();
  std::shared_ptr<ParticleEmissionSettings> emission = std::make_shared<ParticleEmissionSettings>();
  std::shared_ptr<ParticleColorOverLifetime> colorOverLifetime =
      std::make_shared<ParticleColorOverLifetime>();

  // Stopped: a new run from time 0; paused: goes on where it was; playing: nothing.
  void Play();
  // Stops emitting; the living particles live out their lifetime.
  void Stop();
  // Holds a playing system, particles included, until Play.
  void Pause();
  // Removes every particle.
  void Clear();
  // Adds count particles at once, in any state, up to maxParticles.
  void Emit(int count);
  // Moves the simulation on by simulated seconds (not scaled by
  // simulationSpeed; the caller does that). Nothing moves while paused.
  void Advance(double seconds);
  // From a fresh start (restart) or from where it is, simulates seconds in
  // steps of at most 1/30 s, then pauses.
  void Simulate(double seconds, bool restart = true);

  State CurrentState() const { return state_; }
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return state_ == State::Stopped; }
  // Playing and within an emission run.
  bool IsEmitting() const { return state_ == State::Playing && emitting_; }
  bool HasPlayed() const { return played_; }
  // Seconds into the current run.
  double Time() const { return time_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  uint32_t RandomSeed() const { return seed_; }
  // Restarts the direction generator.
  void SetRandomSeed(uint32_t seed);

 private:
  int Room() const;
  void Spawn(int count);
  void Age(float seconds);

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool played_ = false;
  double time_ = 0;
  double owed_ = 0;  // fraction of a particle the rate has built up
  std::vector<Particle> particles_;
  uint32_t seed_ = 1;
  std::mt19937 random_{1};
};

}  // namespace engine
