/*
 * Reads application packages and asset bundles, and checks what they refuse. The package tests run
 * twice over the same files, once as a folder and once as a zip, so both kinds have to give the
 * same answers. The bundle tests build their archives in memory and follow a bundle from loading
 * through its assets to unloading, after which it can still be held but no longer loads anything.
 */
#include "runtime/assets/Package.h"

#include "base/Errors.h"
#include "base/Zip.h"
#include "runtime/Application.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/Resources.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

namespace
{

// The same files as a folder package and as a zip package.
struct Packages : testing::TestWithParam<bool>
{
    Testing::TemporaryFolder folder;
    std::string path;

    // The folder is written in both cases. For the zip case the same list also goes into an
    // archive, and path is moved to that, so the two kinds cannot drift apart in content.
    void SetUp() override
    {
        const std::vector<std::pair<std::string, std::string>> files = {
            {"app.json", "{}"},
            {"resources/conf/envconf.txt", "UpdateMode=1"},
            {"resources/conf/envconf2.txt", "no"},
            {"assets/lua/a.txt", "packaged"},
        };
        for (const auto& [name, content] : files)
            folder.Write("package/" + name, content);
        path = folder / "package";
        if (GetParam())
        {
            Base::ZipWriter zip;
            for (const auto& [name, content] : files)
                zip.Add(name, content);
            folder.Write("package.zip", zip.Finish());
            path = folder / "package.zip";
        }
    }
};

} // namespace

TEST_P(Packages, ReadsItsFilesByRelativePathAndByThePlatformsForms)
{
    const auto package = Runtime::Package::Open(path);
    EXPECT_EQ(package->IsFolder(), !GetParam());
    EXPECT_EQ(package->Read("resources/conf/envconf.txt"), "UpdateMode=1");
    EXPECT_FALSE(package->Exists("resources/conf/missing.txt"));
    EXPECT_THROW(package->Read("resources/conf/missing.txt"), Base::FileError);
    // A path that climbs out of the package is an error even for reading, whether or not such a
    // file exists.
    EXPECT_THROW(package->Read("../outside.txt"), Base::Error);
    EXPECT_EQ(package->List("resources/conf"),
              (std::vector<std::string>{"resources/conf/envconf.txt", "resources/conf/envconf2.txt"}));

    const std::string root = package->Path();
    // These forms reduce to a path inside the package, or to none. Raw and StreamingAssets
    // directly below the root both stand for assets, and doubled slashes collapse. The root
    // followed by x shows that a bare prefix match is not enough: the root has to end at a
    // separator.
    const struct
    {
        std::string path;
        std::optional<std::string> relative;
    } forms[] = {
        {"jar:file://" + root + "!/assets/lua/a.txt", "assets/lua/a.txt"},
        {"jar:file:///" + root + "!/assets//lua/a.txt", "assets/lua/a.txt"},
        {root + "/Raw/lua/a.txt", "assets/lua/a.txt"},
        {root + "/StreamingAssets/lua/a.txt", "assets/lua/a.txt"},
        {root + "/app.json", "app.json"},
        {root + "/../app.json", std::nullopt},
        {root + "x/app.json", std::nullopt},
        {"jar:file://" + root + "!/assets/../../etc/passwd", std::nullopt},
        {"/etc/passwd", std::nullopt},
    };
    for (const auto& form : forms)
        EXPECT_EQ(package->Relative(form.path), form.relative) << form.path;
}

TEST_P(Packages, FindsBuiltInResourcesByPathWithoutSuffix)
{
    Testing::TemporaryFolder home;
    // The application has to exist before the static Resources calls, which are given no package
    // of their own.
    Runtime::Application application({path, home.Path()});
    const auto envconf = Runtime::Resources::Load<Runtime::TextAsset>("conf/envconf");
    ASSERT_TRUE(envconf);
    EXPECT_EQ(envconf->Text(), "UpdateMode=1");
    EXPECT_EQ(envconf->Name(), "envconf");
    // The start of a file name is no match, and a path leading above the resources folder does not
    // reach app.json.
    EXPECT_FALSE(Runtime::Resources::Load("conf/env"));
    EXPECT_FALSE(Runtime::Resources::Load("../app"));
}

TEST_P(Packages, ReadsNoFileLargerThanItsLimit)
{
    // envconf.txt holds 12 bytes.
    EXPECT_EQ(Runtime::Package::Open(path, 12)->Read("resources/conf/envconf.txt"), "UpdateMode=1");
    // The limit itself is allowed: 12 bytes pass a limit of 12, and a limit of 11 refuses them.
    EXPECT_THROW(Runtime::Package::Open(path, 11)->Read("resources/conf/envconf.txt"), Base::FormatError);
}

// False runs the tests on the folder, true on the zip.
INSTANTIATE_TEST_SUITE_P(FolderAndZip, Packages, testing::Bool());

// A device that never ends, or a pipe that no one writes, in the place of a folder package's file: refused at once,
// rather than read without end into memory or waited for.
TEST(FolderPackage, ReadsOnlyPlainFiles)
{
    const Testing::TemporaryFolder folder;
    folder.Write("package/app.json", "{}");
    // The device reports a size of zero and yet yields bytes without end, so checking the size
    // beforehand would not stop a read.
    std::filesystem::create_symlink("/dev/zero", folder / "package/endless.json");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain
    // open would hang the test here.
    ASSERT_EQ(mkfifo((folder / "package/pipe.json").c_str(), 0600), 0);
    const auto package = Runtime::Package::Open(folder / "package");
    for (const char* name : {"endless.json", "pipe.json"})
    {
        EXPECT_FALSE(package->Exists(name)) << name;
        EXPECT_THROW(package->Read(name), Base::FileError) << name;
    }
    EXPECT_EQ(package->Read("app.json"), "{}");
    // A link to a plain file is read as that file, as the file system opens it.
    std::filesystem::create_symlink("app.json", folder / "package/linked.json");
    EXPECT_TRUE(package->Exists("linked.json"));
    EXPECT_EQ(package->Read("linked.json"), "{}");
}

TEST(AssetBundle, LoadsItsAssetsByFileNameAndUnloadsThem)
{
    Base::ZipWriter zip;
    zip.Add("Login.lua", "return 1");
    zip.Add("icon.png", "\x89PNG");
    const auto bundle = Runtime::AssetBundle::LoadFromMemory(zip.Finish(), "ui");
    ASSERT_TRUE(bundle);
    // Names are listed in lower case, in the order in which they were added.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"login.lua", "icon.png"}));

    const auto script = bundle->LoadAsset<Runtime::TextAsset>("login.lua");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->Text(), "return 1");
    // Lookup ignores case as well, as the file was added as Login.lua.
    EXPECT_EQ(bundle->LoadAsset("Login"), script) << "by name without suffix, shared once loaded";
    EXPECT_FALSE(bundle->LoadAsset("missing.lua"));
    EXPECT_EQ(Runtime::AssetBundle::AllLoaded().size(), 1u);

    // Unloading with true also ends the assets already handed out. The script's pointer stays
    // valid, but the asset reports that it is no longer alive.
    bundle->Unload(true);
    EXPECT_FALSE(script->IsAlive());
    EXPECT_THROW(bundle->LoadAsset("login.lua"), Base::InvalidStateError);
    EXPECT_TRUE(Runtime::AssetBundle::AllLoaded().empty());

    // Bytes that are no archive give a null bundle instead of an exception.
    EXPECT_FALSE(Runtime::AssetBundle::LoadFromMemory("not a zip"));
}

// A game loads and unloads bundles for as long as it runs: each unload gives its file back at once, whoever still
// holds the unloaded bundle.
TEST(AssetBundle, UnloadingClosesItsFile)
{
    // Lists one entry per open descriptor. Reading the directory opens one itself, but it does so
    // in both counts and cancels out.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    Testing::TemporaryFolder folder;
    Base::ZipWriter zip;
    zip.Add("readme.txt", "hello");
    const std::string path = folder.Write("readme.assetpack", zip.Finish());
    const auto before = descriptors();
    // Keeps the bundles alive until after the second count, so that the files can only have been
    // closed by Unload and not by a destructor.
    std::vector<std::shared_ptr<Runtime::AssetBundle>> held;
    for (int i = 0; i < 50; ++i)
    {
        held.push_back(Runtime::AssetBundle::LoadFromFile(path));
        ASSERT_TRUE(held.back());
        ASSERT_TRUE(held.back()->LoadAsset("readme.txt"));
        // Alternates between ending the loaded assets and leaving them, since the file has to be
        // closed either way.
        held.back()->Unload(i % 2 == 0);
    }
    EXPECT_EQ(descriptors(), before);
    // The names remain readable after unloading, unlike the assets.
    EXPECT_EQ(held.back()->GetAllAssetNames(), std::vector<std::string>{"readme.txt"});
}

TEST(AssetBundle, TheManifestAnswersDependenciesOncePerBundle)
{
    Base::ZipWriter zip;
    // The dependencies form a ring, from a to b to c and back to a, so following them without
    // remembering the visited ones would not end.
    zip.Add(
        "AssetBundleManifest.json",
        R"({"a.assetpack":["b.assetpack","c.assetpack"],"b.assetpack":["c.assetpack"],"c.assetpack":["a.assetpack"]})");
    const auto bundle = Runtime::AssetBundle::LoadFromMemory(zip.Finish(), "StreamingAssets");
    const auto manifest = bundle->LoadAsset<Runtime::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 3u);
    EXPECT_EQ(manifest->GetDirectDependencies("b.assetpack"), std::vector<std::string>{"c.assetpack"});
    // c is reached both directly and through b but is listed once, and a is left out although c
    // leads back to it.
    EXPECT_EQ(manifest->GetAllDependencies("a.assetpack"), (std::vector<std::string>{"b.assetpack", "c.assetpack"}));
    // An unknown bundle has no dependencies; asking for them is not an error.
    EXPECT_TRUE(manifest->GetAllDependencies("z.assetpack").empty());
}
