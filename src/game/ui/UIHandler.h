#pragma once

#include "game/ui/MsgboxPanel.h"

#include <memory>
#include <vector>

namespace Game
{

/// The host's open panels, and the message box in front of them.
class UIHandler
{
public:
    static UIHandler& Instance();

    /// A new, initialised and centred panel of that class on the list; none when it cannot be made.
    template <class Panel>
    Panel* CreateUI()
    {
        ReleaseClosed();
        auto panel = std::make_unique<Panel>();
        if (!panel->Initialize())
            return nullptr;
        panel->Center();
        Panel* created = panel.get();
        m_uiList.push_back(std::move(panel));
        return created;
    }
    template <class Panel>
    Panel* FindUI() const
    {
        for (const auto& panel : m_uiList)
            if (auto* found = dynamic_cast<Panel*>(panel.get()))
                return found;
        return nullptr;
    }
    /// Cleans up the first open panel of that class and takes it off the list.
    template <class Panel>
    void CloseUI()
    {
        for (auto it = m_uiList.begin(); it != m_uiList.end(); ++it)
            if (dynamic_cast<Panel*>(it->get()))
            {
                // Off the list first, so that a button of the panel may close it from inside its own click.
                auto panel = std::move(*it);
                m_uiList.erase(it);
                panel->Cleanup();
                m_closing.push_back(std::move(panel));
                return;
            }
    }

    void ShowConfirmMessageBox(const std::string& content, MsgboxPanel::Action confirmHandler);
    void ShowConfirmAndCancelMessageBox(const std::string& content, MsgboxPanel::Action confirmHandler,
                                        MsgboxPanel::Action cancelHandler);

private:
    /// Frees the panels closed from inside their own clicks; none of those clicks is on the stack any more.
    void ReleaseClosed() { m_closing.clear(); }
    MsgboxPanel* MessageBox();

    std::vector<std::unique_ptr<BasePanel>> m_uiList;
    std::vector<std::unique_ptr<BasePanel>> m_closing;
};

} // namespace Game
