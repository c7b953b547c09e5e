#pragma once

// The settings every HTTP transfer shares. Included only by the files that wrap the HTTP library.

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

namespace Runtime::Detail
{

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

/// A handle for `url` with what every transfer needs: http and https only, also after a redirect; the peer's
/// certificate and host name always checked; no signals; a bounded number of redirects.
Easy NewEasy(const std::string& url);

/// Raises the error that the code names, with the address.
[[noreturn]] void Fail(CURLcode code, std::string_view url, const char* detail);

/// Appends a "Name: value" line.
void AppendHeader(HeaderList& list, const std::string& name, const std::string& value);

} // namespace Runtime::Detail
