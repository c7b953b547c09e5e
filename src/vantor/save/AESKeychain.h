#pragma once

#include "base/Object.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Vantor
{

/// The key and IV that the local save is encrypted with: an asset of the game's built-in resources, a JSON text
/// {"m_key":"<Base64>","m_iv":"<Base64>"}. The program holds no key of its own; whoever makes a keychain fills it with
/// `Regenerate`, and the same pair must read every file that it wrote.
class AESKeychain : public Base::Object
{
public:
    /// The keychain at a resource path ("Security/SaveKeychain"); none, with the reason logged, when the asset is
    /// missing or unreadable. Its values are never logged.
    static std::shared_ptr<AESKeychain> Load(std::string_view resourcePath);
    /// Raises `FormatError`.
    static std::shared_ptr<AESKeychain> FromJson(std::string_view json);
    std::string ToJson() const;

    /// Decoded from the stored Base64; raises `FormatError`.
    std::string key() const;
    std::string iv() const;
    void SetKey(std::string_view bytes);
    void SetIv(std::string_view bytes);

    /// A fresh random 32-byte key and 16-byte IV.
    void Regenerate();

private:
    std::string m_key;
    std::string m_iv;

    BOOST_DESCRIBE_CLASS(AESKeychain, (), (), (), (m_key, m_iv))
};

} // namespace Vantor
