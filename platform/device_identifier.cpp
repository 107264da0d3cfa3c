/*
 * Hashes one line of text, the machine id or else a seed made from the host name, into a
 * fixed-length identifier. Nothing is stored: the value is stable because the same input gives the
 * same digest, so changing the prefix, the hash or the cut changes every device's identifier.
 */
#include "platform/device_identifier.h"

#include <openssl/sha.h>
#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

std::string HexDigest32(const std::string& seed) {
  // A fixed prefix keeps the answer from matching other programs' use of the
  // same machine id.
  std::string input = "m3shell-device-id:" + seed;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Half of the 32-byte digest is enough: 16 bytes at two digits each make 32 characters, high
  // nibble first, so 0xA7 gives "a7".
  for (int i = 0; i < 16; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0F]);
  }
  return out;
}

}  // namespace

std::string DeviceIdentifierFrom(const std::filesystem::path& machine_id_file,
                                 const std::string& fallback_seed) {
  std::ifstream in(machine_id_file);
  std::string line;
  if (in && std::getline(in, line) && !line.empty()) return HexDigest32(line);
  return HexDigest32(fallback_seed);
}

std::string DeviceUniqueIdentifier() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return DeviceIdentifierFrom("/etc/machine-id", std::string("host:") + host);
}

}  // namespace platform
