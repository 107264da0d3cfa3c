#include "engine/bounded_json.h"

#include <string>

namespace engine {

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}

template <class Json>
Json ParseBoundedJson(std::string_view text, typename Json::parser_callback_t callback) {
  using Event = typename Json::parse_event_t;
  // depth counts the containers open around the one that starts.
  auto bounded = [&callback](int depth, Event event, Json& parsed) {
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth)
      throw JsonTooDeep();
    return callback ? callback(depth, event, parsed) : true;
  };
  return Json::parse(text, bounded);
}

template nlohmann::json ParseBoundedJson<nlohmann::json>(std::string_view,
                                                         nlohmann::json::parser_callback_t);
template nlohmann::ordered_json ParseBoundedJson<nlohmann::ordered_json>(
    std::string_view, nlohmann::ordered_json::parser_callback_t);

}  // namespace engine
