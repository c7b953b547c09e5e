/*
 * Loads, writes and renews a key and IV that are held as Base64 text. `FromJson` stores both texts
 * as they stand, and `key` and `iv` decode them at each call, so malformed Base64 shows up there
 * and not in `Load`. Key and IV lengths are not checked here; the `AESEncryptor` constructor does
 * that.
 */
#include "vantor/save/AESKeychain.h"

#include "base/Json.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Log.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/Base64.h"
#include "vantor/serialization/JsonSerializer.h"

namespace Vantor
{

std::shared_ptr<AESKeychain> AESKeychain::Load(std::string_view resourcePath)
{
    const auto asset = Runtime::Resources::Load<Runtime::TextAsset>(resourcePath);
    if (!asset)
    {
        Runtime::Log::Error("[AESKeychain] No keychain asset at " + std::string(resourcePath));
        return nullptr;
    }
    try
    {
        return FromJson(asset->Text());
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[AESKeychain] The keychain asset " + std::string(resourcePath) +
                            " cannot be read: " + error.what());
        return nullptr;
    }
}

std::shared_ptr<AESKeychain> AESKeychain::FromJson(std::string_view json)
{
    const auto tree = JsonSerializer::Parse(json);
    // A root that is not an object gives null, which makes both lookups null as well. The one
    // check below thus covers a wrong root, a missing name and a value that is not a string.
    const auto* object = tree.if_object();
    const auto* key = object ? object->if_contains("m_key") : nullptr;
    const auto* iv = object ? object->if_contains("m_iv") : nullptr;
    if (!key || !key->is_string() || !iv || !iv->is_string())
        throw Base::FormatError("A keychain holds the texts \"m_key\" and \"m_iv\"");
    auto keychain = std::make_shared<AESKeychain>();
    keychain->m_key = std::string(key->get_string());
    keychain->m_iv = std::string(iv->get_string());
    return keychain;
}

std::string AESKeychain::ToJson() const
{
    // The names must match those that `FromJson` looks up, or a written keychain could not be
    // loaded again.
    return Base::WriteJson(boost::json::object{{"m_key", m_key}, {"m_iv", m_iv}}, Base::JsonStyle::Indented(2));
}

std::string AESKeychain::key() const
{
    return Base64::Decode(m_key);
}

std::string AESKeychain::iv() const
{
    return Base64::Decode(m_iv);
}

void AESKeychain::SetKey(std::string_view bytes)
{
    m_key = Base64::Encode(bytes);
}

void AESKeychain::SetIv(std::string_view bytes)
{
    m_iv = Base64::Encode(bytes);
}

void AESKeychain::Regenerate()
{
    // Both values are made before either is stored, so if the random source fails, the exception
    // leaves the old pair intact.
    const auto [key, iv] = AESEncryptor::CreateKeyAndIV();
    SetKey(key);
    SetIv(iv);
}

} // namespace Vantor
