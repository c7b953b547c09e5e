/*
 * Turns a save into one text and back, leaving the place where it is kept to derived stores.
 * `StoreData` runs `SerializeAndPackage`, hands the text to `StoreEncodedData` and then informs
 * the limiter. `GetStoredData` fetches the text and undoes the steps in reverse order. The
 * settings must suit the stored text: `compressData` and `encryptor` are consulted anew at each
 * call, and nothing in the text records which steps were used.
 */
#include "vantor/save/BaseDataStore.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/io/Log.h"
#include "vantor/io/CompressionTools.h"
#include "vantor/save/Base64.h"
#include "vantor/serialization/JsonSerializer.h"

#include <boost/json/monotonic_resource.hpp>

namespace Vantor
{

namespace
{

std::string StoreName(const BaseDataStore& store)
{
    // `typeid` on the reference gives the dynamic class, so log lines name the derived store.
    return Base::ClassName(typeid(store));
}

} // namespace

bool BaseDataStore::ShouldStoreData(const HashedString& reason, const PersistentData& persistentData)
{
    return !limiter || limiter->ShouldStoreData(reason, persistentData);
}

bool BaseDataStore::StoreData(const std::shared_ptr<PersistentData>& persistentData)
{
    try
    {
        StoreEncodedData(SerializeAndPackage(*persistentData));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[" + StoreName(*this) + "] The save could not be stored: " + error.what());
        return false;
    }
    // Outside the `try`, so an exception from the limiter reaches the caller and is not reported
    // as a failed save.
    if (limiter)
        limiter->OnDataStored(*persistentData);
    return true;
}

std::shared_ptr<PersistentData> BaseDataStore::GetStoredData()
{
    const auto text = GetEncodedData();
    // An empty text counts as nothing stored and is not logged as an error.
    if (!text || text->empty())
        return nullptr;
    return UnpackageAndDeserialize(*text);
}

void BaseDataStore::ClearStoredData()
{
    throw Base::NotSupportedError(StoreName(*this) + " cannot clear its stored data");
}

std::string BaseDataStore::SerializeAndPackage(const PersistentData& dataToStore)
{
    // The tree lives only until it is written, so it takes its memory in one piece.
    boost::json::monotonic_resource memory;
    std::string text = Base::WriteJson(dataToStore.ToJson(&memory), Base::JsonStyle::Indented(2));
    // Compression has to come before encryption, since encrypted data has hardly any redundancy
    // left to compress.
    if (compressData)
        text = CompressText(text);
    if (encryptor)
        text = EncryptText(text);
    return text;
}

std::string BaseDataStore::CompressText(std::string_view source)
{
    // GZip output is binary; Base64 keeps the result a text for the encryptor or the store.
    return Base64::Encode(CompressionTools::CompressText(source));
}

std::string BaseDataStore::EncryptText(std::string_view source)
{
    return encryptor->Encrypt(source);
}

std::shared_ptr<PersistentData> BaseDataStore::UnpackageAndDeserialize(std::string_view source)
{
    try
    {
        // Decryption comes first, as it was the last step applied. Each helper returns its input
        // when its step is switched off or fails, so a damaged text ends up at the parser, whose
        // exception gives null.
        const std::string text = DecompressText(DecryptText(source));
        return PersistentData::FromJson(JsonSerializer::Parse(text));
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error("[" + StoreName(*this) + "] The stored save cannot be read: " + error.what());
        return nullptr;
    }
}

std::string BaseDataStore::DecryptText(std::string_view source)
{
    if (!encryptor)
        return std::string(source);
    try
    {
        // With an `AESEncryptor`, a plain JSON save fails here because '{' is not in the Base64
        // alphabet. The error is logged, yet the save can still load.
        return encryptor->Decrypt(source);
    }
    catch (const std::exception& error)
    {
        // Files written before encryption was turned on still read.
        Runtime::Log::Error("[" + StoreName(*this) +
                            "] The stored save is not encrypted with this key: " + error.what());
        return std::string(source);
    }
}

std::string BaseDataStore::DecompressText(std::string_view source)
{
    if (!compressData)
        return std::string(source);
    try
    {
        // Either call may raise: `Decode` for a text that is not Base64, such as plain JSON, or
        // the decompression for bytes that it cannot read.
        return CompressionTools::DecompressText(Base64::Decode(source));
    }
    catch (const std::exception& error)
    {
        // Files written before compression was turned on still read.
        Runtime::Log::Error("[" + StoreName(*this) + "] The stored save is not compressed: " + error.what());
        return std::string(source);
    }
}

} // namespace Vantor
