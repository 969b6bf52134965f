/*
 * Runs a small TLS server on the loopback address, with a certificate made at construction. One
 * thread polls the listener and starts a thread for each connection, which reads one request head,
 * records it, looks its path up among the answers, replies and closes. The answers and the records
 * are shared with the test under one mutex, and stopping_ ends the waiting loops. An answer must
 * be set before the client asks for its path, or the reply is a 404.
 */
#include "tests/support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace plankrun::testing {

namespace {

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test HTTPS server: ") + what);
}

void add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate stands as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  require(extension != nullptr && X509_add_ext(cert, extension, -1) == 1, "cannot add a certificate extension");
  // X509_add_ext stores a copy, so this one still has to be freed here.
  X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1, written to `pem`, in a new context.
SSL_CTX* make_context(const std::filesystem::path& pem) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  require(key != nullptr, "cannot make a key");
  X509* cert = X509_new();
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  add_extension(cert, NID_basic_constraints, "critical,CA:TRUE");
  // Clients that connect by address match it against this IP entry.
  add_extension(cert, NID_subject_alt_name, "IP:127.0.0.1");
  // The signature covers the names, dates, key and extensions, so they must all be set before it.
  require(X509_sign(cert, key, EVP_sha256()) > 0, "cannot sign the certificate");

  BIO* file = BIO_new_file(pem.c_str(), "w");
  require(file != nullptr && PEM_write_bio_X509(file, cert) == 1, "cannot write the certificate");
  // Freeing the BIO flushes and closes the file, so a client can load the certificate once the
  // constructor is done.
  BIO_free(file);

  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  require(
      context != nullptr && SSL_CTX_use_certificate(context, cert) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1,
      "cannot set up TLS");
  // The context holds its own references to both, so only the local ones are dropped.
  X509_free(cert);
  EVP_PKEY_free(key);
  return context;
}

const char* reason_of(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

// False means the connection failed or closed; the caller then sends nothing more.
bool send_all(SSL* ssl, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HttpsServer::HttpsServer() : certificate_(folder_ / "server.pem") {
  signal(SIGPIPE, SIG_IGN);  // a client that went away must not end the test
  context_ = make_context(certificate_);
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  require(listener_ >= 0, "cannot make a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  require(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 16) == 0,
          "cannot listen on 127.0.0.1");
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses the listener and the context at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

HttpsServer::~HttpsServer() {
  // The order matters: once the acceptor is joined no thread can be added to connections_ while it
  // is walked, and the listener and context go only after their last user has ended.
  stopping_ = true;
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

void HttpsServer::answer(const std::string& path, HttpAnswer answer) {
  std::lock_guard lock(mutex_);
  // A later call for the same path replaces the earlier answer.
  answers_[path] = std::move(answer);
}

std::string HttpsServer::origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> HttpsServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> HttpsServer::heads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

void HttpsServer::accept_loop() {
  while (!stopping_) {
    pollfd wait{listener_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stopping_; a blocking accept could hold up the
    // destructor's join for good.
    if (poll(&wait, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    connections_.emplace_back([this, client] { serve(client); });
  }
}

void HttpsServer::serve(int client) {
  // A client that stays silent for 5 seconds fails its read, so its thread does not wait on it
  // forever.
  timeval timeout{5, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, client);
  std::string request;
  if (SSL_accept(ssl) == 1) {
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
  }
  const std::size_t method_end = request.find(' ');
  // A missing first space carries through, so an empty or broken request is neither recorded nor
  // answered. In "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives the path "/a".
  const std::size_t path_end = method_end == std::string::npos ? method_end : request.find(' ', method_end + 1);
  if (path_end != std::string::npos) {
    const std::string method = request.substr(0, method_end);
    const std::string path = request.substr(method_end + 1, path_end - method_end - 1);
    HttpAnswer reply;
    {
      // The answer is copied under the lock so that a slow or stalled send does not block the test
      // or other connections.
      std::lock_guard lock(mutex_);
      requests_.push_back(method + " " + path);
      heads_.push_back(request.substr(0, request.find("\r\n\r\n") + 2));
      const auto found = answers_.find(path);
      if (found != answers_.end())
        reply = found->second;
      else
        reply.status = 404, reply.body = "not found";
    }
    // A stalling answer announces ten times what it sends: 100 bytes under a length of 1000 keep
    // the client waiting for more.
    const std::size_t announced = reply.stall ? reply.body.size() * 10 : reply.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n";
    // HEAD gets the same head, length included, but no body.
    const bool sent = send_all(ssl, head) && (method == "HEAD" || send_all(ssl, reply.body));
    if (sent && reply.stall) {
      // Hold on until the client closes (a read then ends) or the server stops.
      timeval tick{0, 50000};
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
      // A read that merely times out goes round again, so stopping_ is looked at about every 50
      // ms.
      while (!stopping_) {
        char byte;
        const int n = SSL_read(ssl, &byte, 1);
        if (n <= 0 && SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ && errno != EAGAIN && errno != EWOULDBLOCK) break;
        // SSL_get_error also looks at the thread's error queue, so old entries would distort the
        // next result.
        ERR_clear_error();
      }
    } else if (sent) {
      SSL_shutdown(ssl);
    }
  }
  // SSL_set_fd leaves the socket with the caller, so it needs its own close.
  SSL_free(ssl);
  close(client);
}

}  // namespace plankrun::testing
