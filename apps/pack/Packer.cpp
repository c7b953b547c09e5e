#include "Packer.h"

#include "base/Digest.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "base/Zip.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace Pack
{

namespace
{

// The script bundles by their folder under "Lua/".
const std::map<std::string, std::string> scriptBundles = {
    {"base", "lua_base.assetpack"},
    {"corvane", "corvane.assetpack"},
    {"data", "lua_data.assetpack"},
    {"game", "lua_game.assetpack"},
};

const std::set<std::string> topEntries = {"app.json", "scenes", "resources",  "Lua",
                                          "bundles",  "files",  "levels.txt", "archives.txt"};

// The data folder's own files, which the extraction and the hot update write.
const std::set<std::string> reservedNames = {"assets.txt",      "assets.tmp",      "zipassets.txt",  "update.txt",
                                             "update_bak.txt",  "need_update.txt", "opt_update.txt", "version.txt",
                                             "res_version.txt", "cache",           "codebak"};

// The engine reads the manifest bundle under this name, without the bundle suffix.
constexpr const char* manifestBundle = "StreamingAssets";
constexpr const char* defaultArchive = "resources.zip";

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Every file below `folder`, by its path relative to it with '/', sorted. Links are refused: a content folder is
// packed as it is, never through a link into somewhere else.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    if (!IsFolder(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_symlink())
            throw Base::FormatError("The content holds a link, which is not packed: " + entry.path().string());
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> FoldersIn(const fs::path& folder)
{
    std::vector<std::string> folders;
    if (!IsFolder(folder))
        return folders;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A bundle's assets are found by file name alone, so two of one name would hide one of them.
std::string BundleOf(const fs::path& folder, const std::string& what)
{
    Base::ZipWriter writer;
    std::map<std::string, std::string> byName;
    for (const auto& file : FilesBelow(folder))
    {
        const std::string name = FileName(file);
        if (const auto [found, fresh] = byName.emplace(name, file); !fresh)
            throw Base::FormatError(what + " holds two files named " + name + ": " + found->second + " and " + file);
        writer.Add(name, Base::ReadFile((folder / file).string()));
    }
    return writer.Finish();
}

std::string Scrambled(std::string bytes, const std::string& key)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

std::vector<std::string> ListLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (const auto line : Base::Split(text, '\n'))
        if (const auto trimmed = Base::Trim(line); !trimmed.empty() && !trimmed.starts_with('#'))
            lines.emplace_back(trimmed);
    return lines;
}

void RequireSafe(const std::string& name, const std::string& where)
{
    if (!Base::IsSafeRelativeName(name))
        throw Base::FormatError(where + " names '" + name + "', which would leave its folder");
}

} // namespace

Packer::Packer(PackOptions options) : m_options(std::move(options))
{
    if (m_options.password.empty())
        throw Base::ArgumentError("The bundle password is empty");
}

void Packer::Run()
{
    const fs::path content(m_options.content);
    if (!IsFolder(content))
        throw Base::FileError("The content folder " + m_options.content + " does not exist");
    for (const auto& entry : fs::directory_iterator(content))
        if (!topEntries.contains(entry.path().filename().string()))
            throw Base::FormatError("The content folder holds " + entry.path().filename().string() +
                                    ", which is not part of its layout (see --help)");
    ReadBundles();
    ReadScripts();
    ReadFiles();
    ReadLevels();

    const auto files = m_options.server ? ServerFiles() : PackageFiles();
    if (m_options.zip)
    {
        Base::ZipWriter writer;
        for (const auto& [name, bytes] : files)
            writer.Add(name, bytes);
        writer.Save(m_options.output);
        return;
    }
    const fs::path output(m_options.output);
    if (fs::exists(output) && !(IsFolder(output) && fs::is_empty(output)))
        throw Base::FileError("The output folder " + m_options.output + " exists and is not empty");
    for (const auto& [name, bytes] : files)
        Base::WriteFileAtomically(Base::JoinInside(m_options.output, name), bytes);
}

void Packer::ReadBundles()
{
    const fs::path root = fs::path(m_options.content) / "bundles";
    for (const auto& file : FilesBelow(root))
        if (file.find('/') == std::string::npos && !file.ends_with(".deps"))
            throw Base::FormatError("bundles/ holds the file " + file + "; a bundle is a folder, its list NAME.deps");

    // name → its dependencies, as the folder names them
    std::map<std::string, std::vector<std::string>> dependencies;
    for (const auto& bundle : FoldersIn(root))
    {
        auto& depends = dependencies[bundle];
        if (const auto list = root / (bundle + ".deps"); IsFile(list))
            for (auto& line : ListLines(Base::ReadFile(list.string())))
                depends.push_back(std::move(line));
    }
    for (const auto& file : FilesBelow(root))
        if (file.ends_with(".deps") && !dependencies.contains(file.substr(0, file.size() - 5)))
            throw Base::FormatError("bundles/" + file + " lists the dependencies of a bundle that does not exist");

    // A cycle would make every load of one of its bundles load the others for ever.
    std::map<std::string, int> state; // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    const std::function<void(const std::string&)> visit = [&](const std::string& bundle) {
        state[bundle] = 1;
        path.push_back(bundle);
        for (const auto& dependency : dependencies.at(bundle))
        {
            if (!dependencies.contains(dependency))
                throw Base::FormatError("The bundle " + bundle + " depends on " + dependency +
                                        ", which does not exist");
            if (state[dependency] == 1)
            {
                std::string cycle;
                for (auto at = std::find(path.begin(), path.end(), dependency); at != path.end(); ++at)
                    cycle += *at + " -> ";
                throw Base::FormatError("The bundles depend on each other in a cycle: " + cycle + dependency);
            }
            if (state[dependency] == 0)
                visit(dependency);
        }
        path.pop_back();
        state[bundle] = 2;
    };
    for (const auto& [bundle, _] : dependencies)
        if (state[bundle] == 0)
            visit(bundle);

    boost::json::object manifest;
    const auto fileOf = [](const std::string& bundle) { return Base::ToLowerAscii(bundle) + ".assetpack"; };
    for (const auto& [bundle, depends] : dependencies)
    {
        const std::string file = fileOf(bundle);
        if (m_dataFiles.contains(file) || file == manifestBundle || scriptBundles.count(bundle))
            throw Base::FormatError("The bundle " + bundle + " takes the file name of another bundle: " + file);
        m_dataFiles[file] = BundleOf(root / bundle, "The bundle " + bundle);
        // The manifest names every bundle that a load needs, the direct ones first in their order, then the ones
        // that those need, each once.
        std::vector<std::string> all;
        const std::function<void(const std::vector<std::string>&)> gather = [&](const std::vector<std::string>& names) {
            const auto first = all.size();
            for (const auto& name : names)
                if (std::find(all.begin(), all.end(), name) == all.end())
                    all.push_back(name);
            for (auto at = first, end = all.size(); at < end; ++at)
                gather(dependencies.at(all[at]));
        };
        gather(depends);
        boost::json::array list;
        for (const auto& dependency : all)
            list.emplace_back(fileOf(dependency));
        manifest[file] = std::move(list);
    }
    Base::ZipWriter writer;
    writer.Add("AssetBundleManifest.json", Base::WriteJson(manifest));
    m_dataFiles[manifestBundle] = writer.Finish();
}

void Packer::ReadScripts()
{
    const fs::path root = fs::path(m_options.content) / "Lua";
    for (const auto& file : FilesBelow(root))
        if (!scriptBundles.contains(file.substr(0, file.find('/'))) || file.find('/') == std::string::npos)
            throw Base::FormatError("Lua/" + file + " lies outside the four script folders: " +
                                    "Lua/corvane/, Lua/data/, Lua/game/ and Lua/base/");
    for (const auto& [folder, bundle] : scriptBundles)
    {
        if (m_dataFiles.contains(bundle))
            throw Base::FormatError("A bundle takes the name of the script bundle " + bundle);
        m_dataFiles[bundle] = Scrambled(BundleOf(root / folder, "The script folder Lua/" + folder), m_options.password);
    }
}

void Packer::ReadFiles()
{
    const fs::path root = fs::path(m_options.content) / "files";
    for (const auto& file : FilesBelow(root))
    {
        if (m_dataFiles.contains(file))
            throw Base::FormatError("files/" + file + " takes the name of a bundle");
        if (reservedNames.contains(file.substr(0, file.find('/'))))
            throw Base::FormatError("files/" + file + " takes a name that the data folder keeps for itself");
        m_dataFiles[file] = Base::ReadFile((root / file).string());
    }
}

void Packer::ReadLevels()
{
    const fs::path list = fs::path(m_options.content) / "levels.txt";
    if (!IsFile(list))
        return;
    for (const auto& line : ListLines(Base::ReadFile(list.string())))
    {
        const auto fields = Base::Split(line, '|');
        int level = 0;
        const auto digits = fields.size() == 2 ? Base::Trim(fields[1]) : std::string_view();
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || level < 0)
            throw Base::FormatError("levels.txt: '" + line + "' is not NAME|LEVEL");
        const std::string name(Base::Trim(fields[0]));
        if (!m_dataFiles.contains(name))
            throw Base::FormatError("levels.txt names " + name + ", which the data folder does not receive");
        m_levels[name] = level;
    }
}

std::string Packer::ResourceList() const
{
    std::string list;
    for (const auto& [name, bytes] : m_dataFiles)
    {
        const auto level = m_levels.find(name);
        list += name + "|" + Base::Md5Hex(bytes) + "|" + std::to_string(bytes.size()) + "|" +
                std::to_string(level == m_levels.end() ? 0 : level->second) + "\n";
    }
    return list;
}

// The first-run archives: each file of level 0 goes into the first archive of "archives.txt" whose prefix begins its
// name, or else into the default one. Archives that receive nothing are left out.
std::vector<std::pair<std::string, std::string>> Packer::Archives() const
{
    std::vector<std::pair<std::string, std::string>> rules; // archive, prefix
    if (const auto list = fs::path(m_options.content) / "archives.txt"; IsFile(list))
        for (const auto& line : ListLines(Base::ReadFile(list.string())))
        {
            const auto bar = line.find('|');
            const std::string archive(Base::Trim(line.substr(0, bar)));
            RequireSafe(archive, "archives.txt");
            rules.emplace_back(archive, bar == std::string::npos ? "" : std::string(Base::Trim(line.substr(bar + 1))));
        }
    std::vector<std::string> order;
    std::map<std::string, Base::ZipWriter> archives;
    for (const auto& [name, bytes] : m_dataFiles)
    {
        if (m_levels.contains(name) && m_levels.at(name) != 0)
            continue;
        std::string archive = defaultArchive;
        for (const auto& [candidate, prefix] : rules)
            if (name.starts_with(prefix))
            {
                archive = candidate;
                break;
            }
        archives[archive].Add(name, bytes);
    }
    for (const auto& [archive, _] : rules)
        if (archives.contains(archive) && std::find(order.begin(), order.end(), archive) == order.end())
            order.push_back(archive);
    if (archives.contains(defaultArchive) && std::find(order.begin(), order.end(), defaultArchive) == order.end())
        order.push_back(defaultArchive);

    std::vector<std::pair<std::string, std::string>> built;
    for (const auto& archive : order)
        built.emplace_back(archive, archives.at(archive).Finish());
    return built;
}

std::map<std::string, std::string> Packer::PackageFiles() const
{
    const fs::path content(m_options.content);
    std::map<std::string, std::string> files;
    if (IsFile(content / "app.json"))
        files["app.json"] = Base::ReadFile((content / "app.json").string());
    for (const char* folder : {"scenes", "resources"})
        for (const auto& file : FilesBelow(content / folder))
            files[std::string(folder) + "/" + file] = Base::ReadFile((content / folder / file).string());

    std::string archiveList;
    for (auto& [archive, bytes] : Archives())
    {
        if (files.contains("assets/" + archive) || archive == "assets.txt" || archive == "zipassets.txt")
            throw Base::FormatError("archives.txt names " + archive + " twice or over a list");
        archiveList += archive + "\n";
        files["assets/" + archive] = std::move(bytes);
    }
    files["assets/assets.txt"] = ResourceList();
    files["assets/zipassets.txt"] = archiveList;
    return files;
}

std::map<std::string, std::string> Packer::ServerFiles() const
{
    auto files = m_dataFiles;
    files["assets.txt"] = ResourceList();
    return files;
}

} // namespace Pack
