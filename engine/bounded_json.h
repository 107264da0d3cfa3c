#pragma once
// JSON that comes from outside the process (server answers, files anyone can
// edit) is parsed with its nesting bounded. Each '[' or '{' costs a node of
// the tree and a level of the parser's stack, so a text of nothing but '['
// would otherwise cost tens of bytes of memory for every byte read. The bound
// is checked as each container opens, before anything is built for it.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Levels of arrays and objects, the outermost one counted: far more than any
// JSON the shell reads needs (a handful), far less than could hurt.
inline constexpr int kMaxJsonDepth = 64;

// A text nested deeper than kMaxJsonDepth.
class JsonTooDeep : public std::runtime_error {
 public:
  JsonTooDeep();
};

// An object that names a key twice. The library keeps the last copy, other
// readers the first; a file or answer that does it is refused instead.
class JsonRepeatedKey : public std::runtime_error {
 public:
  explicit JsonRepeatedKey(std::string key);
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

enum class RepeatedKeys { Kept, Refused };

// Json::parse(text, callback) with the nesting bounded; callback, when given,
// is nlohmann's parser callback and sees every event as before. Throws
// JsonTooDeep, JsonRepeatedKey (when repeats are Refused), and whatever
// Json::parse and the callback throw (Json::parse_error for a text that is
// not JSON).
template <class Json>
Json ParseBoundedJson(std::string_view text, typename Json::parser_callback_t callback = nullptr,
                      RepeatedKeys repeats = RepeatedKeys::Kept);

extern template nlohmann::json ParseBoundedJson<nlohmann::json>(std::string_view,
                                                                nlohmann::json::parser_callback_t,
                                                                RepeatedKeys);
extern template nlohmann::ordered_json ParseBoundedJson<nlohmann::ordered_json>(
    std::string_view, nlohmann::ordered_json::parser_callback_t, RepeatedKeys);

}  // namespace engine
