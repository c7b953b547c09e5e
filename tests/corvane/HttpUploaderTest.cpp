/*
 * Calls HttpUploader::Upload on the test's own thread and compares the bytes that reached a local
 * server with a body put together by hand. Upload has answered through one of its two callbacks by
 * the time it returns, so no frames are stepped. Make gives an uploader with a real file and
 * address, and the failure test then spoils one property of it. The uploader picks its own
 * boundary, so expected bodies are built from Boundary() after the upload.
 */
#include "corvane/network/HttpUploader.h"

#include "LogCapture.h"
#include "support/HttpTestServer.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using CorvaneEngine::HttpUploader;
using Server = Testing::HttpTestServer;

namespace
{

struct Uploads : testing::Test
{
    Testing::TemporaryFolder folder;
    Testing::LogCapture log;
    Server server;
    std::string content = Server::GeneratedBody(10000);

    // Optionals tell a callback that was not called from one called with an empty text, and would
    // also show both being called.
    struct Outcome
    {
        std::optional<std::string> success;
        std::optional<std::string> failure;
    };

    Outcome Upload(HttpUploader& uploader)
    {
        Outcome outcome;
        uploader.Upload([&](const std::string& text) { outcome.success = text; },
                        [&](const std::string& text) { outcome.failure = text; });
        return outcome;
    }

    // Rewrites the same upload.bin with the same content at each call, so several uploaders can
    // exist side by side.
    std::unique_ptr<HttpUploader> Make(std::string params, std::string saveName = "save.bin")
    {
        auto uploader = std::make_unique<HttpUploader>();
        uploader->fileNamePath = folder.Write("upload.bin", content);
        uploader->url = server.Url("/upload");
        uploader->saveName = std::move(saveName);
        uploader->postParams = std::move(params);
        return uploader;
    }

    // `saveName` is given with its quotes. The part starts at the boundary without a line break
    // before it, unlike the fields, and closes the whole body with the two dashes after the last
    // boundary.
    std::string FilePart(const std::string& boundary, const std::string& saveName = "\"save.bin\"") const
    {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=" + saveName +
               "\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
    }
};

} // namespace

TEST_F(Uploads, SendsTheExactMultipartBytesAndAnswersTheReply)
{
    server.Serve("/upload", Server::Reply::Text("stored"));
    const auto uploader = Make("k|v|name|Zentha");
    const auto outcome = Upload(*uploader);
    EXPECT_EQ(outcome.success, "stored");
    EXPECT_EQ(outcome.failure, std::nullopt);

    const std::string& b = uploader->Boundary();
    EXPECT_TRUE(b.starts_with("----------"));
    // The search starts at 10, just behind the ten dashes; the rest must be lower-case hex digits.
    EXPECT_EQ(b.find_first_not_of("0123456789abcdef", 10), std::string::npos);
    const auto request = server.WaitForRequest(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(request.headers.at("content-length"), std::to_string(request.body.size()));
    // Each field begins with a line break of its own and ends with another, so an empty line
    // stands between parts. The comparison is exact, so a change in these breaks fails here.
    EXPECT_EQ(request.body, "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n" + "\r\n--" +
                                b + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nZentha\r\n" +
                                FilePart(b));
}

TEST_F(Uploads, SendsNoFieldForAnOddOrSingleParameterList)
{
    server.Serve("/upload", Server::Reply::Text("stored"));
    // No pair, a name without a value, and a pair with a name left over. The last sends nothing
    // either, not even its complete pair.
    const char* lists[] = {"", "k", "a|1|b"};
    for (std::size_t i = 0; i < std::size(lists); ++i)
    {
        const auto uploader = Make(lists[i]);
        EXPECT_EQ(Upload(*uploader).success, "stored");
        // The uploads run one after another, so request i belongs to list i.
        EXPECT_EQ(server.WaitForRequest(i).body, FilePart(uploader->Boundary())) << lists[i];
    }
}

TEST_F(Uploads, PercentEncodesWhatWouldEndAQuotedName)
{
    server.Serve("/upload", Server::Reply::Text("stored"));
    // A raw quote would end the quoted name and a raw line break would start a new header. They
    // become %22 for the quote and %0D%0A for the break, in field names and in the file name
    // alike.
    const auto uploader = Make("a\"b\r\nc|v", "x\".bin\r\nContent-Type: text/html");
    EXPECT_EQ(Upload(*uploader).success, "stored");
    const std::string& b = uploader->Boundary();
    EXPECT_EQ(server.WaitForRequest(0).body,
              "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"a%22b%0D%0Ac\"\r\n\r\nv\r\n" +
                  FilePart(b, "\"x%22.bin%0D%0AContent-Type: text/html\""));
}

TEST_F(Uploads, ReportsEveryFailureThroughItsFailureCallback)
{
    server.Serve("/upload", Server::Reply::Text("refused", 500));
    const auto refused = Make("");
    const auto missing = Make("");
    missing->fileNamePath = folder / "missing.bin";
    const auto badAddress = Make("");
    badAddress->url = "not an address";
    const auto wrongScheme = Make("");
    wrongScheme->url = "ftp://127.0.0.1/upload";
    const auto stopped = Make("");
    stopped->isStop = true;

    // One uploader for each way to fail: a refusing status, a missing file, an address that cannot
    // be read, a scheme other than HTTP, and a stop set before the start.
    for (HttpUploader* uploader : {refused.get(), missing.get(), badAddress.get(), wrongScheme.get(), stopped.get()})
    {
        const auto outcome = Upload(*uploader);
        EXPECT_EQ(outcome.success, std::nullopt) << uploader->url;
        ASSERT_TRUE(outcome.failure) << uploader->url;
        EXPECT_FALSE(outcome.failure->empty());
    }
    EXPECT_NE(Upload(*Make("")).failure.value_or("").find("500"), std::string::npos);
    // A stop is reported with this fixed text, which lets a caller tell it from a real failure.
    EXPECT_EQ(*Upload(*stopped).failure, "stop");
    // Each failure is logged with its address.
    const auto errors = log.Of(Runtime::LogType::Error);
    ASSERT_FALSE(errors.empty());
    // The first error is that of `refused`, the first uploader in the loop.
    EXPECT_TRUE(errors.front().starts_with(server.Url("/upload") + ":"));
}
