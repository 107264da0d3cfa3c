#pragma once
// One accepted connection of the development CDN: a non-blocking socket,
// with TLS on top or not. Every operation returns at once, saying what it
// waits for; whoever owns the connection waits (a waiting room for many, a
// worker for one).

#include <openssl/ssl.h>

#include <cstddef>
#include <string>

namespace tools {

class ServerConnection {
 public:
  enum class Io {
    kDone,       // bytes moved (or the handshake is complete)
    kWantRead,   // try again once the socket is readable
    kWantWrite,  // try again once the socket is writable
    kClosed,     // the peer ended the connection
    kFailed,
  };
  struct Transfer {
    Io io;
    size_t bytes = 0;
  };

  // Takes the socket (and closes it). tls: the context of the listener, or
  // null for plain HTTP.
  ServerConnection(int socket, SSL_CTX* tls);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  int Socket() const { return socket_; }
  // Until kDone, for TLS; plain connections have no handshake.
  Io Handshake();
  Transfer Read(char* into, size_t size);
  // TLS writes either all of size or nothing (retry with the same bytes).
  Transfer Write(const char* from, size_t size);
  // Bytes TLS has taken off the socket that a Read would return at once.
  bool HasBufferedInput() const;
  // Says that nothing more will be sent (TLS close_notify, then FIN);
  // reading stays possible.
  void ShutdownWrite();
  // Takes whatever has arrived off the socket, unread, after ShutdownWrite:
  // kWantRead once nothing is left, kClosed at the peer's end.
  Io DiscardInput();

  // The addresses of the two ends, as the HTTP library reports them.
  void PeerAddress(std::string& ip, int& port) const;
  void LocalAddress(std::string& ip, int& port) const;

 private:
  Transfer TlsResult(int result, bool reading);

  int socket_;
  SSL* tls_ = nullptr;
  bool handshaken_ = false;
};

}  // namespace tools
