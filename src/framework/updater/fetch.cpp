/*
 * Runs blocking HTTPS requests through libcurl: one collects the body in memory, the other streams
 * it to a file. Both make sure the library is initialised, create a handle owned by Easy, apply
 * the shared settings, add a write callback with its own Sink and then perform the transfer. A
 * callback ends a transfer by returning fewer bytes than it was given, so it first records the
 * reason in a Sink flag, and the function reads those flags before curl's own code. An optional
 * stop flag, polled during the transfer, ends it early as an error.
 */
#include "framework/updater/fetch.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace rdz::framework::updater {
namespace {

constexpr long kMaxRedirects = 5;

// The static makes curl_global_init run once even if several threads arrive together. Its result
// is kept, so after a failure later calls fail too, without a retry.
bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Owns one handle and the buffer curl writes its error text into. curl keeps a pointer to that
// buffer, so the two live and end together. handle is null when creation failed; callers check it
// before use.
struct Easy {
  CURL* handle = curl_easy_init();
  char error[CURL_ERROR_SIZE] = {0};
  ~Easy() {
    if (handle) curl_easy_cleanup(handle);
  }
};

// curl copies the strings given here, but easy.error and stop are kept as pointers and must
// outlive the transfer.
void common(Easy& easy, const std::string& url, const FetchOptions& options, const std::atomic<bool>* stop) {
  CURL* h = easy.handle;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Keeps curl from using signals for its timeouts; they act on the whole process and do not suit
  // a transfer on a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, easy.error);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connect_timeout.count()));
  // For fetch_to_file this stall rule is the only time limit after connecting, so a large archive
  // on a slow line may take as long as it needs while it keeps moving.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout.count()));
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Rarederuza-updater");
  if (!options.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());
  // curl calls the progress function only once NOPROGRESS is off. A non-zero return aborts the
  // transfer, so setting the flag takes effect at the next call.
  if (stop) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
    curl_easy_setopt(
        h, CURLOPT_XFERINFOFUNCTION, +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
          return static_cast<std::atomic<bool>*>(data)->load() ? 1 : 0;
        });
  }
}

// Prefers curl's detailed text; the buffer stays empty for some errors, and then the generic text
// for the code is used.
std::string failure(const Easy& easy, CURLcode code) {
  std::string text = easy.error[0] ? easy.error : curl_easy_strerror(code);
  return text;
}

}  // namespace

Result<TextResponse> fetch_text(const std::string& url, const FetchOptions& options, const std::atomic<bool>* stop) {
  if (!curl_ready()) return err("the network library could not start");
  Easy easy;
  if (!easy.handle) return err("the network library could not start");
  struct Sink {
    std::string body;
    std::size_t limit;
    bool too_big = false;
  } sink{{}, options.max_manifest_bytes};
  common(easy, url, options, stop);
  // Limits the whole request, connecting and redirects included, unlike the stall rule.
  curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT, static_cast<long>(options.manifest_timeout.count()));
  curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &sink);
  // curl always passes 1 as the size argument, so n alone is the byte count. The leading + turns
  // the lambda into a plain function pointer, which the variadic setopt call needs.
  curl_easy_setopt(
      easy.handle, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* user) -> size_t {
        auto* s = static_cast<Sink*>(user);
        // Checked before appending, so the body never grows past the limit: with a limit of 1000
        // and 900 bytes held, a chunk of 100 is taken and one of 101 refused.
        if (s->body.size() + n > s->limit) {
          s->too_big = true;
          return 0;
        }
        s->body.append(data, n);
        return n;
      });
  CURLcode code = curl_easy_perform(easy.handle);
  // A refused chunk also shows up in code as a general write error, so the flag is read first to
  // give the real reason.
  if (sink.too_big) return err("the update manifest is too large");
  if (code != CURLE_OK) return err(failure(easy, code));
  TextResponse response;
  curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(sink.body);
  return response;
}

Status fetch_to_file(const std::string& url, const std::string& path, const FetchOptions& options,
                     const DownloadEvents& events, const std::atomic<bool>* stop) {
  if (!curl_ready()) return err("the network library could not start");
  Easy easy;
  if (!easy.handle) return err("the network library could not start");
  // Opened before the request, so a path that cannot be written fails without network traffic. An
  // existing file is emptied even if the request then fails.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return err("cannot write the download");
  struct Sink {
    CURL* handle;
    FILE* file;
    const DownloadEvents* events;
    std::uint64_t limit;
    std::uint64_t written = 0;
    bool started = false, too_big = false, not_ok = false, write_failed = false;
    // Reports the start once. It runs after the headers have arrived, so the length is known by
    // then; curl gives -1 when the server sent none, which becomes nullopt.
    void start() {
      if (started) return;
      started = true;
      curl_off_t length = -1;
      curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (events->started)
        events->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
    }
  } sink{easy.handle, file.get(), &events, options.max_download_bytes};
  common(easy, url, options, stop);
  curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(
      easy.handle, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* user) -> size_t {
        auto* s = static_cast<Sink*>(user);
        long status = 0;
        curl_easy_getinfo(s->handle, CURLINFO_RESPONSE_CODE, &status);
        // Tested before anything is written, so the text of an error page never ends up in the
        // file.
        if (status != 200) {
          s->not_ok = true;
          return 0;
        }
        s->start();
        if (s->written + n > s->limit) {
          s->too_big = true;
          return 0;
        }
        if (std::fwrite(data, 1, n, s->file) != n) {
          s->write_failed = true;
          return 0;
        }
        s->written += n;
        if (s->events->progress) s->events->progress(n);
        return n;
      });
  CURLcode code = curl_easy_perform(easy.handle);
  long status = 0;
  curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  if (sink.too_big) return err("the update archive is too large");
  if (sink.write_failed) return err("cannot write the download");
  // A 404 with an empty body never reaches the callback and leaves code at CURLE_OK, so the status
  // is tested here as well.
  if (sink.not_ok || (code == CURLE_OK && status != 200))
    return err("the update server answered " + std::to_string(status));
  if (code != CURLE_OK) return err(failure(easy, code));
  // fwrite may only have filled the stdio buffer. Flushing brings a full disk to light before
  // success is reported.
  if (std::fflush(file.get()) != 0) return err("cannot write the download");
  sink.start();  // an empty body still reports its start
  return ok();
}

}  // namespace rdz::framework::updater
