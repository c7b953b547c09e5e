// zentha-pack: builds a package, or a resource server's folder, from a content folder.

#include "Packer.h"
#include "base/Errors.h"
#include "base/Files.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace
{

constexpr const char* layout = R"(Content folder:
  app.json            copied into the package
  scenes/             copied into the package (scenes/MAIN.json ...)
  resources/          copied into the package: the built-in resources (conf/version.txt, conf/envconf.txt ...)
  Lua/corvane/ Lua/data/ Lua/game/ Lua/base/
                      the scripts of the four script bundles corvane.assetpack, lua_data.assetpack,
                      lua_game.assetpack and lua_base.assetpack, each scrambled with the bundle password;
                      a script is found by its file name alone, so one bundle cannot hold two of one name
  bundles/NAME/       one bundle, the file name.assetpack (lower case); its assets are found by file name
  bundles/NAME.deps   the bundles that NAME depends on, one a line; a cycle is refused
  files/              copied as they are into the data folder (files/conf/a.txt becomes conf/a.txt)
  levels.txt          NAME|LEVEL lines: the download level of a data-folder file; every other file is level 0
  archives.txt        ARCHIVE|PREFIX lines: a level-0 file goes into the first archive whose prefix begins its
                      name, else into resources.zip

The data folder receives the bundles, the manifest bundle StreamingAssets (AssetBundleManifest.json),
the script bundles and files/. Blank lines and lines starting with '#' are skipped in the three lists.

Package (a folder, or one zip file with --zip):
  app.json scenes/ resources/   from the content
  assets/assets.txt             every data-folder file: name|md5|size|level, sorted by name
  assets/zipassets.txt          the first-run archives, one a line
  assets/ARCHIVE                each archive: the level-0 files under their data-folder names

Resource server's folder (--server): assets.txt and every data-folder file, of every level, under its name.

The same content and password give the same bytes. An output folder must be new or empty.)";

int Refuse(const std::string& why, int status)
{
    std::fprintf(stderr, "zentha-pack: %s\n", why.c_str());
    return status;
}

// The first line, without its line end.
std::string ReadPassword(const std::string& path)
{
    const std::string text = Base::ReadFile(path);
    std::string password = text.substr(0, text.find('\n'));
    if (password.ends_with('\r'))
        password.pop_back();
    return password;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app("Builds a package, or a resource server's folder, from a content folder.", "zentha-pack");
    app.footer(layout);
    Pack::PackOptions options;
    std::string passwordFile;
    app.add_option("CONTENT", options.content, "the content folder")->required();
    app.add_option("OUT", options.output, "the package folder, the package file with --zip, or the server's folder")
        ->required();
    app.add_option("--password-file", passwordFile, "the file whose first line is the bundle password")->required();
    app.add_flag("--zip", options.zip, "write the package, or the server's folder, as one zip file");
    app.add_flag("--server", options.server, "write a resource server's folder instead of a package");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::ParseError& error)
    {
        return Refuse(error.what(), 2);
    }

    try
    {
        options.password = ReadPassword(passwordFile);
        Pack::Packer(std::move(options)).Run();
    }
    catch (const Base::Error& error)
    {
        return Refuse(error.what(), 1);
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        return Refuse(error.what(), 1);
    }
    return 0;
}
