#pragma once

#include "base/Object.h"
#include "uikit/GComponent.h"

#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace UiKit
{

/// A UI package: the components and items that the UI editor made, described in JSON and shipped as a built-in
/// resource ("ui/<name>/<name>" finds "resources/ui/<name>/<name>.json"):
///
/// ```
/// {"name":"msgboxpanel",
///  "components":{"main":{"width":600,"height":400,
///                        "children":[{"name":"content","type":"text"},{"name":"confirm","type":"button"}],
///                        "controllers":[{"name":"bt_controller","pages":2}]}},
///  "items":["logo1","logo2"]}
/// ```
///
/// A child's "type" is "text", "progress", "button", "loader", "graph" or "component" (which has children of its
/// own); each may give "x", "y", "width", "height", "visible", and its "text", "value"/"max", "title" or "url".
class UIPackage : public Base::Object
{
public:
    /// Loads the package at a built-in resource path, or gives the one of that name already loaded. None, logged,
    /// when there is no such resource or it is no package.
    static std::shared_ptr<UIPackage> AddPackage(const std::string& path);
    static std::shared_ptr<UIPackage> GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);
    /// "ui://<package>/<item>", or the empty text when the package or the item is missing.
    static std::string GetItemURL(std::string_view package, std::string_view item);
    /// A new component of a loaded package, or none.
    static std::shared_ptr<GComponent> CreateObject(std::string_view package, std::string_view component);

    UIPackage(std::string name, boost::json::object description);
    const std::string& name() const { return m_name; }
    bool HasItem(std::string_view item) const;
    std::shared_ptr<GComponent> CreateComponent(std::string_view component) const;

private:
    std::string m_name;
    boost::json::object m_description;
};

} // namespace UiKit
