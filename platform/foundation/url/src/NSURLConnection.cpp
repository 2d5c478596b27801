/*
 * Fetches a web address with libcurl while the calling thread waits. sendSynchronousRequest checks
 * the address, sets up an easy handle and hands it to perform, which drives it until it finishes,
 * fails or is stopped. Meanwhile appendBody collects the bytes in a Transfer on the caller's
 * stack. Afterwards fillResponse reads the status and headers from the handle, and failWith turns
 * a curl result into an NSError. The handle must live until both have run.
 */
#include <Foundation/NSURLConnection.h>

#include <cctype>
#include <cmath>

#include "CurlLibrary.h"

namespace {

using kg::url::CurlLibrary;

// Shared between the write callback and the code that reports the outcome. tooLong records that
// the callback itself refused the data, which curl's result shows merely as a write error.
struct Transfer {
  plist::Data body;
  bool tooLong = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* closure) {
  auto* transfer = static_cast<Transfer*>(closure);
  std::size_t n = size * count;
  // Tested before the bytes are added, so the body cannot grow past the limit; a body of exactly
  // kMaxBodyBytes is accepted.
  if (transfer->body.size() + n > NSURLConnection::kMaxBodyBytes) {
    transfer->tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->body.insert(transfer->body.end(), data, data + n);
  return n;
}

// Runs the transfer, woken at once when `stop` is requested; a stopped
// transfer answers CURLE_ABORTED_BY_CALLBACK.
CURLcode perform(const CurlLibrary& lib, CURL* curl, const std::stop_token& stop) {
  // The multi interface is used for a single transfer because its poll can be woken from another
  // thread.
  CURLM* multi = lib.multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  lib.multi_add_handle(multi, curl);
  // This value stands if the loop ends through its condition, that is by a stop; the two breaks
  // replace it.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  {
    // The callback runs on the thread that requests the stop, or right here if that has already
    // happened. Its destructor waits for a callback in progress, so the inner scope must close
    // before multi is cleaned up.
    std::stop_callback wake(stop, [&lib, multi] { lib.multi_wakeup(multi); });
    int running = 1;
    while (!stop.stop_requested()) {
      if (lib.multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      // With one handle added, no running transfers means this one is done, and its own result is
      // in the message queue. It has to be read before the handle is removed.
      if (!running) {
        int left = 0;
        CURLMsg* message = lib.multi_info_read(multi, &left);
        result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_GOT_NOTHING;
        break;
      }
      // Sleeps until there is network activity, a wakeup or a second has passed; a wakeup sent
      // just before the call still ends it.
      lib.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
  // The easy handle is detached first and stays the caller's, who still reads from it.
  lib.multi_remove_handle(multi, curl);
  lib.multi_cleanup(multi);
  return result;
}

void fail(NSError* error, int code, std::string description) {
  if (!error) return;
  error->domain = NSURLErrorDomain;
  error->code = code;
  error->localizedDescription = std::move(description);
}

// The phone's code for what went wrong, and a sentence naming the address.
void failWith(const CurlLibrary& lib, NSError* error, CURLcode result, const Transfer& transfer,
              bool answeredRedirect, const std::string& address) {
  auto at = [&](const char* text) { return std::string(text) + " (" + address + ")"; };
  // Comes before the switch because a refusal by appendBody arrives as a write error, which would
  // land in the default case. The second code is for a length announced as too large.
  if (transfer.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
    return fail(error, NSURLErrorDataLengthExceedsMaximum,
                at("The resource is larger than the 16 MiB a download may have."));
  }
  switch (result) {
    case CURLE_ABORTED_BY_CALLBACK:
      return fail(error, NSURLErrorCancelled, at("The load was cancelled."));
    case CURLE_OPERATION_TIMEDOUT:
      return fail(error, NSURLErrorTimedOut, at("The request timed out."));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return fail(error, NSURLErrorCannotFindHost,
                  at("A server with the specified hostname could not be found."));
    case CURLE_COULDNT_CONNECT:
      return fail(error, NSURLErrorCannotConnectToHost, at("Could not connect to the server."));
    case CURLE_TOO_MANY_REDIRECTS:
      return fail(error, NSURLErrorHTTPTooManyRedirects, at("There were too many redirects."));
    case CURLE_URL_MALFORMAT:
      return fail(error, NSURLErrorBadURL, at("The address is not valid."));
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Our own check let only web addresses through: this is a redirect
      // elsewhere, or an answer that is not HTTP at all.
      if (answeredRedirect) {
        return fail(error, NSURLErrorUnsupportedURL,
                    at("A redirect led to an unsupported address."));
      }
      return fail(error, NSURLErrorCannotParseResponse, at("The server's answer is not HTTP."));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return fail(error, NSURLErrorCannotParseResponse, at("The server's answer is not HTTP."));
    case CURLE_BAD_CONTENT_ENCODING:
      return fail(error, NSURLErrorCannotDecodeContentData,
                  at("The server's answer could not be decoded."));
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return fail(error, NSURLErrorNetworkConnectionLost, at("The network connection was lost."));
    case CURLE_PEER_FAILED_VERIFICATION:
      return fail(error, NSURLErrorServerCertificateUntrusted,
                  at("The certificate for this server is invalid."));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return fail(error, NSURLErrorSecureConnectionFailed,
                  at("A secure connection to the server cannot be made."));
    default:
      return fail(error, NSURLErrorUnknown, at(lib.easy_strerror(result)));
  }
}

// Runs after failed transfers too, when the status is 0 if no answer came. The strings curl
// returns belong to the handle, so they are copied here.
void fillResponse(const CurlLibrary& lib, CURL* curl, NSURLResponse* response) {
  if (!response) return;
  long status = 0;
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response->statusCode = static_cast<int>(status);
  char* effective = nullptr;
  if (lib.easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
    // The address that answered last, after redirects, not necessarily the one requested.
    response->URL = NSURL::URLWithString(effective);
  }
  char* type = nullptr;
  // Cleared before the early return, so a response object used twice does not keep the former
  // type.
  response->MIMEType.clear();
  response->textEncodingName.clear();
  if (lib.easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || !type) return;
  std::string text(type);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // In "text/html; charset=utf-8" the semicolon is at 9, which gives "text/html"; "charset=" is
  // found at 11, and the name starts at 19. Without a semicolon the whole text is the type and the
  // search for a charset finds nothing.
  auto semicolon = text.find(';');
  std::string media = text.substr(0, semicolon);
  while (!media.empty() && media.back() == ' ') media.pop_back();
  response->MIMEType = media;
  if (auto charset = text.find("charset=", semicolon); charset != std::string::npos) {
    std::string name = text.substr(charset + 8);
    name = name.substr(0, name.find_first_of("; "));
    // Drops the quotes: a quoted "utf-8" is 7 characters long, and the 5 from index 1 are kept.
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    response->textEncodingName = name;
  }
}

}  // namespace

// Blocks until there is a result. A body means that the exchange completed, not that the server
// was content: a 404 page is returned as a body, with its status in the response. The address
// checks come before the library is loaded, so a refused address does not load it.
std::optional<plist::Data> NSURLConnection::sendSynchronousRequest(const NSURLRequest& request,
                                                                   NSURLResponse* response,
                                                                   NSError* error,
                                                                   std::stop_token stop) {
  const auto& url = request.URL();
  if (!url) {
    fail(error, NSURLErrorBadURL, "The request has no address.");
    return std::nullopt;
  }
  const std::string& address = url->absoluteString();
  if (!url->isWebAddress()) {
    fail(error, NSURLErrorUnsupportedURL, "Only web addresses can be fetched (" + address + ")");
    return std::nullopt;
  }
  if (url->host().empty()) {
    fail(error, NSURLErrorBadURL, "The address has no host (" + address + ")");
    return std::nullopt;
  }
  const CurlLibrary* library = kg::url::curlLibrary();
  if (!library) {
    fail(error, NSURLErrorUnknown,
         "The network library is not available on this device (" + address + ")");
    return std::nullopt;
  }
  const CurlLibrary& lib = *library;
  CURL* curl = lib.easy_init();
  if (!curl) {
    fail(error, NSURLErrorUnknown, "The network library could not start (" + address + ")");
    return std::nullopt;
  }
  double timeout = request.timeoutInterval();
  // Written as a negation so that NaN falls back to the default too.
  if (!(timeout > 0) || !std::isfinite(timeout)) timeout = kDefaultTimeout;
  // The cap of one day is 86,400,000 ms, which fits a 32-bit long; 0.4 s becomes 400.
  long timeoutMs = static_cast<long>(std::min(timeout, 86400.0) * 1000);
  // curl takes 0 as no time-out at all, which a tiny interval such as 0.0004 s would otherwise
  // become.
  if (timeoutMs < 1) timeoutMs = 1;

  Transfer transfer;
  lib.easy_setopt(curl, CURLOPT_URL, address.c_str());
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Limits the whole transfer, so a server that keeps sending slowly is cut off as well.
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Keeps curl from using signals for its time-outs, which does not suit a process with several
  // threads.
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Refuses a length that is announced as too large; appendBody counts the bytes where none is
  // announced.
  lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  lib.easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  lib.easy_setopt(curl, CURLOPT_USERAGENT, "Kestrelgate-Device/1.0");
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (request.cachePolicy() == NSURLRequestReloadIgnoringLocalCacheData) {
    // curl keeps a pointer to the list instead of copying it. One static list serves these
    // requests and outlives their transfers.
    static curl_slist* noCache = lib.slist_append(nullptr, "Cache-Control: no-cache");
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, noCache);
  }

  CURLcode result = perform(lib, curl, stop);
  fillResponse(lib, curl, response);
  std::optional<plist::Data> body;
  if (result == CURLE_OK) {
    body = std::move(transfer.body);
  } else {
    // A 3xx status here means the transfer broke off at a redirect, which failWith needs to
    // explain an unsupported protocol.
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    failWith(lib, error, result, transfer, status >= 300 && status < 400, address);
  }
  lib.easy_cleanup(curl);
  return body;
}
