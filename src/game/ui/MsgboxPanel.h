#pragma once

#include "game/ui/BasePanel.h"

#include <functional>

namespace Game
{

/// A message with one button (confirm) or two (confirm and cancel); "close" runs the action of the button that
/// dismisses. Every button closes the box after its action.
class MsgboxPanel : public BasePanel
{
public:
    using Action = std::function<void()>;

    MsgboxPanel() : BasePanel("msgboxpanel", "main") {}

    bool Initialize() override;
    void Cleanup() override;

    void ShowConfirmMsg(const std::string& msg, Action confirmHandler);
    void ShowConfirmAndCancelMsg(const std::string& msg, Action confirmHandler, Action cancelHandler);

    void OnClickConfirm();
    void OnClickCancel();
    void OnClickClose();

private:
    void SetListeners();
    void RemoveListeners();
    void Run(const Action& action);

    std::shared_ptr<UiKit::GTextField> m_tipContentField;
    std::shared_ptr<UiKit::GButton> m_confirmButton;
    std::shared_ptr<UiKit::GButton> m_cancelButton;
    std::shared_ptr<UiKit::GButton> m_closeButton;
    std::shared_ptr<UiKit::Controller> m_boxTypeController;
    Action m_confirmHandler;
    Action m_cancelHandler;
    Action m_closeHandler;
    Base::Connection m_confirmClick;
    Base::Connection m_cancelClick;
    Base::Connection m_closeClick;
};

/// A slideshow of the package's items "logo1", "logo2" ... in a loader.
class LogoPanel : public BasePanel
{
public:
    LogoPanel() : BasePanel("logopanel", "main") {}

    bool Initialize() override;
    /// The next logo, wrapping to the first after the last; nothing without logos.
    void ShowNextLogo();
    int LogoNum() const { return static_cast<int>(m_logoUrlList.size()); }
    const std::shared_ptr<UiKit::GLoader>& Loader() const { return m_logoLoader; }

private:
    std::vector<std::string> m_logoUrlList;
    std::shared_ptr<UiKit::GLoader> m_logoLoader;
    int m_nextLogoIndex = 0;
};

} // namespace Game
