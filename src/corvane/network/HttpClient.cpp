/*
 * Sends GET, form POST and JSON POST requests as routines that suspend until the answer is in and
 * then call the handler, if there is one. All three wait through `Await`. They take their
 * arguments by value, so the texts stay valid in the coroutine while it is suspended.
 */
#include "corvane/network/HttpClient.h"

#include "base/ScopeExit.h"
#include "base/Text.h"
#include "runtime/io/Log.h"
#include "runtime/io/WebRequest.h"

#include <vector>

namespace CorvaneEngine
{

namespace
{

Runtime::Routine Await(std::shared_ptr<Runtime::WebRequest> request)
{
    // A routine that ends with its owner takes its request with it.
    const Base::ScopeExit abort([request] { request->Abort(); });
    request->SendWebRequest();
    auto done = Runtime::WaitFor(request);
    co_await done;
}

} // namespace

Runtime::Routine HttpClient::SendRequest(std::string url, OnHttpResponseHandler handler)
{
    const auto request = Runtime::WebRequest::Get(std::move(url));
    auto answered = Await(request);
    co_await answered;
    // Called for a failed request too, so the handler has to look at the request's error itself.
    if (handler)
        handler(request);
}

Runtime::Routine HttpClient::SendPostRequest(std::string url, std::string fields, std::optional<std::string> data,
                                             OnHttpResponseHandler handler)
{
    Runtime::WebForm form;
    // Names and values alternate: "id|7|lang|en" gives id = 7 and lang = en. An odd number of
    // parts adds no field at all, and the form is still sent.
    if (!fields.empty())
        if (const auto parts = Base::Split(fields, '|'); parts.size() % 2 == 0)
            for (std::size_t i = 0; i < parts.size(); i += 2)
                form.AddField(std::string(parts[i]), std::string(parts[i + 1]));
    if (data)
        form.AddBinaryData("bin_data", std::move(*data));
    const auto request = Runtime::WebRequest::Post(std::move(url), form);
    auto answered = Await(request);
    co_await answered;
    if (handler)
        handler(request);
}

Runtime::Routine HttpClient::UploadPost(std::string url, std::string jsonData, OnHttpResponseTextHandler handler)
{
    const auto request = Runtime::WebRequest::Post(std::move(url), std::move(jsonData), "application/json");
    request->SetRequestHeader("app-version", "V1");
    auto answered = Await(request);
    co_await answered;
    // On an error the handler still runs and gets an empty JSON object; the error text goes only
    // to the log.
    const std::string reply = request->Error() ? "{}" : request->Text();
    if (request->Error())
        Runtime::Log::Error("Login Error: " + *request->Error());
    if (handler)
        handler(reply);
}

} // namespace CorvaneEngine
