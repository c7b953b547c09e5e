#include "corvane/update/ResourceList.h"

#include "base/Files.h"
#include "base/Text.h"
#include "corvane/update/Version.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

namespace CorvaneEngine
{

bool ResourceList::NamesOwnFile(std::string_view name)
{
    // The first segment that names anything: "./update.txt" and ".//update.txt" are update.txt.
    std::string_view first;
    for (std::size_t start = 0; start <= name.size() && first.empty();)
    {
        const auto end = std::min(name.find('/', start), name.size());
        if (const auto segment = name.substr(start, end - start); !segment.empty() && segment != ".")
            first = segment;
        start = end + 1;
    }
    static constexpr std::string_view own[] = {
        ASSETS_FILE,      ASSETS_TEMP_FILE,     ARCHIVES_FILE,    UPDATED_FILE,       UPDATED_BACKUP_FILE,
        NEED_UPDATE_FILE, OPTIONAL_UPDATE_FILE, RES_VERSION_FILE, Version::FILE_NAME, "cache",
    };
    return first.empty() || std::find(std::begin(own), std::end(own), first) != std::end(own);
}

std::vector<std::string_view> ResourceList::Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

ResourceList::Entries ResourceList::Load(const std::string& path)
{
    return Load(path, nullptr);
}

ResourceList::Entries ResourceList::Load(const std::string& path, const OnSkippedLine& skipped)
{
    Entries entries;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return entries;
    const std::string text = Base::ReadFile(path);
    for (const auto line : Lines(text))
    {
        std::optional<FileAssetInfo> entry;
        try
        {
            entry = FileAssetInfo::Parse(line);
        }
        catch (const Base::FormatError& why)
        {
            if (!skipped)
                throw;
            skipped(line, why.what());
            continue;
        }
        std::string name = entry->name;
        entries.insert_or_assign(std::move(name), *std::move(entry));
    }
    return entries;
}

void ResourceList::Save(const std::string& path, const Entries& entries)
{
    std::string text;
    for (const auto& [_, entry] : entries)
        text += entry.ToString() + "\n";
    Base::WriteFileAtomically(path, text);
}

void ResourceList::Append(const std::string& path, const FileAssetInfo& entry)
{
    std::error_code error;
    std::string text = std::filesystem::is_regular_file(path, error) ? Base::ReadFile(path) : std::string();
    if (!text.empty() && !text.ends_with('\n'))
        text += '\n';
    Base::WriteFileAtomically(path, text + entry.ToString() + "\n");
}

void ResourceList::SaveResVersion(const std::string& path, int resVersion, std::string_view address)
{
    Base::WriteFileAtomically(path, std::to_string(resVersion) + "|" + std::string(address));
}

std::string ResourceList::ResVersionAddress(std::string_view text)
{
    // A record without '|' names no address; keeping an old one would send the next run to the wrong server.
    const auto parts = Base::Split(Base::Trim(text), '|');
    return parts.size() > 1 ? std::string(parts[1]) : std::string();
}

} // namespace CorvaneEngine
