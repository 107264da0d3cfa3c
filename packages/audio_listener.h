#pragma once
// Where the audio stand-in hears from: counted by the runtime manager while
// enabled and active. The attenuation object, when set, is the scene object
// whose position distances would be measured from instead of this one's.

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/settings_fields.h"

namespace packages {

class AudioListener : public engine::Behaviour {
  M3_SCENE_SETTINGS(AudioListener)

 public:
  template <class V>
  static void Settings(V& v) {
    v("attenuationObject", &AudioListener::attenuationObject);
  }

  engine::Ref<engine::SceneObject> attenuationObject;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace packages
