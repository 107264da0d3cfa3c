#pragma once
// A small skeleton for the tests: a three-bone arm whose world transforms are
// worked out by hand in skeleton_pose_test.cpp, three slots (a body region, a
// clipping window that is off in the setup pose, a hand with a region and a
// mesh), and animations with known values.
//
// Bones: root at the origin; upper at (10, 0) turned 90 degrees; lower at
// (20, 0) along upper, turned -90 degrees and stretched twice along its x.
// In the setup pose lower maps a point (x, y) of its own to (2x + 10, y + 20).

#include <memory>

#include "skeleton/skeleton_json.h"

namespace skeletontest {

inline constexpr const char* kArmSkeleton = R"json({
  "format": 1,
  "name": "arm",
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "x": 10, "rotation": 90, "length": 20},
    {"name": "lower", "parent": "upper", "x": 20, "rotation": -90, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "clip", "bone": "root"},
    {"name": "hand", "bone": "lower", "attachment": "open", "color": [1, 0.5, 0, 0.5]}
  ],
  "attachments": {
    "body": {"body": {"width": 40, "height": 20, "uv": [0, 0, 0.5, 0.25]}},
    "clip": {"window": {"type": "clipping", "end": "hand", "vertices": [0, 0, 10, 0, 10, 30, 0, 30]}},
    "hand": {
      "open": {"width": 4, "height": 2},
      "fist": {"type": "mesh", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1],
               "triangles": [0, 1, 2]}
    }
  },
  "animations": {
    "wave": {
      "bones": {
        "upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"},
                             {"time": 2, "angle": -90}]},
        "lower": {"translate": [{"time": 0}, {"time": 2, "x": 10, "y": -4}]},
        "root": {"scale": [{"time": 1, "x": 2, "y": 0.5}]}
      }
    },
    "idle": {"bones": {"upper": {"rotate": [{"angle": 30}]}}},
    "grab": {"slots": {"hand": {"attachment": [{"time": 0, "name": "fist"}, {"time": 1, "name": null}]}}}
  }
})json";

inline std::shared_ptr<skeleton::SkeletonData> ArmData() {
  return skeleton::ReadSkeletonJson(kArmSkeleton, "arm.json");
}

}  // namespace skeletontest
