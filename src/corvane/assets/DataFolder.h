#pragma once

#include <string>

namespace CorvaneEngine
{

/// The wipe of the writable data folder. Off phones the data folder can be the packaged content itself (it is the
/// streaming-assets folder on the desktop, and beside the application in the editor), so a wipe must never reach
/// the package: every caller that deletes the data folder goes through here.
class DataFolder
{
public:
    /// Whether `folder` is, or holds, the application's package or its packaged content.
    static bool HoldsPackage(const std::string& folder);

    /// Whether `folder` is, or holds, the home, its persistent-data folder (with the save) or its cache folder: the
    /// data folder lies below them, never above.
    static bool HoldsHome(const std::string& folder);

    /// Deletes the folder with everything in it. A folder that holds the package or the home's folders is kept and an
    /// error logged; the answer is then false. A folder that is not there is nothing to do. Raises `FileError` when the
    /// removal fails.
    static bool Wipe(const std::string& folder);
};

} // namespace CorvaneEngine
