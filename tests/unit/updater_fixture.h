/*
 * Lets updater tests run a download from end to end on one machine. A test packs entries with
 * make_archive, signs the bytes with a SigningKey, gives the archive and its signature to a
 * TlsServer as routes, and points the updater at url(). The server answers on its own thread, so
 * its route table and request log are shared under a mutex. The certificates are made on first use
 * and shared by the servers of a run.
 */
#pragma once
// Helpers for the updater tests: scratch directories, a throwaway key pair
// that signs in the minisign formats, tar archives built entry by entry, and
// an https server on 127.0.0.1 with a certificate from a throwaway CA that
// only the test trusts.

#include <archive.h>
#include <archive_entry.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace updater_test {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_all(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp needs the six X characters at the end and writes the chosen name over them, hence a
    // string it can change.
    std::string pattern = (fs::temp_directory_path() / "rdz-updater-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path = pattern;
  }
  ~TempDir() {
    // The overload with an error code does not throw when files cannot be removed, which matters
    // in a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

inline std::string to_base64(const std::string& bytes) {
  // The encoded length that sodium reports includes the terminating NUL.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Writes the last byte first, in capitals: the bytes 12 AB come out as "AB12".
inline std::string hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = n; i-- > 0;) {  // minisign prints the id as a little-endian number
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// A throwaway signing key pair in the minisign layout.
struct SigningKey {
  // Random and not derived from the key. The same 8 bytes go into the key file and into each
  // signature, which is how the two are matched.
  unsigned char id[8];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];

  SigningKey() {
    // sodium_init gives 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    crypto_sign_keypair(pk, sk);
    randombytes_buf(id, sizeof id);
  }

  std::string key_file() const {
    // 2 letters, 8 id bytes and 32 key bytes make 42 bytes, which is 56 base64 characters without
    // padding.
    std::string raw = "Ed" + std::string(reinterpret_cast<const char*>(id), 8) +
                      std::string(reinterpret_cast<const char*>(pk), sizeof pk);
    return "untrusted comment: minisign public key " + hex(id, 8) + "\n" + to_base64(raw) + "\n";
  }
  // The form the build setting takes.
  std::string setting() const { return to_base64(key_file()); }

  // The .minisig text for data; `algorithm` "ED" hashes first, "Ed" signs as is.
  std::string sign(const std::string& data, const std::string& trusted = "timestamp:1700000000\tfile:update.tar.gz",
                   const char* algorithm = "ED") const {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    // Hashed for either algorithm, but used only for "ED".
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    unsigned char sig[crypto_sign_BYTES];
    // Any algorithm text other than "ED" signs the data itself, and that text still goes into the
    // signature line as given.
    if (std::string(algorithm) == "ED") crypto_sign_detached(sig, nullptr, hash, sizeof hash, sk);
    else crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), sk);
    std::string sig_bytes(reinterpret_cast<const char*>(sig), sizeof sig);
    std::string line = std::string(algorithm) + std::string(reinterpret_cast<const char*>(id), 8) + sig_bytes;
    // The second signature covers the 64 signature bytes followed by the trusted comment, so
    // changing the comment alone breaks it. The algorithm letters and the key id are not part of
    // it.
    std::string global_input = sig_bytes + trusted;
    unsigned char global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(global_input.data()),
                         global_input.size(), sk);
    return "untrusted comment: signature from minisign secret key\n" + to_base64(line) +
           "\ntrusted comment: " + trusted + "\n" +
           to_base64(std::string(reinterpret_cast<const char*>(global), sizeof global)) + "\n";
  }
};

struct Entry {
  std::string name;
  enum Kind { file, dir, symlink, hardlink, fifo } kind = file;
  std::string data;  // file contents, or the link's target
  int mode = 0644;
};

// A shell script that prints its version when run, so a test can tell which one is installed; 0755
// lets it be executed.
inline Entry program(const std::string& version) {
  return {"bin/rarederuza", Entry::file, "#!/bin/sh\necho " + version + "\n", 0755};
}

// A gzip-compressed tar archive holding exactly these entries.
inline std::string make_archive(const std::vector<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_add_filter_gzip(a);
  // The compressed archive has to fit into this 1 MiB.
  std::vector<char> buffer(1 << 20);
  size_t used = 0;
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, e.mode);
    switch (e.kind) {
      case Entry::file:
        archive_entry_set_filetype(entry, AE_IFREG);
        // Tar stores the size in the header, ahead of the data, so it must be set before the
        // header is written.
        archive_entry_set_size(entry, e.data.size());
        break;
      case Entry::dir: archive_entry_set_filetype(entry, AE_IFDIR); break;
      case Entry::symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.data.c_str());
        break;
      case Entry::hardlink:
        // A hard link is a regular entry that names its target. It gets no size, and no data is
        // written for it below.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.data.c_str());
        break;
      case Entry::fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
    }
    archive_write_header(a, entry);
    if (e.kind == Entry::file) archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing flushes the gzip stream and the end of the archive into the buffer, so used is
  // complete only after this call.
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buffer.data(), used);
}

// Certificates made once per test run with Debian's openssl tool.
struct Certificates {
  fs::path dir, ca, cert, key;
  static const Certificates& get() {
    // Made on the first call and kept for the rest of the run. If making them throws, the next
    // call tries again.
    static Certificates certs = make();
    return certs;
  }

 private:
  static Certificates make() {
    // Static, so the directory outlives this function; the returned paths point into it.
    static TempDir keep;
    Certificates c{keep.path, keep.path / "ca.pem", keep.path / "server.pem", keep.path / "server.key"};
    auto d = keep.path.string();
    // The tests connect by IP address, so the certificate has to name that address as an IP and
    // not as a host name.
    write_all(keep.path / "ext.cnf", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    // Three steps joined by &&, so the first failure stops the rest: a self-signed CA, a server
    // key with its request, and the CA's signature on that request.
    std::string cmd = "cd '" + d +
                      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                      " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Rarederuza test CA'"
                      " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign"
                      " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                      " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'"
                      " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
                      " -out server.pem -days 2 -extfile ext.cnf";
    cmd += " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificates");
    return c;
  }
};

// hang is looked at first and makes the other fields irrelevant. A status of 204 sends neither a
// body nor a length.
struct Route {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // "Location: ..."
  bool cut = false;                  // announce the whole body, send half, drop the line
  bool hang = false;                 // never answer
};

// An https server on 127.0.0.1 answering the routes it was given, one
// connection at a time.
class TlsServer {
 public:
  TlsServer() {
    const auto& certs = Certificates::get();
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_chain_file(ctx_, certs.cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, certs.key.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("server certificate");
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays 0, so the system picks a free one and servers can run side by side;
    // getsockname below reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0)
      throw std::runtime_error("listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is already listening, so a client may connect as soon as the
    // constructor returns.
    thread_ = std::thread([this] { serve(); });
  }
  // The thread uses the listener and the TLS context, so it must be joined before either is
  // released.
  ~TlsServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(ctx_);
  }

  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  // May be called while the server runs; a second route for the same path replaces the first.
  void route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // Waking every 50 ms lets the loop notice stop_ when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      // Answered on this same thread, so a hanging route keeps later clients waiting until the
      // server is destroyed.
      answer(fd);
      ::close(fd);
    }
  }

  void answer(int fd) {
    // Two seconds for each receive, the handshake included, so a silent client cannot hold the
    // thread for good.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    // A client that refuses the certificate ends here, before its path is known, and so never
    // appears in requests().
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      return;
    }
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) break;
      head.append(buf, n);
    }
    std::string path;
    // Takes what lies between the first two spaces. In "GET /a HTTP/1.1" they are at 3 and 6, so 6
    // - 3 - 1 = 2 characters from index 4 give "/a". A query string stays part of the path.
    if (auto sp = head.find(' '); sp != std::string::npos) path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
    Route r;
    {
      // The route is copied out under the lock, so a slow or hanging answer does not block route()
      // or requests(). Unknown paths are logged as well and get a 404.
      std::lock_guard lock(mutex_);
      requests_.push_back(path);
      auto it = routes_.find(path);
      r = it != routes_.end() ? it->second : Route{404, "not found", {}, false, false};
    }
    if (r.hang) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      SSL_free(ssl);
      return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
    for (const auto& h : r.headers) out += h + "\r\n";
    // The length is that of the whole body even when the answer is cut: a body of 10 bytes
    // announces 10 and sends 5.
    if (r.status != 204) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    out += "\r\n";
    out += r.cut ? r.body.substr(0, r.body.size() / 2) : (r.status == 204 ? std::string() : r.body);
    SSL_write(ssl, out.data(), static_cast<int>(out.size()));
    // A cut answer skips the TLS goodbye too, so the client sees the connection break off instead
    // of ending in order.
    if (!r.cut) SSL_shutdown(ssl);
    SSL_free(ssl);
  }

  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  // Set by the destroying thread and read by the serving one, without the mutex.
  std::atomic<bool> stop_{false};
  // Guards routes_ and requests_. It is mutable because requests() is const and still has to lock
  // it.
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace updater_test
