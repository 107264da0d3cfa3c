/*
 * Brings plain socket calls and OpenSSL calls to one set of outcomes, so callers need not know
 * which kind of connection they hold. Plain results pass through SocketResult and TLS results
 * through TlsResult. The presence of tls_ picks the path, so on a TLS listener Handshake must have
 * returned kDone before Read or Write is used.
 */
#include "tools/server_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tools {
namespace {

using Transfer = ServerConnection::Transfer;
using Io = ServerConnection::Io;

// An address of another family leaves port as the caller set it and ip empty.
void DescribeAddress(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

Transfer SocketResult(ssize_t result) {
  if (result > 0) return {Io::kDone, static_cast<size_t>(result)};
  if (result == 0) return {Io::kClosed};
  // An interrupted call counts as not ready, so the caller simply waits and tries again. Write
  // turns this kWantRead into kWantWrite.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {Io::kWantRead};
  return {Io::kFailed};
}

// OpenSSL takes lengths as int.
int Clamp(size_t size) {
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

}  // namespace

ServerConnection::ServerConnection(int socket, SSL_CTX* tls) : socket_(socket) {
  ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
  if (!tls) {
    handshaken_ = true;
    return;
  }
  tls_ = SSL_new(tls);
  if (tls_ && SSL_set_fd(tls_, socket_) == 1) {
    SSL_set_accept_state(tls_);
  } else {
    SSL_free(tls_);
    tls_ = nullptr;  // the handshake fails
  }
}

ServerConnection::~ServerConnection() {
  // SSL_set_fd does not hand the socket over, so freeing the TLS state leaves it open and it is
  // closed separately.
  if (tls_) SSL_free(tls_);
  ::close(socket_);
}

Io ServerConnection::Handshake() {
  if (handshaken_) return Io::kDone;
  if (!tls_) return Io::kFailed;
  // SSL_get_error also looks at the thread's error queue, where an entry left by another
  // connection would be taken for a failure of this one.
  ERR_clear_error();
  const int result = SSL_do_handshake(tls_);
  if (result == 1) {
    handshaken_ = true;
    return Io::kDone;
  }
  const Io io = TlsResult(result, true).io;
  // A peer that leaves in the middle of the handshake never had a usable connection, so this is a
  // failure and not an orderly end.
  return io == Io::kClosed ? Io::kFailed : io;
}

Transfer ServerConnection::TlsResult(int result, bool reading) {
  if (result > 0) return {Io::kDone, static_cast<size_t>(result)};
  switch (SSL_get_error(tls_, result)) {
    case SSL_ERROR_WANT_READ:
      return {Io::kWantRead};
    case SSL_ERROR_WANT_WRITE:
      return {Io::kWantWrite};
    case SSL_ERROR_ZERO_RETURN:
      return {Io::kClosed};
    case SSL_ERROR_SYSCALL:
      // A peer that closes without close_notify, as many do.
      if (reading && ERR_peek_error() == 0) return {Io::kClosed};
      [[fallthrough]];
    default:
      ERR_clear_error();
      return {Io::kFailed};
  }
}

Transfer ServerConnection::Read(char* into, size_t size) {
  // recv returns 0 for an empty buffer, which SocketResult would report as a closed peer.
  if (size == 0) return {Io::kDone};
  if (!tls_) return SocketResult(::recv(socket_, into, size, 0));
  ERR_clear_error();
  return TlsResult(SSL_read(tls_, into, Clamp(size)), true);
}

Transfer ServerConnection::Write(const char* from, size_t size) {
  if (size == 0) return {Io::kDone};
  if (!tls_) {
    // MSG_NOSIGNAL makes a send to a peer that has gone return an error instead of raising
    // SIGPIPE, which by default ends the process.
    Transfer sent = SocketResult(::send(socket_, from, size, MSG_NOSIGNAL));
    if (sent.io == Io::kWantRead) sent.io = Io::kWantWrite;
    if (sent.io == Io::kClosed) sent.io = Io::kFailed;
    return sent;
  }
  ERR_clear_error();
  const Transfer sent = TlsResult(SSL_write(tls_, from, Clamp(size)), false);
  return sent.io == Io::kClosed ? Transfer{Io::kFailed} : sent;
}

// Polling the socket does not show bytes OpenSSL has already decrypted, so
// RequestStream::is_readable asks here before it waits.
bool ServerConnection::HasBufferedInput() const {
  return tls_ && SSL_pending(tls_) > 0;
}

void ServerConnection::ShutdownWrite() {
  // OpenSSL does not allow a shutdown during the handshake.
  if (tls_ && handshaken_) {
    ERR_clear_error();
    SSL_shutdown(tls_);  // best effort: the socket may not take it at once
    ERR_clear_error();
  }
  ::shutdown(socket_, SHUT_WR);
}

// Reads the bare socket even under TLS, as the bytes are thrown away and need no decrypting.
Io ServerConnection::DiscardInput() {
  char bytes[16 * 1024];
  while (true) {
    const Transfer got = SocketResult(::recv(socket_, bytes, sizeof bytes, 0));
    if (got.io != Io::kDone) return got.io;
  }
}

void ServerConnection::PeerAddress(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // Set first, so a failed lookup reports an empty ip and port -1.
  ip.clear();
  port = -1;
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    DescribeAddress(address, ip, port);
}

void ServerConnection::LocalAddress(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ip.clear();
  port = -1;
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    DescribeAddress(address, ip, port);
}

}  // namespace tools
