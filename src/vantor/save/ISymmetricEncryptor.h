#pragma once

#include <string>
#include <string_view>

namespace Vantor
{

/// Encrypts the packaged save. Bytes travel in `std::string`; the text forms are the Base64 of the encrypted UTF-8
/// bytes. Decryption raises on data that this key did not encrypt, when the cipher can tell.
class ISymmetricEncryptor
{
public:
    virtual ~ISymmetricEncryptor() = default;

    virtual std::string EncryptBytes(std::string_view data) = 0;
    virtual std::string Encrypt(std::string_view clearText) = 0;
    virtual std::string DecryptBytes(std::string_view data) = 0;
    virtual std::string Decrypt(std::string_view cypherText) = 0;
};

} // namespace Vantor
