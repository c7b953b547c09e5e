#pragma once

#include "base/Object.h"
#include "uikit/GComponent.h"

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime
{
class AssetBundle;
}

namespace UiKit
{

/// A UI package: the components and items that the UI editor made, described in JSON. It ships as a built-in
/// resource ("ui/<name>/<name>" finds "resources/ui/<name>/<name>.json"), or as an asset bundle whose asset "package"
/// ("package.json") is the description and whose images are the package's items as well:
///
/// ```
/// {"name":"msgboxpanel",
///  "components":{"main":{"width":600,"height":400,
///                        "children":[{"name":"content","type":"text"},{"name":"confirm","type":"button"}],
///                        "controllers":[{"name":"bt_controller","pages":2}]}},
///  "items":["logo1","logo2"]}
/// ```
///
/// A child's "type" is "text", "progress", "button", "loader", "graph", "component" (which has children of its
/// own), "list" or "tree" (with a "defaultItem" url, and for a list "items", a number to make at once); each may give
/// "x", "y", "width", "height", "visible", and its "text", "value"/"max", "title" or "url". A component may carry
/// "transitions": [{"name":"t0","duration":0.5,"labels":{"half":0.25}}].
class UIPackage : public Base::Object
{
public:
    /// Loads the package at a built-in resource path, or gives the one of that name already loaded. None, logged,
    /// when there is no such resource or it is no package.
    static std::shared_ptr<UIPackage> AddPackage(const std::string& path);
    /// Registers the package that a bundle holds, or gives the one of its name already loaded. The package keeps
    /// the bundle for its items. None, logged, when the bundle holds no package.
    static std::shared_ptr<UIPackage> AddPackage(const std::shared_ptr<Runtime::AssetBundle>& bundle);
    static std::shared_ptr<UIPackage> GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);
    /// "ui://<package>/<item>", or the empty text when the package or the item is missing.
    static std::string GetItemURL(std::string_view package, std::string_view item);
    /// A new component of a loaded package, or none.
    static std::shared_ptr<GComponent> CreateObject(std::string_view package, std::string_view component);
    /// The same, handed to `done` on a later frame (none then, when the package or the component is missing).
    static void CreateObjectAsync(std::string package, std::string component,
                                  std::function<void(const std::shared_ptr<GObject>&)> done);
    /// The component that "ui://<package>/<component>" names, or none.
    static std::shared_ptr<GComponent> CreateObjectFromURL(std::string_view url);
    /// Every loaded package, by name.
    static std::vector<std::shared_ptr<UIPackage>> GetPackages();

    UIPackage(std::string name, boost::json::object description,
              std::shared_ptr<Runtime::AssetBundle> bundle = nullptr);
    const std::string& name() const { return m_name; }
    bool HasItem(std::string_view item) const;
    std::shared_ptr<GComponent> CreateComponent(std::string_view component) const;

private:
    static std::shared_ptr<UIPackage> Register(const std::string& source, const std::string& name,
                                               std::string_view text, std::shared_ptr<Runtime::AssetBundle> bundle);

    std::string m_name;
    boost::json::object m_description;
    std::shared_ptr<Runtime::AssetBundle> m_bundle;
};

} // namespace UiKit
