#pragma once
// The audio stand-in's result codes, stop modes and playback states.

namespace packages {

enum class AudioResult { Ok, NotFound, InvalidHandle, InvalidParameter };
// AllowFadeout lets a stopped event fade out (kFadeOutSeconds of its timeline)
// before it counts as stopped; Immediate stops it at once.
enum class StopMode { AllowFadeout, Immediate };
enum class PlaybackState { Playing, Stopping, Stopped };

inline constexpr double kFadeOutSeconds = 0.2;

}  // namespace packages
