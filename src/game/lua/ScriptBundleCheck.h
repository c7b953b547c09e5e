#pragma once

#include <string>
#include <vector>

namespace Game
{

/// Finds the data folder's script bundles that are damaged: those that cannot be read whole with the bundle password
/// and whose bytes differ from what the data folder's list of present files ("update.txt") records for them. The
/// start restores such a bundle before the scripts run. A bundle whose bytes are as listed is left to the Lua host
/// even when it cannot be opened: its fault lies elsewhere (a missing or wrong password), and restoring it would bring
/// the same bytes back. A bundle that is missing, or that no list names, is left to the host as well.
class ScriptBundleCheck
{
public:
    /// The file names of the damaged bundles, in the order in which the host loads them. Never raises: lists that
    /// cannot be read judge nothing.
    static std::vector<std::string> Damaged(const std::string& dataFolder);

    /// Whether the scrambled bytes of a bundle open, with every entry read and checked against its CRC.
    static bool Readable(const std::string& bytes, const std::string& password);
};

} // namespace Game
