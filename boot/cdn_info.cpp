#include "boot/cdn_info.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "boot/storage_layout.h"
#include "engine/bounded_json.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace boot {

using Json = nlohmann::ordered_json;

ReqCtxJsonData::ReqCtxJsonData(std::string version, std::string deviceId)
    : open_version(std::move(version)),
      device_id(std::move(deviceId)),
      user_id(
          std::to_string(engine::Engine::Current().Prefs().GetInt(std::string(kUserIdKey), 0))) {
  // Logs the members, because the parameters have been moved from by now.
  engine::Log::Line("ReqCtxJsonData.DeviceId: " + device_id);
  engine::Log::Line("ReqCtxJsonData.UserId: " + user_id);
}

std::string ReqCtxJsonData::ToJson() const {
  // The ordered JSON type keeps insertion order; the default one would sort device_id to the
  // front.
  Json body;
  body["open_version"] = open_version;
  body["device_id"] = device_id;
  body["user_id"] = user_id;
  // Bytes that are not UTF-8 (a device id from a broken source) are replaced,
  // never a reason to send nothing.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

RespCtxJsonData RespCtxJsonData::Parse(std::string_view json) {
  Json answer;
  try {
    answer = engine::ParseBoundedJson<Json>(json);
  } catch (const engine::JsonTooDeep& e) {
    throw MalformedAnswer(std::string("the CDN information is ") + e.what());
  } catch (const Json::exception&) {
    throw MalformedAnswer("the CDN information is not a JSON object");
  }
  if (!answer.is_object()) throw MalformedAnswer("the CDN information is not a JSON object");
  RespCtxJsonData data;
  if (auto it = answer.find("rcode"); it != answer.end()) {
    const bool fits =
        it->is_number_integer() &&
        (it->is_number_unsigned() ? it->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                  : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) throw MalformedAnswer("the CDN information's \"rcode\" is not a 32-bit integer");
    data.rcode = static_cast<int32_t>(it->get<int64_t>());
  }
  for (auto [name, field] :
       {std::pair{"id", &RespCtxJsonData::id}, std::pair{"catalogue", &RespCtxJsonData::catalogue},
        std::pair{"statement", &RespCtxJsonData::statement}}) {
    auto it = answer.find(name);
    if (it == answer.end()) continue;
    if (!it->is_string())
      throw MalformedAnswer(std::string("the CDN information's \"") + name + "\" is not a string");
    data.*field = it->get<std::string>();
  }
  return data;
}

}  // namespace boot
