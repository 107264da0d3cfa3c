// m3pack keygen: a new Ed25519 key pair that signs publications.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "cdn/publication_statement.h"
#include "engine/io/atomic_file.h"
#include "tools/pack_command.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPrivateKeyName = "publication-key.pem";
constexpr const char* kPublicKeyName = "publication-key.pub.txt";

std::runtime_error WriteError(const fs::path& file, int error) {
  return std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
}

// The private key, readable by its owner only from its first byte on, put in
// place whole and never over an existing file: written to a temporary file,
// flushed, then hard-linked to its name (which fails when the name is taken).
void WritePrivateKey(const fs::path& file, const std::string& pem) {
  const fs::path temp = file.string() + ".tmp." + std::to_string(::getpid());
  // O_EXCL makes the open fail when the temporary name is taken, so the key does not land in an
  // older file that keeps its own permissions.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw WriteError(temp, errno);
  size_t done = 0;
  int error = 0;
  // A short write goes on from done, and EINTR leaves error at 0 so that the same bytes are tried
  // again; another failure ends the loop.
  while (done < pem.size() && error == 0) {
    const ssize_t n = ::write(fd, pem.data() + done, pem.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  // The flush comes before the link, so the final name does not appear before the key's bytes are
  // on disk. The first error is the one kept; the file is still closed and the temporary name
  // removed after it.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::link(temp.c_str(), file.c_str()) != 0) error = errno;
  ::unlink(temp.c_str());
  // The name can be taken between the check in Run and the link, so the refusal is needed here as
  // well.
  if (error == EEXIST) throw std::runtime_error(file.string() + " exists: not replaced");
  if (error != 0) throw WriteError(file, error);
}

// Both names are checked before the folder or a key is made, so a refusal leaves the disk
// unchanged.
void Run(const std::vector<std::string>& args, std::ostream& out) {
  const auto parsed = ReadCommandArguments(args, {"--out"}, 0);
  const fs::path folder = RequiredOption(parsed, "--out");
  const fs::path private_file = folder / kPrivateKeyName;
  const fs::path public_file = folder / kPublicKeyName;
  for (const auto& file : {private_file, public_file}) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link that points nowhere still counts as
    // taken; following it would report the file as missing.
    if (fs::exists(fs::symlink_status(file, ec)))
      throw std::runtime_error(file.string() + " exists: not replaced (a key is not regenerated)");
  }
  fs::create_directories(folder);
  const cdn::PublicationKeyPair pair = cdn::GeneratePublicationKey();
  // The private half goes first: if it cannot be written, the throw comes before a public key
  // without a partner is left in the folder.
  WritePrivateKey(private_file, pair.private_key_pem);
  engine::WriteFileAtomically(public_file, pair.public_key_hex + "\n");
  out << "wrote " << private_file.string() << " (the private key: keep it secret, give it to\n"
      << "m3pack publish --signing-key) and " << public_file.string() << "\n"
      << "public key " << pair.public_key_hex << " (for publicationKeys in config.json)\n";
}

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference.
const PackCommand& KeygenCommand() {
  static const PackCommand command{
      "keygen", "make a key pair that signs publications",
      "usage: m3pack keygen --out DIR\n"
      "  Writes a new Ed25519 key pair: DIR/publication-key.pem, the private key (PKCS#8\n"
      "  PEM, readable by its owner only) for m3pack publish --signing-key, and\n"
      "  DIR/publication-key.pub.txt, the public key as 64 hex digits for the build's\n"
      "  config.json (publicationKeys) and m3pack verify --public-key. Refuses to replace\n"
      "  either file.",
      &Run};
  return command;
}

}  // namespace tools
