/*
 * Wraps nlohmann's parser in a callback that checks nesting and, on request, repeated keys, before
 * the caller's own callback sees the event. A stack of key sets follows the objects as they open
 * and close, and a failed check throws out of the parse. The template is built here for two JSON
 * types.
 */
#include "engine/bounded_json.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}

JsonRepeatedKey::JsonRepeatedKey(std::string key)
    : std::runtime_error("the key \"" + key + "\" is given twice in one object"),
      key_(std::move(key)) {}

template <class Json>
Json ParseBoundedJson(std::string_view text, typename Json::parser_callback_t callback,
                      RepeatedKeys repeats) {
  using Event = typename Json::parse_event_t;
  // Keys seen in each object being read, innermost last.
  std::vector<std::set<std::string>> open_objects;
  // depth counts the containers open around the one that starts.
  auto bounded = [&](int depth, Event event, Json& parsed) {
    // depth is 0 for the outermost container, so depth 63 is the 64th level and passes, while
    // depth 64 throws.
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth)
      throw JsonTooDeep();
    if (repeats == RepeatedKeys::Refused) {
      if (event == Event::object_start) open_objects.emplace_back();
      if (event == Event::object_end) open_objects.pop_back();
      if (event == Event::key) {
        const auto& key = parsed.template get_ref<const std::string&>();
        // In {"a":[{"a":1}]} each "a" enters its own object's set; in {"a":1,"a":2} the second
        // insert fails.
        if (!open_objects.back().insert(key).second) throw JsonRepeatedKey(key);
      }
    }
    return callback ? callback(depth, event, parsed) : true;
  };
  return Json::parse(text, bounded);
}

template nlohmann::json ParseBoundedJson<nlohmann::json>(std::string_view,
                                                         nlohmann::json::parser_callback_t,
                                                         RepeatedKeys);
template nlohmann::ordered_json ParseBoundedJson<nlohmann::ordered_json>(
    std::string_view, nlohmann::ordered_json::parser_callback_t, RepeatedKeys);

}  // namespace engine
