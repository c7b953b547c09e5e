/*
 * Gives one read-only interface over a folder on disk and over a zip file. `Package::Open` makes
 * the path absolute, looks at what is there and returns the matching subclass, which then answers
 * by relative names. `Relative` turns a platform path into such a name, and `HasFile` joins that
 * step with `Exists`. Both subclasses list names from the package's root, so a listed name can be
 * handed straight to `Read`.
 */
#include "runtime/assets/Package.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Zip.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace Runtime
{

namespace
{

class FolderPackage final : public Package
{
public:
    FolderPackage(std::string path, std::uint64_t fileLimit) : Package(std::move(path), fileLimit) {}

    bool Exists(std::string_view relative) const override
    {
        std::error_code error;
        // The name is checked before it is joined to the root, and the error code overload makes a
        // failed lookup count as absent instead of throwing.
        return Base::IsSafeRelativeName(relative) && fs::is_regular_file(Path() + "/" + std::string(relative), error);
    }

    std::string Read(std::string_view relative) const override
    {
        const std::string path = Base::JoinInside(Path(), relative);
        const auto tooLarge = [&](const std::string& size) {
            return Base::FormatError("The package's file " + std::string(relative) + " holds " + size +
                                     " bytes, more than the " + std::to_string(FileLimit()) +
                                     " that may be read of it");
        };
        // Only a plain file is a package's file: a device or a pipe in its place tells no size and may never end,
        // or never open.
        std::error_code error;
        // A path with nothing there passes this check and the size check below, since `file_size`
        // then sets `error`; a missing file is left to `InputFile`.
        if (fs::exists(path, error) && !fs::is_regular_file(path, error))
            throw Base::FileError("The package's file " + std::string(relative) + " is no plain file");
        if (const auto size = fs::file_size(path, error); !error && size > FileLimit())
            throw tooLarge(std::to_string(size));
        // Read no further than the limit, whatever the size said: the file may have grown since.
        Base::InputFile file(path);
        std::string content;
        // The reservation is capped too, so a huge reported size cannot claim more memory than the
        // limit.
        content.reserve(std::min<std::uint64_t>(file.Size(), FileLimit()));
        std::array<char, 64 * 1024> buffer;
        while (const std::size_t count = file.Read(buffer.data(), buffer.size()))
        {
            // Tested before appending, so `content` never exceeds the limit and the subtraction
            // cannot wrap. With a limit of 100 and 90 bytes held, a block of 20 is refused because
            // only 10 remain.
            if (count > FileLimit() - content.size())
                throw tooLarge("more than " + std::to_string(FileLimit()));
            content.append(buffer.data(), count);
        }
        return content;
    }

    std::vector<std::string> List(std::string_view folder) const override
    {
        std::vector<std::string> found;
        const fs::path root = folder.empty() ? fs::path(Path()) : fs::path(Base::JoinInside(Path(), folder));
        std::error_code error;
        if (!fs::is_directory(root, error))
            return found;
        // Paths are made relative to the package and not to `folder`: listing "scenes" gives
        // "scenes/MAIN.json". `generic_string` keeps '/' as the separator.
        for (const auto& entry : fs::recursive_directory_iterator(root, error))
            if (entry.is_regular_file())
                found.push_back(fs::relative(entry.path(), Path()).generic_string());
        // Directory iteration has no defined order, and `Resources::Load` relies on the sorted one
        // to choose between suffixes.
        std::sort(found.begin(), found.end());
        return found;
    }

    bool IsFolder() const override { return true; }
};

class ZipPackage final : public Package
{
public:
    // `path` is copied into the base, not moved, because opening the archive still needs it.
    ZipPackage(std::string path, std::uint64_t fileLimit)
        : Package(path, fileLimit), m_archive(Base::ZipArchive::Open(path))
    {}

    bool Exists(std::string_view relative) const override { return m_archive.Find(relative).has_value(); }

    std::string Read(std::string_view relative) const override
    {
        const auto index = m_archive.Find(relative);
        if (!index)
            throw Base::FileError("The package has no file " + std::string(relative));
        return m_archive.Read(*index, FileLimit());
    }

    std::vector<std::string> List(std::string_view folder) const override
    {
        // The closing '/' keeps "scenes" from also matching "scenes2/a.json". An empty prefix
        // stays empty and matches every entry.
        std::string prefix(folder);
        if (!prefix.empty() && prefix.back() != '/')
            prefix.push_back('/');
        std::vector<std::string> found;
        // Names that end in '/' stand for folders in a zip file and are left out, as the folder
        // package lists plain files only.
        for (const auto& name : m_archive.EntryNames())
            if (name.starts_with(prefix) && !name.ends_with('/'))
                found.push_back(name);
        std::sort(found.begin(), found.end());
        return found;
    }

    bool IsFolder() const override { return false; }

private:
    Base::ZipArchive m_archive;
};

} // namespace

std::unique_ptr<Package> Package::Open(const std::string& path, std::uint64_t fileLimit)
{
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).lexically_normal().string();
    // Trailing slashes go because `Relative` expects a '/' right after `Path()`; with "/data/app/"
    // kept, "/data/app/scenes/a.json" would not match. The root "/" itself is kept.
    std::string clean = absolute;
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    if (fs::is_directory(clean, error))
        return std::make_unique<FolderPackage>(clean, fileLimit);
    if (fs::is_regular_file(clean, error))
        return std::make_unique<ZipPackage>(clean, fileLimit);
    throw Base::FileError("No package at " + path);
}

// Tries the forms that show "assets/" first and the bare package path last. For a package at
// "/data/app", "/data/app/Raw/a.png" gives "assets/a.png" and "/data/app/scenes/a.json" gives
// "scenes/a.json".
std::optional<std::string> Package::Relative(std::string_view path) const
{
    const auto inside = [](std::string_view rest) -> std::optional<std::string> {
        if (rest.empty() || !Base::IsSafeRelativeName(rest))
            return std::nullopt;
        return std::string(rest);
    };
    const auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
        // The character after the prefix has to be '/', so "/data/app2/x" is not taken for
        // something inside "/data/app". The prefix alone gives nothing.
        if (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/')
        {
            // "!/assets/" and a relative name joined with another '/' give two; one is the separator.
            std::string_view rest = path.substr(prefix.size() + 1);
            if (rest.starts_with('/'))
                rest.remove_prefix(1);
            return rest;
        }
        return std::nullopt;
    };
    // Both jar forms: "jar:file://" + the path, and "jar:file:///" + the path, which doubles the path's first slash.
    const std::string jar = "jar:file://" + Path() + "!/assets";
    const std::string jarWithSlash = "jar:file:///" + Path() + "!/assets";
    for (const std::string& assets : {jar, jarWithSlash, Path() + "/Raw", Path() + "/StreamingAssets"})
        if (const auto rest = after(assets))
            if (auto relative = inside(*rest))
                return "assets/" + *relative;
    // Comes after the loop because "<package>/Raw/a.png" matches here as well and would come out
    // as "Raw/a.png".
    if (const auto rest = after(Path()))
        return inside(*rest);
    return std::nullopt;
}

bool Package::HasFile(std::string_view path) const
{
    const auto relative = Relative(path);
    return relative && Exists(*relative);
}

} // namespace Runtime
