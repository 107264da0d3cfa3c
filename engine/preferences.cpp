#include "engine/preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace engine {
namespace {
void (*g_before_rename)() = nullptr;
}

void Preferences::SetBeforeRenameHookForTesting(void (*hook)()) {
  g_before_rename = hook;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto json = nlohmann::json::parse(text.str());
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    for (auto& [key, value] : json.items()) {
      if (value.is_string())
        values_[key] = value.get<std::string>();
      else if (value.is_number_integer())
        values_[key] = value.get<int64_t>();
      else if (value.is_number_float())
        values_[key] = value.get<double>();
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

std::optional<Preferences::Value> Preferences::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool Preferences::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto v = Find(key);
  if (v)
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return fallback;
}

int64_t Preferences::GetInt(const std::string& key, int64_t fallback) const {
  auto v = Find(key);
  if (v)
    if (auto* i = std::get_if<int64_t>(&*v)) return *i;
  return fallback;
}

double Preferences::GetFloat(const std::string& key, double fallback) const {
  auto v = Find(key);
  if (v)
    if (auto* d = std::get_if<double>(&*v)) return *d;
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
  for (auto& [key, value] : values_) std::visit([&, &k = key](auto& v) { json[k] = v; }, value);
  WriteFileAtomically(file_, json.dump(1), g_before_rename);
  dirty_ = false;
}

}  // namespace engine
