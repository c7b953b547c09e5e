/*
 * Boots a facade over bundles written to the temporary home folder and puts the game's GUI manager
 * in place, so that tests can ask for icons, shaders and packages and then step the frames that
 * answer them. The bundles are on disk before Boot, and the manager gets one frame before the test
 * body runs. Icon answers gather in one list together with the texture's address, and Id gives the
 * address now in the icon table, so comparing the two proves that it is the same texture and not
 * just a success.
 */
#pragma once

// The game's GUI manager on a booted facade, with the bundles that its tests load: icons, shaders and a package.

#include "base/Zip.h"
#include "corvane/EngineFixture.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/types/RuntimeTypes.h"
#include "runtime/types/TypeRegistry.h"
#include "uikit/GRoot.h"
#include "uikit/NTexture.h"
#include "uikit/UIPackage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Testing
{

// One pixel.
inline const std::string
    png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
        "\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x64\x60"
        "\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        67);

struct Gui : Testing::Engine
{
    std::shared_ptr<Game::GameGuiManager> gui;
    std::vector<std::string> heard;

    Gui()
    {
        // Once a process: CTest runs each test in a process of its own, the test program all of them.
        if (!Runtime::TypeRegistry::Instance().Find<Runtime::Component>())
            Runtime::RegisterTypes();
        Bundle("StreamingAssets",
               {{"AssetBundleManifest.json", R"({"icons.assetpack":[],"bag.assetpack":[],"shaders.assetpack":[]})"}});
        // Not a shader first, then two of the same name: the first of them is the one.
        Bundle("shaders.assetpack", {{"a.txt", "not a shader"},
                                     {"b.shader", R"({"name":"Custom/Rim","properties":["_RimColor"]})"},
                                     {"c.shader", R"({"name":"Standard","properties":["_Own"]})"},
                                     {"d.shader", R"({"name":"Standard","properties":[]})"}});
        Bundle("icons.assetpack", {{"x.png", png}, {"y.png", png}, {"z.png", png}, {"note.txt", "not an image"}});
        Bundle("bag.assetpack", {{"package.json", R"({"name":"bag","components":{"Main":{"height":300,
                                 "children":[{"name":"icon","type":"loader"}]}}})"}});
        Boot();
        // The name is freed first, so that the game's own type can be registered under it.
        facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
        gui = facade->RegisterManager<Game::GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
        Frame();
    }
    ~Gui() override
    {
        // The kit's packages and its UI root are static and would otherwise be met by the next
        // test in the same process.
        UiKit::UIPackage::RemovePackage("bag");
        UiKit::GRoot::Reset();
    }

    // Packs the entries in the order given. A second call with the same name replaces the file,
    // which lets a test mend a broken bundle.
    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }

    void Icon(const std::string& url)
    {
        gui->LoadIcon(
            url,
            [this](const std::shared_ptr<UiKit::NTexture>& texture, const std::string& at) {
                heard.push_back("ok " + at + " " + std::to_string(reinterpret_cast<std::uintptr_t>(texture.get())));
            },
            [this](const std::string& at) { heard.push_back("fail " + at); });
    }

    // Raises when the url is not in the table, so call it after the icon has arrived.
    std::string Id(const std::string& url) const
    {
        return std::to_string(reinterpret_cast<std::uintptr_t>(gui->IconTable().at(url).get()));
    }

    // The step applies to each frame: Frames(1, 31) lets 31 seconds pass in a single one.
    void Frames(int count, double seconds = 1.0 / 60)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
};

} // namespace Testing
