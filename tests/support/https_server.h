#pragma once
// A small HTTPS server on 127.0.0.1 for the tests of downloads and release
// checks: a self-signed certificate made at start (its file is handed to
// curl through CURL_CA_BUNDLE), fixed answers by request path, and a log of
// the requests it saw.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace plankrun::testing {

struct HttpAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Sends the headers and the body, announcing ten times its length, then
  // holds the connection open until the client goes or the server stops.
  bool stall = false;
};

class HttpsServer {
 public:
  HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;
  ~HttpsServer();

  // The answer for requests of that path (any method); others get 404.
  void answer(const std::string& path, HttpAnswer answer);

  // "https://127.0.0.1:<port>"
  std::string origin() const;
  // The PEM file of the server's certificate.
  const std::filesystem::path& certificate() const { return certificate_; }
  // "METHOD path" of every request so far, in order.
  std::vector<std::string> requests() const;
  // The whole head (request line and header lines) of every request so far.
  std::vector<std::string> heads() const;

 private:
  void accept_loop();
  void serve(int socket);

  TempDir folder_;
  std::filesystem::path certificate_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, HttpAnswer> answers_;
  std::vector<std::string> requests_;
  std::vector<std::string> heads_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace plankrun::testing
