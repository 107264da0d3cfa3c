/*
 * Writes JSON as indented text by walking it recursively and appending to one string.
 * SceneJsonText starts Put at depth 0 and ends the text with a newline.
 */
#include "engine/scene_data/scene_json_text.h"

#include <algorithm>

namespace engine {
namespace {

bool IsPlain(const SceneJson& j) {
  return !j.is_object() && !j.is_array();
}

void Put(const SceneJson& j, int depth, std::string& out) {
  // At depth 1 members are indented by 4 spaces and the closing bracket by 2, level with the line
  // that opened it.
  const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
  const std::string closing(static_cast<size_t>(depth) * 2, ' ');
  if (j.is_object()) {
    if (j.empty()) return void(out += "{}");
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      // Dumping the key quotes and escapes it; invalid UTF-8 is replaced, where the default
      // handler would throw.
      out += indent +
             SceneJson(it.key()).dump(-1, ' ', false, SceneJson::error_handler_t::replace) + ": ";
      Put(it.value(), depth + 1, out);
    }
    out += "\n" + closing + "}";
  } else if (j.is_array()) {
    if (j.empty()) return void(out += "[]");
    // [0, 1.5, 0] stays on one line; a ninth value, or one nested object, puts every element on
    // its own line.
    if (std::all_of(j.begin(), j.end(), IsPlain) && j.size() <= 8) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        Put(j[i], depth + 1, out);
      }
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      out += indent;
      Put(j[i], depth + 1, out);
    }
    out += "\n" + closing + "]";
  } else {
    out += j.dump(-1, ' ', false, SceneJson::error_handler_t::replace);
  }
}

}  // namespace

std::string SceneJsonText(const SceneJson& json) {
  std::string out;
  Put(json, 0, out);
  out += "\n";
  return out;
}

}  // namespace engine
