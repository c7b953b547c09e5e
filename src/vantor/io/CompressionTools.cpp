/*
 * Packs and unpacks GZip data in memory through zlib, and writes whole files. Both directions hand
 * zlib the full input once, then grow the output by one chunk per pass until zlib reports the end
 * of the stream. A small owner object pairs each zlib start with its matching end, also when an
 * error is thrown midway.
 */
#include "vantor/io/CompressionTools.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <zlib.h>

#include <filesystem>
#include <limits>

namespace Vantor
{

namespace
{

// 15 window bits, plus 16 for the GZip wrapper.
constexpr int gzipWindow = 15 + 16;
constexpr std::size_t chunk = 64 * 1024;

class Stream
{
public:
    // A throw here skips the destructor, so the end call runs only for a stream that did start.
    explicit Stream(bool inflating) : m_inflating(inflating)
    {
        const int status =
            inflating ? inflateInit2(&stream, gzipWindow)
                      : deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindow, 8, Z_DEFAULT_STRATEGY);
        if (status != Z_OK)
            throw Base::InvalidStateError("The compression stream could not start");
    }
    ~Stream() { m_inflating ? inflateEnd(&stream) : deflateEnd(&stream); }
    // zlib's internal state points back to its `z_stream`, so a copied one would not work.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Zeroed because zlib reads the allocator fields at the start; null selects its default ones.
    z_stream stream{};

private:
    bool m_inflating;
};

// Only lends the bytes: they must stay alive until the stream is done. `avail_in` is a `uInt`,
// hence the size check before the cast.
void Feed(z_stream& stream, std::string_view bytes)
{
    if (bytes.size() > std::numeric_limits<uInt>::max())
        throw Base::ArgumentError("The data is too large to compress at once");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
}

} // namespace

std::string CompressionTools::Compress(std::string_view bytes)
{
    Stream zip(false);
    Feed(zip.stream, bytes);
    std::string out;
    int status = Z_OK;
    while (status != Z_STREAM_END)
    {
        const std::size_t before = out.size();
        out.resize(before + chunk);
        // Set anew on each pass, since `resize` may have moved the buffer.
        zip.stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zip.stream.avail_out = static_cast<uInt>(chunk);
        status = deflate(&zip.stream, Z_FINISH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw Base::InvalidStateError("Compression failed");
        // Cuts off the unused tail. With 65536 bytes before and 55536 of the new chunk left over,
        // the size becomes 75536.
        out.resize(before + chunk - zip.stream.avail_out);
    }
    return out;
}

std::string CompressionTools::Decompress(std::string_view bytes)
{
    Stream unzip(true);
    Feed(unzip.stream, bytes);
    std::string out;
    for (;;)
    {
        const std::size_t before = out.size();
        out.resize(before + chunk);
        unzip.stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        unzip.stream.avail_out = static_cast<uInt>(chunk);
        const int status = inflate(&unzip.stream, Z_NO_FLUSH);
        out.resize(before + chunk - unzip.stream.avail_out);
        if (status == Z_STREAM_END)
            return out;
        // Each pass offers fresh output space, so no progress with no input left means that the
        // data was cut short. Empty input ends here too.
        if (status == Z_BUF_ERROR && unzip.stream.avail_in == 0)
            throw Base::FormatError("The GZip stream ends before its end");
        if (status != Z_OK && status != Z_BUF_ERROR)
            throw Base::FormatError(std::string("The data is no GZip stream: ") +
                                    (unzip.stream.msg ? unzip.stream.msg : "unknown error"));
    }
}

void FileTools::SaveFile(const std::string& path, std::string_view bytes)
{
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty())
        Base::CreateDirectories(folder.string());
    Base::WriteFileAtomically(path, bytes);
}

} // namespace Vantor
