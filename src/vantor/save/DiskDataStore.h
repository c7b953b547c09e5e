#pragma once

#include "vantor/save/BaseDataStore.h"

#include <string>

namespace Vantor
{

/// The local save: one file in the persistent-data folder. A new save replaces the file atomically, so a crash or a
/// full disk during the write leaves the previous save whole.
///
/// A file that was there but could not be read (a flipped bit, a cut, bytes appended) is not simply written over:
/// the save that replaces it first moves it aside, so that support can still recover it, and says so in an error line
/// and a "notableError". The copy aside is the only one kept; a later unreadable file replaces it.
class DiskDataStore : public BaseDataStore
{
public:
    explicit DiskDataStore(std::string fileName) : fileName(std::move(fileName)) {}

    /// The persistent-data folder, "/", then `fileName`.
    std::string path() const;
    /// `path()` + ".unreadable": where a file that could not be read is kept once a save replaces it.
    std::string unreadablePath() const;
    /// Deletes the file when there is one.
    void ClearStoredData() override;
    /// Also notes whether a file was there that could not be read.
    std::shared_ptr<PersistentData> GetStoredData() override;

    const std::string fileName;

protected:
    /// Moves an unreadable file aside first; a failure to do so raises and leaves the file in its place.
    void StoreEncodedData(const std::string& encodedData) override;
    /// The file's whole text; none when there is no file. A file that exists but cannot be read raises `FileError`.
    std::optional<std::string> GetEncodedData() override;

private:
    bool m_unreadable = false;
};

} // namespace Vantor
