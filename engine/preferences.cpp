#include "engine/preferences.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/bounded_json.h"
#include "engine/hex.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"

namespace engine {
namespace {

void (*g_before_rename)() = nullptr;

constexpr const char* kHexMember = "hex";
using namespace std::string_view_literals;
// The sv suffix keeps the leading NUL as part of the mark; built from a plain char pointer, the
// view would end at that NUL and be empty.
constexpr std::string_view kHexKeyMark = "\0hex:"sv;

// Well-formed UTF-8 as JSON requires it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length;
    unsigned char low = 0x80, high = 0xbf;  // range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      // Some lead bytes narrow the range of the second byte: e0 80 80 would be an overlong form
      // and ed a0 80 a surrogate, so both fail the test in the loop below.
      if (c == 0xe0) low = 0xa0;
      if (c == 0xed) high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      if (c == 0xf0) low = 0x90;
      if (c == 0xf4) high = 0x8f;
    } else {
      return false;
    }
    // Catches a sequence cut off at the end of the string before the loop reads past it. The
    // subtraction cannot wrap, because i is below the size here.
    if (s.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return false;
    }
    i += length;
  }
  return true;
}

nlohmann::json EncodeValue(const std::string& bytes) {
  if (IsUtf8(bytes)) return bytes;
  return nlohmann::json{{kHexMember, HexOf(bytes)}};
}

// The bytes of {"hex": "..."}; nothing when the object is not of that form.
std::optional<std::string> DecodeValue(const nlohmann::json& value) {
  if (value.size() != 1 || !value.contains(kHexMember) || !value[kHexMember].is_string())
    return std::nullopt;
  return BytesOfHex(value[kHexMember].get_ref<const std::string&>());
}

// Keys must be JSON strings: one that is not UTF-8, or that starts with the
// mark itself, is stored as the mark and its bytes in hex.
std::string EncodeKey(const std::string& key) {
  if (IsUtf8(key) && !key.starts_with(kHexKeyMark)) return key;
  return std::string(kHexKeyMark) + HexOf(key);
}

std::string DecodeKey(const std::string& stored) {
  if (!stored.starts_with(kHexKeyMark)) return stored;
  return BytesOfHex(std::string_view(stored).substr(kHexKeyMark.size())).value_or(stored);
}

}  // namespace

void Preferences::SetBeforeRenameHookForTesting(void (*hook)()) {
  g_before_rename = hook;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  RemoveStaleTemporaryFiles(file_);
  if (auto text = ReadWholeFile(file_)) Load(*text);
}

void Preferences::Load(const std::string& text) {
  try {
    auto json = ParseBoundedJson<nlohmann::json>(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    for (auto& [stored_key, value] : json.items()) {
      const std::string key = DecodeKey(stored_key);
      if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else if (value.is_number_integer()) {
        values_[key] = value.get<int64_t>();
      } else if (value.is_number_float()) {
        values_[key] = value.get<double>();
      } else if (value.is_object()) {
        if (auto bytes = DecodeValue(value))
          values_[key] = std::move(*bytes);
        else
          Log::Error("Preferences file " + file_.string() + ": the value of \"" + stored_key +
                     "\" is not a string, a number or {\"hex\": \"...\"}; skipped");
      }
    }
  } catch (const std::exception& e) {
    // Keep the unreadable file for inspection instead of overwriting it.
    auto aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Log::Error("Preferences file " + file_.string() + " could not be read (" + e.what() +
               "); starting empty");
    values_.clear();
  }
}

const Preferences::Value* Preferences::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Preferences::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  // Erasing a key that is not there changes nothing, so it does not cause a write.
  if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  if (auto* v = Find(key))
    if (auto* s = std::get_if<std::string>(v)) return *s;
  return fallback;
}

// A value of another type counts as absent and is not converted: after SetFloat("x", 3),
// GetInt("x") returns the fallback.
int64_t Preferences::GetInt(const std::string& key, int64_t fallback) const {
  if (auto* v = Find(key))
    if (auto* i = std::get_if<int64_t>(v)) return *i;
  return fallback;
}

double Preferences::GetFloat(const std::string& key, double fallback) const {
  if (auto* v = Find(key))
    if (auto* d = std::get_if<double>(v)) return *d;
  return fallback;
}

void Preferences::SetString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int64_t value) {
  values_[key] = value;
  dirty_ = true;
}

void Preferences::SetFloat(const std::string& key, double value) {
  values_[key] = value;
  dirty_ = true;
}

void Preferences::Save() {
  if (!dirty_) return;
  nlohmann::json json = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    auto& slot = json[EncodeKey(key)];
    if (auto* s = std::get_if<std::string>(&value))
      slot = EncodeValue(*s);
    else
      std::visit([&](auto& v) { slot = v; }, value);
  }
  // The flag is cleared only after the write has returned. If the write throws, the preferences
  // stay dirty and a later Save tries again.
  WriteFileAtomically(file_, json.dump(1), g_before_rename);
  dirty_ = false;
}

}  // namespace engine
