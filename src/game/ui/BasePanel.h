#pragma once

#include "uikit/GComponent.h"

#include <memory>
#include <string>

namespace Game
{

/// A screen that the host shows before Lua runs: one component of a UI package from the built-in resources, on the
/// UI root. The package is loaded while the panel is up.
class BasePanel
{
public:
    BasePanel(std::string pkgName, std::string componentPath)
        : m_pkgName(std::move(pkgName)), m_componentPath(std::move(componentPath))
    {}
    virtual ~BasePanel() = default;
    BasePanel(const BasePanel&) = delete;
    BasePanel& operator=(const BasePanel&) = delete;

    /// Loads "ui/<package>/<package>", makes the component, ties it to the root's size and puts it on the root. False
    /// when the component could not be made.
    virtual bool Initialize();
    /// Disposes the component and unloads the package.
    virtual void Cleanup();
    void Center();

    const std::shared_ptr<UiKit::GComponent>& Component() const { return m_component; }

protected:
    std::shared_ptr<UiKit::GComponent> m_component;
    std::string m_pkgName;
    std::string m_componentPath;
};

/// The progress of the first-run extraction.
class ExtractPanel : public BasePanel
{
public:
    ExtractPanel() : BasePanel("extractpanel", "main") {}

    /// Where the built-in resources hold the panel's package.
    static std::string PackagePath() { return "ui/extractpanel/extractpanel"; }

    bool Initialize() override;
    void Cleanup() override { BasePanel::Cleanup(); }

    void ShowRunTip(const std::string& msg);
    void ShowProgressTitle(const std::string& msg);
    void OnInitTotalCount(int count) { m_totalCount = count; }
    /// The bar shows index / total in percent, truncated and at most 100; 100 for a total of 0.
    void OnUnzipUpdate(int index, const std::string& msg, int total);
    void OnProgressUpdate(int index, const std::string& msg, int size);
    int TotalCount() const { return m_totalCount; }
    // Kept, as the panel has always had them, and empty.
    void SetHealthyImg(bool /*state*/) {}
    void ShowLoaderImg(const std::shared_ptr<UiKit::GObject>& /*texture*/) {}

private:
    std::shared_ptr<UiKit::GProgressBar> m_progressBar;
    std::shared_ptr<UiKit::GTextField> m_msgField;
    std::shared_ptr<UiKit::GTextField> m_progressTitleField;
    int m_totalCount = 0;
};

} // namespace Game
