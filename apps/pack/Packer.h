#pragma once

#include <map>
#include <string>
#include <vector>

namespace Pack
{

/// What one run builds, and from where.
struct PackOptions
{
    std::string content;
    std::string output;
    /// The key that scrambles the four script bundles; it must equal the game settings' `LuaBundlePassword`.
    std::string password;
    /// The package as one zip file at `output`, rather than a folder.
    bool zip = false;
    /// A resource server's folder ("assets.txt" and every file under its name) rather than a package.
    bool server = false;
};

/// Reads a content folder (its layout is in docs/pack.md and the program's --help) and builds a package or a resource
/// server's folder from it. The same content and password give the same bytes: every list is sorted and every archive
/// is written without time stamps.
///
/// Refuses, with a `Base::FormatError` that names the place: a dependency cycle among the bundles or a dependency on
/// a bundle that does not exist, two files of one file name in a bundle (a bundle's assets are found by file name), a
/// script outside the four script folders, an unknown entry at the top of the content folder, and a name that would
/// leave its folder.
class Packer
{
public:
    explicit Packer(PackOptions options);

    /// Builds everything in memory, then writes it. An output folder must be new or empty. Raises `Base::Error`.
    void Run();

    /// The files that the data folder receives, by their names there: the bundles, the manifest bundle, the script
    /// bundles and the content's "files/".
    const std::map<std::string, std::string>& DataFiles() const { return m_dataFiles; }

private:
    void ReadBundles();
    void ReadScripts();
    void ReadFiles();
    void ReadLevels();
    std::string ResourceList() const;
    std::vector<std::pair<std::string, std::string>> Archives() const;
    std::map<std::string, std::string> PackageFiles() const;
    std::map<std::string, std::string> ServerFiles() const;

    PackOptions m_options;
    std::map<std::string, std::string> m_dataFiles;
    std::map<std::string, int> m_levels;
};

} // namespace Pack
