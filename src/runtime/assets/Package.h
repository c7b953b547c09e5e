#pragma once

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
    /// Raises `FileError` when nothing is at `path`, `FormatError` for a file that is no zip archive.
    static std::unique_ptr<Package> Open(const std::string& path);
    virtual ~Package() = default;

    const std::string& Path() const { return m_path; }

    virtual bool Exists(std::string_view relative) const = 0;
    /// Raises `FileError` when there is no such file.
    virtual std::string Read(std::string_view relative) const = 0;
    /// The relative paths of the files below `folder` ("" for all), sorted.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    /// Whether the package is a folder on disk, whose files can also be opened by their paths.
    virtual bool IsFolder() const = 0;

    /// The relative path of a path in one of the platform's forms, or nothing when it lies outside the package.
    std::optional<std::string> Relative(std::string_view path) const;
    /// Whether a path in one of the platform's forms names a file of the package.
    bool HasFile(std::string_view path) const;

protected:
    explicit Package(std::string path) : m_path(std::move(path)) {}

private:
    std::string m_path;
};

} // namespace Runtime
