#include "runtime/io/WebSettings.h"

#include "runtime/io/Curl.h"

#include <mutex>

namespace Runtime
{

namespace
{

std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

std::string& CertificateFileSetting()
{
    static std::string path;
    return path;
}

constexpr long maximumRedirects = 10;

} // namespace

void WebSettings::SetCertificateFile(std::string path)
{
    const std::lock_guard guard(SettingsLock());
    CertificateFileSetting() = std::move(path);
}

std::string WebSettings::CertificateFile()
{
    const std::lock_guard guard(SettingsLock());
    return CertificateFileSetting();
}

namespace Detail
{

Easy NewEasy(const std::string& url)
{
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialized != CURLE_OK)
        Fail(initialized, url, "cannot start the HTTP library");
    Easy easy(curl_easy_init());
    if (!easy)
        throw WebError("Cannot create a request for " + url);
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maximumRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (const std::string file = WebSettings::CertificateFile(); !file.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, file.c_str());
    return easy;
}

void Fail(CURLcode code, std::string_view url, const char* detail)
{
    std::string text = curl_easy_strerror(code);
    if (detail && *detail)
        text += std::string(": ") + detail;
    throw WebError(text + " (" + std::string(url) + ")");
}

void AppendHeader(HeaderList& list, const std::string& name, const std::string& value)
{
    const std::string line = name + ": " + value;
    curl_slist* appended = curl_slist_append(list.get(), line.c_str());
    if (!appended)
        throw WebError("Cannot add the header " + name);
    (void)list.release();
    list.reset(appended);
}

} // namespace Detail

} // namespace Runtime
