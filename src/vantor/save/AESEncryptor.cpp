/*
 * Encrypts and decrypts byte strings with AES in CBC mode through OpenSSL's EVP interface. The
 * constructor checks the lengths of the key and the IV, which then stay fixed until `Dispose`
 * empties them. All four public conversions go through `Run`, which picks the cipher by key
 * length; `Encrypt` and `Decrypt` add Base64 around it, while the `Bytes` pair handles raw blocks.
 */
#include "vantor/save/AESEncryptor.h"

#include "base/Errors.h"
#include "vantor/save/Base64.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>

namespace Vantor
{

namespace
{

constexpr std::size_t blockSize = 16;

// Null serves two callers: the constructor takes it as a wrong key length, and `Run` as a disposed
// encryptor, whose key has length 0.
const EVP_CIPHER* CipherFor(std::size_t keySize)
{
    switch (keySize)
    {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// Lets `unique_ptr` free the context on every way out of `Run`, including the throws.
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

} // namespace

AESEncryptor::AESEncryptor(std::string key, std::string iv) : m_key(std::move(key)), m_iv(std::move(iv))
{
    // The checks read the members, because the parameters have already been moved from.
    if (!CipherFor(m_key.size()))
        throw Base::ArgumentError("An AES key has 16, 24 or 32 bytes, not " + std::to_string(m_key.size()));
    if (m_iv.size() != blockSize)
        throw Base::ArgumentError("An AES IV has 16 bytes, not " + std::to_string(m_iv.size()));
}

std::shared_ptr<AESEncryptor> AESEncryptor::FromBase64(std::string_view base64Key, std::string_view base64IV)
{
    return std::make_shared<AESEncryptor>(Base64::Decode(base64Key), Base64::Decode(base64IV));
}

std::string AESEncryptor::EncryptBytes(std::string_view data)
{
    return Run(data, true);
}

std::string AESEncryptor::Encrypt(std::string_view clearText)
{
    return Base64::Encode(Run(clearText, true));
}

std::string AESEncryptor::DecryptBytes(std::string_view data)
{
    return Run(data, false);
}

std::string AESEncryptor::Decrypt(std::string_view cypherText)
{
    return Run(Base64::Decode(cypherText), false);
}

void AESEncryptor::Dispose()
{
    // Overwritten before release, so that the key does not linger in freed memory.
    OPENSSL_cleanse(m_key.data(), m_key.size());
    OPENSSL_cleanse(m_iv.data(), m_iv.size());
    // Clearing comes after the overwriting, which needs the sizes. The empty key is also what
    // `Run` recognises as disposed.
    m_key.clear();
    m_iv.clear();
}

std::pair<std::string, std::string> AESEncryptor::CreateKeyAndIV()
{
    // 32 bytes select AES-256 in `CipherFor`.
    std::string key(32, '\0');
    std::string iv(blockSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1 ||
        RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), static_cast<int>(iv.size())) != 1)
        throw Base::InvalidStateError("The system gave no random bytes for a key");
    return {std::move(key), std::move(iv)};
}

std::string AESEncryptor::Run(std::string_view data, bool encrypting) const
{
    const EVP_CIPHER* cipher = CipherFor(m_key.size());
    if (!cipher)
        throw Base::InvalidStateError("The encryptor was disposed");
    // PKCS7 adds at least one byte, so even an empty message encrypts to 16 bytes. Empty input is
    // therefore valid for encrypting but not for decrypting.
    if (!encrypting && (data.empty() || data.size() % blockSize != 0))
        throw Base::FormatError("The data is not whole AES blocks");
    // EVP takes and reports lengths as `int`; the margin of one block keeps the padded length
    // within that range too.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - blockSize)
        throw Base::ArgumentError("The data is too large to encrypt in one piece");

    const std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(m_iv.data());
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv, encrypting ? 1 : 0) != 1)
        throw Base::InvalidStateError("The AES cipher could not start");

    // Padding adds at most one block. Encrypting 20 bytes reserves 36: the update writes 16, the
    // final call another 16, and the resize below trims the text to 32.
    std::string output(data.size() + blockSize, '\0');
    int written = 0;
    int finished = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finished) != 1)
    {
        // When decrypting, the final call checks the padding, so a failure is put down to the data
        // and not to the cipher's state.
        if (encrypting)
            throw Base::InvalidStateError("The AES cipher failed");
        throw Base::FormatError("The data was not encrypted with this key: its padding is wrong");
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finished));
    return output;
}

} // namespace Vantor
