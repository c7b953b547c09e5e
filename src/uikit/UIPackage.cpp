/*
 * Turns JSON descriptions of UI packages into live object trees and keeps the loaded packages in
 * one name-keyed map shared by the static functions. Both ways of adding a package end in
 * `Register`, which parses the text, enters the package in the map and builds each of its
 * components once as a trial. Creation by name, by URL or on a later frame goes through
 * `GetByName` to `CreateComponent`, where `Build` and `Fill` recurse over the description. A
 * package must therefore be added before anything can be created from it, and stays reachable by
 * name until `RemovePackage`.
 */
#include "uikit/UIPackage.h"

#include "base/Json.h"
#include "base/ScopeExit.h"
#include "runtime/Application.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Log.h"
#include "runtime/types/JsonFields.h"
#include "uikit/GList.h"
#include "uikit/GLoader.h"
#include "uikit/Stage.h"

#include <map>

namespace UiKit
{

namespace
{

std::map<std::string, std::shared_ptr<UIPackage>, std::less<>>& Loaded()
{
    // Made on the first call, so the map does not depend on the initialization order of other
    // files. `std::less<>` lets `find` take a `string_view` without building a `std::string`.
    static std::map<std::string, std::shared_ptr<UIPackage>, std::less<>> packages;
    return packages;
}

template <class T>
T Member(const boost::json::object& object, const char* key, T fallback)
{
    // The fallback stands in for an absent key and nothing else: a member that is present, even as
    // JSON null, goes to `FromJson`.
    const auto* member = object.if_contains(key);
    return member ? Runtime::FromJson<T>(*member) : fallback;
}

// Declared ahead because `Build` and `Fill` call each other: a component fills itself with
// children, and a child may be a component again.
std::shared_ptr<GObject> Build(const boost::json::object& description);

// Adds what a description nests inside a component, children in array order. Each of the three
// sections may be absent, but one that is present must have the right JSON kind, or the accessor
// throws and the whole build ends.
void Fill(GComponent& component, const boost::json::object& description)
{
    if (const auto* children = description.if_contains("children"))
        for (const auto& child : children->as_array())
            component.AddChild(Build(child.as_object()));
    if (const auto* controllers = description.if_contains("controllers"))
        for (const auto& controller : controllers->as_array())
        {
            const auto& each = controller.as_object();
            component.AddController(
                std::make_shared<Controller>(Member<std::string>(each, "name", ""), Member<int>(each, "pages", 1)));
        }
    if (const auto* transitions = description.if_contains("transitions"))
        for (const auto& transition : transitions->as_array())
        {
            const auto& each = transition.as_object();
            std::map<std::string, double> labels;
            // Label times are taken as they stand and not compared with the duration. The header's
            // example gives a map with "half" at 0.25 for a timeline of length 0.5.
            if (const auto* marks = each.if_contains("labels"))
                for (const auto& [label, at] : marks->as_object())
                    labels[std::string(label)] = Runtime::FromJson<double>(at);
            component.AddTransition(std::make_shared<Transition>(
                Member<std::string>(each, "name", ""), Member<double>(each, "duration", 0), std::move(labels)));
        }
}

std::shared_ptr<GObject> Build(const boost::json::object& description)
{
    // A description without "type" counts as "graph", which shares the branch of "component" and
    // yields a `GComponent`. Top-level entries such as "main" in the header's example rely on
    // this, since `CreateComponent` casts the result to `GComponent`.
    const std::string type = Member<std::string>(description, "type", "graph");
    std::shared_ptr<GObject> object;
    if (type == "text")
    {
        auto text = std::make_shared<GTextField>();
        text->SetText(Member<std::string>(description, "text", ""));
        object = text;
    }
    else if (type == "progress")
    {
        auto bar = std::make_shared<GProgressBar>();
        bar->SetMax(Member<double>(description, "max", 100));
        bar->SetValue(Member<double>(description, "value", 0));
        object = bar;
    }
    else if (type == "button")
    {
        auto button = std::make_shared<GButton>();
        button->SetTitle(Member<std::string>(description, "title", ""));
        object = button;
    }
    else if (type == "loader")
    {
        auto loader = UIObjectFactory::NewLoader();
        loader->SetUrl(Member<std::string>(description, "url", ""));
        object = loader;
    }
    else if (type == "list" || type == "tree")
    {
        std::shared_ptr<GList> list;
        if (type == "tree")
            list = std::make_shared<GTree>();
        else
            list = std::make_shared<GList>();
        // The item url has to be in place before `SetNumItems` below asks for items to be made
        // from it.
        list->SetDefaultItem(Member<std::string>(description, "defaultItem", ""));
        Fill(*list, description);
        // A tree takes no "items" count; the key is not read for it.
        if (type == "list")
            list->SetNumItems(Member<int>(description, "items", 0));
        object = list;
    }
    else if (type == "component" || type == "graph")
    {
        auto component = std::make_shared<GComponent>();
        Fill(*component, description);
        object = component;
    }
    else
    {
        // Thrown during the trial build in `Register`, this rejects the entire package, not just
        // the one element.
        throw Base::FormatError("unknown element type \"" + type + "\"");
    }
    // Shared by all the types, hence after the branches. Position and size fall back to 0 and
    // visibility to true, so an element that gives no size is set to 0 by 0.
    object->SetName(Member<std::string>(description, "name", ""));
    object->SetXY(Member<float>(description, "x", 0), Member<float>(description, "y", 0));
    object->SetSize(Member<float>(description, "width", 0), Member<float>(description, "height", 0));
    object->SetVisible(Member<bool>(description, "visible", true));
    return object;
}

} // namespace

// Only stores its arguments; entering the package in the map is left to `Register`. The
// description needs a "components" object, because `HasItem` and `CreateComponent` read it with
// `at`, which throws when it is missing.
UIPackage::UIPackage(std::string name, boost::json::object description, std::shared_ptr<Runtime::AssetBundle> bundle)
    : m_name(std::move(name)), m_description(std::move(description)), m_bundle(std::move(bundle))
{}

std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::string& path)
{
    // Takes what follows the last slash: "ui/msgboxpanel/msgboxpanel" gives "msgboxpanel". Without
    // a slash, `npos + 1` wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    // Saves loading and parsing the resource again. A package whose JSON states another name is
    // missed here and found by the second lookup in `Register`.
    if (auto loaded = GetByName(name))
        return loaded;
    const auto text = Runtime::Resources::Load<Runtime::TextAsset>(path);
    if (!text)
    {
        Runtime::Log::Error("No UI package at " + path);
        return nullptr;
    }
    return Register(path, name, text->Text(), nullptr);
}

std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::shared_ptr<Runtime::AssetBundle>& bundle)
{
    if (!bundle || !bundle->IsAlive())
    {
        Runtime::Log::Error("A UI package cannot come from a bundle that is not loaded");
        return nullptr;
    }
    const auto text = bundle->LoadAsset<Runtime::TextAsset>("package");
    if (!text)
    {
        Runtime::Log::Error("The bundle " + bundle->Name() + " holds no UI package");
        return nullptr;
    }
    // The bundle's name serves both as the source in log messages and as the package name when the
    // JSON gives none.
    return Register(bundle->Name(), bundle->Name(), text->Text(), bundle);
}

// Returns the package now registered under the name, or null after logging. Exceptions of the two
// kinds caught below, from parsing or from the trial build, become that null result.
std::shared_ptr<UIPackage> UIPackage::Register(const std::string& source, const std::string& name,
                                               std::string_view text, std::shared_ptr<Runtime::AssetBundle> bundle)
{
    try
    {
        auto json = Base::ParseJson(text);
        if (!json.is_object() || !json.as_object().contains("components"))
            throw Base::FormatError("a package is an object with \"components\"");
        // Copied out before the JSON object is moved into the package below; the cleanup needs the
        // name as well.
        const std::string packageName = Member<std::string>(json.as_object(), "name", name);
        // The first package of a name wins: the newly parsed description is discarded and the
        // bundle passed in is not attached to the loaded package.
        if (auto loaded = GetByName(packageName))
            return loaded;
        auto package = std::make_shared<UIPackage>(packageName, std::move(json.as_object()), std::move(bundle));
        // Registered before its components are tried, so that one may name another of the same package; a broken
        // package is dropped again here and not in the middle of a screen.
        Loaded()[package->m_name] = package;
        bool built = false;
        // Runs on every way out of the block, so a throwing component takes its map entry with it
        // before the handlers below log the error. It must be declared after `built`, which it
        // reads on destruction.
        const Base::ScopeExit drop([&] {
            if (!built)
                Loaded().erase(packageName);
        });
        // The built objects are thrown away at once; the loop is there to make a bad description
        // throw now.
        for (const auto& [component, _] : package->m_description.at("components").as_object())
            package->CreateComponent(component);
        built = true;
        return package;
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Error("The UI package " + source + " cannot be read: " + error.what());
        return nullptr;
    }
    catch (const std::invalid_argument& error)
    {
        // Boost.JSON's accessors raise this for a member of the wrong kind.
        Runtime::Log::Error("The UI package " + source + " cannot be read: " + error.what());
        return nullptr;
    }
}

std::shared_ptr<UIPackage> UIPackage::GetByName(std::string_view name)
{
    const auto found = Loaded().find(name);
    return found == Loaded().end() ? nullptr : found->second;
}

void UIPackage::RemovePackage(std::string_view name)
{
    if (const auto found = Loaded().find(name); found != Loaded().end())
    {
        // Holds a reference of its own, since erasing the entry may drop the last other one and
        // the package is still used below.
        const auto package = found->second;
        Loaded().erase(found);
        package->SetAlive(false);
        // The package owned its bundle since it was registered.
        if (package->m_bundle && package->m_bundle->IsAlive())
            package->m_bundle->Unload(true);
    }
}

std::vector<std::shared_ptr<UIPackage>> UIPackage::GetPackages()
{
    std::vector<std::shared_ptr<UIPackage>> packages;
    for (const auto& [name, package] : Loaded())
        packages.push_back(package);
    // A copy of the map's values, so a caller may remove packages while walking through it.
    return packages;
}

bool UIPackage::HasItem(std::string_view item) const
{
    // Three sources are asked in turn: the described components, the assets of a bundle that is
    // still alive, and the "items" list, where entries that are not strings are passed over.
    if (m_description.at("components").as_object().contains(item))
        return true;
    if (m_bundle && m_bundle->IsAlive() && m_bundle->Contains(item))
        return true;
    if (const auto* items = m_description.if_contains("items"))
        for (const auto& each : items->as_array())
            if (each.is_string() && each.get_string() == item)
                return true;
    return false;
}

std::string UIPackage::GetItemURL(std::string_view package, std::string_view item)
{
    const auto found = GetByName(package);
    if (!found || !found->HasItem(item))
        return "";
    return "ui://" + std::string(package) + "/" + std::string(item);
}

// Builds a fresh tree on each call and leaves the description unchanged, so the results share no
// elements created here.
std::shared_ptr<GComponent> UIPackage::CreateComponent(std::string_view component) const
{
    const auto* description = m_description.at("components").as_object().if_contains(component);
    if (!description)
        return nullptr;
    auto built = std::dynamic_pointer_cast<GComponent>(Build(description->as_object()));
    // Replaces the name that `Build` took from the description, so the root carries its key, such
    // as "main".
    built->SetName(std::string(component));
    return built;
}

std::shared_ptr<GComponent> UIPackage::CreateObject(std::string_view package, std::string_view component)
{
    const auto found = GetByName(package);
    return found ? found->CreateComponent(component) : nullptr;
}

namespace
{
// Builds on the first stage step after the frame of the request, as the kit's asynchronous creation does.
class Creation : public Ticker
{
public:
    Creation(std::string package, std::string component, std::function<void(const std::shared_ptr<GObject>&)> done)
        : m_package(std::move(package)),
          m_component(std::move(component)),
          m_done(std::move(done)),
          m_frame(Runtime::Application::Current().GetClock().FrameCount())
    {}

    bool Tick(double) override
    {
        // Requested in frame 10, a step still in frame 10 returns true and waits; the first step
        // in frame 11 or later builds.
        if (Runtime::Application::Current().GetClock().FrameCount() <= m_frame)
            return true;
        // Emptied before the call, so the callback cannot be run a second time, even if it leads
        // back into this method.
        const auto done = std::exchange(m_done, nullptr);
        if (done)
            done(UIPackage::CreateObject(m_package, m_component));
        return false;
    }

private:
    std::string m_package;
    std::string m_component;
    std::function<void(const std::shared_ptr<GObject>&)> m_done;
    std::int64_t m_frame;
};
} // namespace

// The names are kept as strings and looked up when the object is built, so a package removed in
// the meantime yields none.
void UIPackage::CreateObjectAsync(std::string package, std::string component,
                                  std::function<void(const std::shared_ptr<GObject>&)> done)
{
    Stage::inst()->Add(std::make_shared<Creation>(std::move(package), std::move(component), std::move(done)));
}

std::shared_ptr<GComponent> UIPackage::CreateObjectFromURL(std::string_view url)
{
    constexpr std::string_view scheme = "ui://";
    if (!url.starts_with(scheme))
        return nullptr;
    url.remove_prefix(scheme.size());
    const auto slash = url.find('/');
    if (slash == std::string_view::npos)
        return nullptr;
    return CreateObject(url.substr(0, slash), url.substr(slash + 1));
}

} // namespace UiKit
