#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{

/// Finds script files by module name in an ordered list of search patterns, each a folder followed by "/?.lua". The
/// newest search base is the process-wide current one, which the host's loader reads.
class LuaFileSearch
{
public:
    LuaFileSearch();
    virtual ~LuaFileSearch();
    LuaFileSearch(const LuaFileSearch&) = delete;
    LuaFileSearch& operator=(const LuaFileSearch&) = delete;

    /// The current search base; a plain one is made when none exists.
    static LuaFileSearch& Current();

    /// False when the pattern is listed already; else it goes first with `front`, last without.
    bool AddSearchPath(const std::string& pattern, bool front);
    const std::vector<std::string>& SearchPaths() const { return m_patterns; }

    /// The first existing file for the name: a rooted path is taken as it is (".lua" added), a relative one is tried
    /// in each pattern. Empty for an empty name, none when nothing exists.
    std::optional<std::string> FindFile(std::string_view fileName) const;
    /// The content of the file that `FindFile` finds, or none.
    virtual std::optional<std::string> ReadFile(std::string_view fileName);
    /// Forgets the patterns, and stops being the current search base.
    virtual void Dispose();

private:
    std::vector<std::string> m_patterns;
};

} // namespace Game
