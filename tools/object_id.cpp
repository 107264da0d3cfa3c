/*
 * Accepts exactly one spelling per object id, so uppercase digits fail the check.
 */
#include "tools/object_id.h"

namespace tools {

bool IsObjectId(std::string_view name) {
  if (name.size() != kObjectIdLength) return false;
  for (char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace tools
