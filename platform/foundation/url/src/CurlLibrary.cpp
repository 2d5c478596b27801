/*
 * Opens libcurl at run time and fills a table of function pointers that the fetching code calls
 * through. The first call of curlLibrary does the loading, and later calls get the same answer,
 * including a null one after a failure. The table is handed out only when every symbol was found
 * and the global initialisation succeeded.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

namespace kg::url {
namespace {

// Function is deduced from the table's field, so the cast takes the signature declared there.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

const CurlLibrary* load() {
  // Kept open once loaded: transfers may run until the process ends.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static CurlLibrary curl;
  // The chain stops at the first missing name, and global_init is then not called.
  bool found = resolve(handle, "curl_global_init", curl.global_init) &&
               resolve(handle, "curl_easy_init", curl.easy_init) &&
               resolve(handle, "curl_easy_setopt", curl.easy_setopt) &&
               resolve(handle, "curl_easy_getinfo", curl.easy_getinfo) &&
               resolve(handle, "curl_easy_strerror", curl.easy_strerror) &&
               resolve(handle, "curl_easy_cleanup", curl.easy_cleanup) &&
               resolve(handle, "curl_slist_append", curl.slist_append) &&
               resolve(handle, "curl_multi_init", curl.multi_init) &&
               resolve(handle, "curl_multi_add_handle", curl.multi_add_handle) &&
               resolve(handle, "curl_multi_remove_handle", curl.multi_remove_handle) &&
               resolve(handle, "curl_multi_perform", curl.multi_perform) &&
               resolve(handle, "curl_multi_poll", curl.multi_poll) &&
               resolve(handle, "curl_multi_wakeup", curl.multi_wakeup) &&
               resolve(handle, "curl_multi_info_read", curl.multi_info_read) &&
               resolve(handle, "curl_multi_cleanup", curl.multi_cleanup);
  if (!found || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    dlclose(handle);
    return nullptr;
  }
  return &curl;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  // Initialising a local static is thread-safe, so first fetches on several threads still run
  // load, and with it curl_global_init, once.
  static const CurlLibrary* const library = load();
  return library;
}

}  // namespace kg::url
