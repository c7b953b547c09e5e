#pragma once

#include "base/Object.h"
#include "vantor/core/IDisposable.h"
#include "vantor/save/ISymmetricEncryptor.h"

#include <string>
#include <string_view>
#include <utility>

namespace Vantor
{

/// AES in CBC mode with PKCS7 padding, with the key (16, 24 or 32 bytes) and the IV (16 bytes) given at construction.
/// The same IV serves every message, as the save files have always been written; the key and IV come from the
/// keychain asset. One encryptor serves one thread at a time.
class AESEncryptor : public Base::Object, public ISymmetricEncryptor, public IDisposable
{
public:
    /// Raises `ArgumentError` for a key or an IV of the wrong length.
    AESEncryptor(std::string key, std::string iv);
    /// Both decoded from Base64 first; raises `FormatError` or `ArgumentError`.
    static std::shared_ptr<AESEncryptor> FromBase64(std::string_view base64Key, std::string_view base64IV);

    std::string EncryptBytes(std::string_view data) override;
    std::string Encrypt(std::string_view clearText) override;
    /// Raises `FormatError` for data of a wrong length or with a padding that this key did not write.
    std::string DecryptBytes(std::string_view data) override;
    std::string Decrypt(std::string_view cypherText) override;

    /// Forgets the key and the IV; later calls raise `InvalidStateError`.
    void Dispose() override;

    /// A fresh random 32-byte key and 16-byte IV.
    static std::pair<std::string, std::string> CreateKeyAndIV();

private:
    std::string Run(std::string_view data, bool encrypting) const;

    std::string m_key;
    std::string m_iv;
};

} // namespace Vantor
