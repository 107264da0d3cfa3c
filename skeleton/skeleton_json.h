#pragma once
// Reads skeleton data from its JSON text (the format is in README.md).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "skeleton/skeleton_data.h"

namespace skeleton {

// Why a skeleton file was refused: the file's name, where in the file (a
// path such as bones[2].parent) and what is wrong there.
class SkeletonDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws SkeletonDataError for text that is not JSON or not a valid
// skeleton. source_name names the file in messages and is the skeleton's
// name when the file gives none.
std::shared_ptr<SkeletonData> ReadSkeletonJson(std::string_view text,
                                               const std::string& source_name);

}  // namespace skeleton
