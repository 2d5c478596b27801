#pragma once
// libcurl, loaded on the first fetch: most processes never fetch, and linking
// it would map its whole tree of TLS and protocol libraries into every one.
#include <curl/curl.h>

namespace kg::url {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int* running);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int count, int timeoutMs, int* ready);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int* left);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// The library, loaded and globally initialised once; null when it or any of
// its functions cannot be found.
const CurlLibrary* curlLibrary();

}  // namespace kg::url
