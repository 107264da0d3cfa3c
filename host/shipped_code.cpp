/*
 * Looks a file up in the code store first and in the build's resources second, returning its
 * deciphered bytes from the first place that has it.
 */
#include "host/shipped_code.h"

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/game_core_config.h"

namespace host {

std::optional<std::string> ReadShippedCode(const std::string& store_key,
                                           const std::string& resource_name) {
  engine::Engine& engine = engine::Engine::Current();
  if (!GameCoreConfig::IsIgnoreCdnCode()) {
    if (auto bytes = ReadCipheredFile(CodeStoreFile(engine.PersistentDataFolder(), store_key)))
      return bytes;
  }
  auto asset = engine.BuildResources().LoadText(resource_name);
  if (!asset) return std::nullopt;
  // Deciphers in place: source and destination are the same buffer.
  Crypt::CryptInto(asset->bytes, asset->bytes.data());
  // The bytes are a member of asset, not a local variable, so without the move they would be
  // copied.
  return std::move(asset->bytes);
}

}  // namespace host
