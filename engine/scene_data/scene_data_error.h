#pragma once
// What is wrong with a scene file, and where: the object's path in the file's
// tree and the key (with the path to it inside the component, "options[2].text").

#include <stdexcept>
#include <string>

namespace engine {

class SceneDataError : public std::runtime_error {
 public:
  SceneDataError(std::string object_path, std::string key, const std::string& what)
      : std::runtime_error(what), object_path_(std::move(object_path)), key_(std::move(key)) {}
  const std::string& ObjectPath() const { return object_path_; }
  const std::string& Key() const { return key_; }
  // "<source>: <object path>: <key>: <what>", the one line a failed load logs.
  std::string Line(const std::string& source) const;

 private:
  std::string object_path_;
  std::string key_;
};

}  // namespace engine
