/*
 * Turns a module name into a file by trying the patterns in list order, so the position given to
 * `AddSearchPath` decides which of two equal names wins. `ReadFile` builds on `FindFile` and
 * checks the file itself, since a rooted path comes back untested. A file-level pointer, set by
 * the constructor and cleared by the destructor or `Dispose`, is the state that instances share.
 */
#include "game/lua/LuaFileSearch.h"

#include "base/Files.h"

#include <filesystem>

namespace Game
{

namespace
{
LuaFileSearch* current = nullptr;
std::unique_ptr<LuaFileSearch> fallback;

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

LuaFileSearch::LuaFileSearch()
{
    current = this;
}

LuaFileSearch::~LuaFileSearch()
{
    if (current == this)
        current = nullptr;
}

LuaFileSearch& LuaFileSearch::Current()
{
    if (!current)
    {
        // The new object's constructor sets `current` before the old fallback is destroyed, so
        // that destructor leaves the pointer alone.
        fallback = std::make_unique<LuaFileSearch>();
        current = fallback.get();
    }
    return *current;
}

bool LuaFileSearch::AddSearchPath(const std::string& pattern, bool front)
{
    for (const auto& listed : m_patterns)
        if (listed == pattern)
            return false;
    if (front)
        m_patterns.insert(m_patterns.begin(), pattern);
    else
        m_patterns.push_back(pattern);
    return true;
}

std::optional<std::string> LuaFileSearch::FindFile(std::string_view fileName) const
{
    if (fileName.empty())
        return std::string();
    std::string name(fileName);
    if (name.front() == '/')
        return name.ends_with(".lua") ? name : name + ".lua";
    // The pattern brings its own suffix: "ui/main.lua" becomes "ui/main", and "/x/?.lua" then
    // gives "/x/ui/main.lua".
    if (name.ends_with(".lua"))
        name.resize(name.size() - 4);
    for (const auto& pattern : m_patterns)
    {
        std::string path = pattern;
        if (const auto mark = path.find('?'); mark != std::string::npos)
            path.replace(mark, 1, name);
        if (IsFile(path))
            return path;
    }
    return std::nullopt;
}

std::optional<std::string> LuaFileSearch::ReadFile(std::string_view fileName)
{
    const auto path = FindFile(fileName);
    if (!path || path->empty() || !IsFile(*path))
        return std::nullopt;
    return Base::ReadFile(*path);
}

void LuaFileSearch::Dispose()
{
    if (current == this)
        current = nullptr;
    m_patterns.clear();
}

} // namespace Game
