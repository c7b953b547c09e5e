/*
 * Computes MD5 digests through OpenSSL's EVP interface and writes them as lower-case hex. A hasher
 * is started on construction, fed by any number of `Update` calls and read by `Finish`, which
 * starts it again; the two free functions run that sequence over a string or a file.
 */
#include "base/Digest.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <openssl/evp.h>

#include <array>

namespace Base
{

struct Md5::Context
{
    struct Free
    {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> handle{EVP_MD_CTX_new()};

    void Start()
    {
        if (!handle || EVP_DigestInit_ex(handle.get(), EVP_md5(), nullptr) != 1)
            throw InvalidStateError("MD5 is not available");
    }
};

Md5::Md5() : m_context(std::make_unique<Context>())
{
    m_context->Start();
}

// Defaulted here because `unique_ptr` needs the full `Context` to delete it, and the header only
// declares it.
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Update(std::string_view bytes)
{
    if (EVP_DigestUpdate(m_context->handle.get(), bytes.data(), bytes.size()) != 1)
        throw InvalidStateError("MD5 failed");
}

std::string Md5::Finish()
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(m_context->handle.get(), digest.data(), &size) != 1)
        throw InvalidStateError("MD5 failed");
    // A finalized context takes no more data until it is initialised again.
    m_context->Start();

    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int index = 0; index < size; ++index)
    {
        // High half first: byte 0xd4 becomes "d4".
        hex += Digits[digest[index] >> 4];
        hex += Digits[digest[index] & 0xF];
    }
    return hex;
}

std::string Md5Hex(std::string_view bytes)
{
    Md5 md5;
    md5.Update(bytes);
    return md5.Finish();
}

std::string Md5HexOfFile(const std::string& path)
{
    InputFile file(path);
    Md5 md5;
    std::array<char, 64 * 1024> buffer;
    while (const std::size_t count = file.Read(buffer.data(), buffer.size()))
        md5.Update({buffer.data(), count});
    return md5.Finish();
}

} // namespace Base
