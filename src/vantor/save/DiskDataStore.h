#pragma once

#include "vantor/save/BaseDataStore.h"

#include <string>

namespace Vantor
{

/// The local save: one file in the persistent-data folder. A new save replaces the file atomically, so a crash or a
/// full disk during the write leaves the previous save whole.
class DiskDataStore : public BaseDataStore
{
public:
    explicit DiskDataStore(std::string fileName) : fileName(std::move(fileName)) {}

    /// The persistent-data folder, "/", then `fileName`.
    std::string path() const;
    /// Deletes the file when there is one.
    void ClearStoredData() override;

    const std::string fileName;

protected:
    void StoreEncodedData(const std::string& encodedData) override;
    /// The file's whole text; none when there is no file. A file that exists but cannot be read raises `FileError`.
    std::optional<std::string> GetEncodedData() override;
};

} // namespace Vantor
