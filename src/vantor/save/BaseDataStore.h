#pragma once

#include "base/Object.h"
#include "vantor/save/IPersistentDataStore.h"
#include "vantor/save/ISymmetricEncryptor.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// A store that keeps the save as one text: the indented JSON of the dictionary, then, when `compressData` is set,
/// the Base64 of its GZip, then, with an `encryptor`, the encryptor's text. Reading undoes the steps in turn, and a
/// step that fails passes its input on unchanged, so a store also reads the files written with fewer steps (a plain
/// JSON file, an unencrypted one). A text that no step makes sense of reads as no stored copy.
///
/// Derived stores say where the text lives (`StoreEncodedData`, `GetEncodedData`) and may replace any step.
class BaseDataStore : public Base::Object, public IPersistentDataStore
{
public:
    std::shared_ptr<ISymmetricEncryptor> encryptor;
    std::shared_ptr<IDataStoreLimiter> limiter;
    bool compressData = false;

    /// The limiter's answer; true without one.
    bool ShouldStoreData(const HashedString& reason, const PersistentData& persistentData) override;
    /// Packages and writes the save, and tells the limiter. A failure is logged and answers false, and the limiter is
    /// not told, so that it does not hold back the next attempt.
    bool StoreData(const std::shared_ptr<PersistentData>& persistentData) override;
    /// None when nothing is stored or the text cannot be read; a failure to read the stored text itself reaches the
    /// caller.
    std::shared_ptr<PersistentData> GetStoredData() override;
    /// Raises `NotSupportedError`: a store that can clear replaces it.
    void ClearStoredData() override;

    virtual std::string SerializeAndPackage(const PersistentData& dataToStore);
    virtual std::string CompressText(std::string_view source);
    virtual std::string EncryptText(std::string_view source);
    /// None when the text does not hold a save; every failure is logged.
    virtual std::shared_ptr<PersistentData> UnpackageAndDeserialize(std::string_view source);
    virtual std::string DecryptText(std::string_view source);
    virtual std::string DecompressText(std::string_view source);

protected:
    /// Raises on failure.
    virtual void StoreEncodedData(const std::string& encodedData) = 0;
    /// None when nothing is stored.
    virtual std::optional<std::string> GetEncodedData() = 0;
};

} // namespace Vantor
