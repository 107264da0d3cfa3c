#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The engine's identifier of this device: 32 lower-case hex digits, stable on
// one machine. Derived by hashing the machine id (never handed out raw), or
// the host name where the machine has no id file.
std::string DeviceUniqueIdentifier();

// The derivation, for tests: the hash of the first line of machine_id_file,
// or of fallback_seed when the file is missing or empty.
std::string DeviceIdentifierFrom(const std::filesystem::path& machine_id_file,
                                 const std::string& fallback_seed);

}  // namespace platform
