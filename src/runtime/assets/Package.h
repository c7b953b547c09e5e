#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime
{

/// The application's package: a folder, or a zip file of the same layout ("app.json", "scenes/", "resources/",
/// "assets/", "Lua/"). Read only.
///
/// Its content is reached by relative paths ("scenes/MAIN.json"), or by the paths under which the platform shows it:
/// "<package>/...", and the packaged content "assets/" as "jar:file://<package>!/assets/...", "<package>/Raw/..." or
/// "<package>/StreamingAssets/...".
class Package
{
public:
    /// What `Read` takes into memory of one file at most, unless the package is opened with another limit.
    static constexpr std::uint64_t DefaultFileLimit = 256ull * 1024 * 1024;

    /// Raises `FileError` when nothing is at `path`, `FormatError` for a file that is no zip archive.
    static std::unique_ptr<Package> Open(const std::string& path, std::uint64_t fileLimit = DefaultFileLimit);
    virtual ~Package() = default;

    const std::string& Path() const { return m_path; }

    virtual bool Exists(std::string_view relative) const = 0;
    /// Raises `FileError` when there is no such file, and `FormatError` for one larger than the package's limit or,
    /// in a zip package, one that inflates past the size it declares.
    virtual std::string Read(std::string_view relative) const = 0;
    /// The relative paths of the files below `folder` ("" for all), sorted.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    /// Whether the package is a folder on disk, whose files can also be opened by their paths.
    virtual bool IsFolder() const = 0;

    /// The relative path of a path in one of the platform's forms, or nothing when it lies outside the package.
    std::optional<std::string> Relative(std::string_view path) const;
    /// Whether a path in one of the platform's forms names a file of the package.
    bool HasFile(std::string_view path) const;

    std::uint64_t FileLimit() const { return m_fileLimit; }

protected:
    Package(std::string path, std::uint64_t fileLimit) : m_path(std::move(path)), m_fileLimit(fileLimit) {}

private:
    std::string m_path;
    std::uint64_t m_fileLimit;
};

} // namespace Runtime
