#pragma once
// A camera on a scene object: a perspective or orthographic view that turns
// screen points into rays and world points, and back. The headless engine
// renders nothing: the clear settings, culling mask, depth order and target
// texture are kept for Lua, and a camera with a target texture leaves its
// pixels as Lua or C++ wrote them.

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/ray.h"
#include "engine/render/render_texture.h"
#include "engine/settings_fields.h"

namespace engine {

class Engine;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

constexpr auto EnumNamesOf(CameraClearFlags) {
  return std::to_array<EnumName<CameraClearFlags>>({{"Skybox", CameraClearFlags::Skybox},
                                                    {"SolidColor", CameraClearFlags::SolidColor},
                                                    {"Depth", CameraClearFlags::Depth},
                                                    {"Nothing", CameraClearFlags::Nothing}});
}

// The target texture is an asset a scene file names; files find render
// textures only through a loader added for them (engine/scene_data/scene_assets.h).
class Camera : public Behaviour {
  M3_SCENE_SETTINGS(Camera)

 public:
  template <class V>
  static void Settings(V& v) {
    v("forward", &Camera::forward);
    v("up", &Camera::up);
    v(
        "fieldOfView", [](const Camera& c) { return c.fieldOfView; }, &Camera::SetFieldOfView);
    v("orthographic", &Camera::orthographic);
    v(
        "orthographicSize", [](const Camera& c) { return c.orthographicSize; },
        &Camera::SetOrthographicSize);
    v("nearClipPlane", &Camera::nearClipPlane);
    v("farClipPlane", &Camera::farClipPlane);
    v("depth", &Camera::depth);
    v("cullingMask", &Camera::cullingMask);
    v("clearFlags", &Camera::clearFlags);
    v("backgroundColor", &Camera::backgroundColor);
    v("targetTexture", &Camera::targetTexture);
  }

  // The name of the object whose camera is the main one when it has one.
  static constexpr const char* kMainCameraName = "Main Camera";

  Vector3 forward{0.f, 0.f, 1.f};  // viewing direction
  Vector3 up{0.f, 1.f, 0.f};       // the screen's up, need not be square to forward
  float fieldOfView = 60.f;        // vertical, in degrees, when perspective
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view's height in units, when orthographic
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0;                     // cameras draw in rising depth order
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers it shows
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.f};
  Ref<RenderTexture> targetTexture;  // null: the screen

  // Both throw std::invalid_argument for a value that is not finite and above 0.
  void SetFieldOfView(float degrees);
  void SetOrthographicSize(float half_height);

  // Screen width over height, from the engine's screen.
  float Aspect() const;

  // The ray from the camera through a screen point in pixels (origin at the
  // bottom left; z is ignored). The screen's centre gives `forward`; an
  // orthographic camera's rays are all parallel to it.
  Ray ScreenPointToRay(Vector3 screen_point) const;
  // The world point seen at a screen point in pixels, screen_point.z units
  // in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen_point) const;
  // The screen point in pixels where a world point shows; z is its distance
  // in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world_point) const;

  // The enabled camera on an active object named "Main Camera", else the
  // first enabled camera on an active object; null when there is none.
  static Ref<Camera> Main(const Engine& engine);

 private:
  struct View;
  View ViewFrame() const;
};

}  // namespace engine
