/*
 * Builds the host's own screens from UI packages and keeps one message box for its questions.
 * `UIHandler` creates a panel, whose `Initialize` loads the package and looks up the children; the
 * show and update methods then fill those in. A click on the box runs the stored action and closes
 * the box through `UIHandler`, which takes the panel off its list and cleans it up.
 */
#include "base/Errors.h"
#include "corvane/core/Environment.h"
#include "game/ui/BasePanel.h"
#include "game/ui/MsgboxPanel.h"
#include "game/ui/UIHandler.h"
#include "runtime/io/Log.h"
#include "uikit/GRoot.h"
#include "uikit/UIPackage.h"

#include <algorithm>
#include <cmath>

namespace Game
{

bool BasePanel::Initialize()
{
    // The package has to be loaded first, since the component is created from it by name.
    UiKit::UIPackage::AddPackage("ui/" + m_pkgName + "/" + m_pkgName);
    m_component = UiKit::UIPackage::CreateObject(m_pkgName, m_componentPath);
    if (!m_component)
        return false;
    const auto root = UiKit::GRoot::inst();
    root->AddChild(m_component);
    m_component->MakeFullScreen();
    return true;
}

void BasePanel::Center()
{
    if (m_component)
        m_component->Center();
}

void BasePanel::Cleanup()
{
    if (m_component)
    {
        // The component goes before its package, whose resources it displays.
        m_component->Dispose();
        m_component.reset();
    }
    UiKit::UIPackage::RemovePackage(m_pkgName);
}

bool ExtractPanel::Initialize()
{
    if (!BasePanel::Initialize())
        return false;
    // A child that the lookup does not find leaves a null pointer, so the methods below test each
    // one before use.
    m_progressBar = m_component->GetChild<UiKit::GProgressBar>("progress");
    m_msgField = m_component->GetChild<UiKit::GTextField>("run_tip");
    m_progressTitleField = m_component->GetChild<UiKit::GTextField>("title_tip");
    const auto root = UiKit::GRoot::inst();
    m_component->SetSize(root->width(), root->height());
    ShowRunTip("Game resources releasing, no data cost...");
    return true;
}

void ExtractPanel::ShowRunTip(const std::string& msg)
{
    if (m_msgField)
        m_msgField->SetText(msg);
}

void ExtractPanel::ShowProgressTitle(const std::string& msg)
{
    if (m_progressTitleField)
        m_progressTitleField->SetText(msg);
}

void ExtractPanel::OnUnzipUpdate(int index, const std::string& /*msg*/, int total)
{
    if (!m_progressBar)
        return;
    // Multiplying by 100.0 keeps the sum in floating point: 1 of 3 gives 33.33 and shows 33, while
    // 5 of 4 gives 125 and shows 100. The zero test avoids a division by zero.
    const double percent = total == 0 ? 100.0 : std::min(100.0, std::trunc(index * 100.0 / total));
    m_progressBar->SetValue(percent);
}

void ExtractPanel::OnProgressUpdate(int index, const std::string& msg, int size)
{
    // The bracket stays open here for the debug detail and is closed at the end: index 3, size 10
    // and message "a" give "(3/10)", or "(3/10(a))" in debug mode.
    std::string text =
        "Game resources decompressing, no data cost...(" + std::to_string(index) + "/" + std::to_string(size);
    if (CorvaneEngine::Environment::DEBUG_MODE)
        text += "(" + msg + ")";
    ShowRunTip(text + ")");
}

bool MsgboxPanel::Initialize()
{
    if (!BasePanel::Initialize())
        return false;
    m_tipContentField = m_component->GetChild<UiKit::GTextField>("content");
    m_confirmButton = m_component->GetChild<UiKit::GButton>("confirm");
    m_cancelButton = m_component->GetChild<UiKit::GButton>("cancel");
    m_closeButton = m_component->GetChild<UiKit::GButton>("close");
    m_boxTypeController = m_component->GetController("bt_controller");
    SetListeners();
    return true;
}

void MsgboxPanel::SetListeners()
{
    // The handlers capture a bare `this`, so the connections are kept for `Cleanup` to cut before
    // the panel is freed.
    if (m_confirmButton)
        m_confirmClick = m_confirmButton->onClick().Connect([this] { OnClickConfirm(); });
    if (m_cancelButton)
        m_cancelClick = m_cancelButton->onClick().Connect([this] { OnClickCancel(); });
    if (m_closeButton)
        m_closeClick = m_closeButton->onClick().Connect([this] { OnClickClose(); });
}

void MsgboxPanel::RemoveListeners()
{
    m_closeClick.Disconnect();
    m_cancelClick.Disconnect();
    m_confirmClick.Disconnect();
}

void MsgboxPanel::Cleanup()
{
    RemoveListeners();
    BasePanel::Cleanup();
}

void MsgboxPanel::ShowConfirmMsg(const std::string& msg, Action confirmHandler)
{
    // Index 0 selects the one-button form and 1 the two-button form.
    if (m_boxTypeController)
        m_boxTypeController->SetSelectedIndex(0);
    if (m_tipContentField)
        m_tipContentField->SetText(msg);
    // Closing counts as confirming here. The handler is copied first and moved second, as a move
    // would leave nothing dependable to copy.
    m_confirmHandler = confirmHandler;
    m_closeHandler = std::move(confirmHandler);
}

void MsgboxPanel::ShowConfirmAndCancelMsg(const std::string& msg, Action confirmHandler, Action cancelHandler)
{
    if (m_boxTypeController)
        m_boxTypeController->SetSelectedIndex(1);
    if (m_tipContentField)
        m_tipContentField->SetText(msg);
    m_confirmHandler = std::move(confirmHandler);
    m_cancelHandler = cancelHandler;
    // With two buttons, closing counts as cancelling.
    m_closeHandler = std::move(cancelHandler);
}

void MsgboxPanel::Run(const Action& action)
{
    // The action may show the box again; it runs from a copy, and the box closes after it.
    const Action copy = action;
    // An empty action is allowed and just closes the box; calling an empty `std::function` would
    // throw.
    if (copy)
        copy();
    // `CloseUI` parks the panel in its closing list, so this object outlives the click that is
    // still running in it.
    UIHandler::Instance().CloseUI<MsgboxPanel>();
}

void MsgboxPanel::OnClickConfirm()
{
    Run(m_confirmHandler);
}

void MsgboxPanel::OnClickCancel()
{
    Run(m_cancelHandler);
}

void MsgboxPanel::OnClickClose()
{
    Run(m_closeHandler);
}

bool LogoPanel::Initialize()
{
    if (!BasePanel::Initialize())
        return false;
    // Numbering starts at 1 and stops at the first missing item: with logo1, logo2 and logo4, two
    // are listed.
    for (int number = 1;; ++number)
    {
        std::string url = UiKit::UIPackage::GetItemURL(m_pkgName, "logo" + std::to_string(number));
        if (url.empty())
            break;
        m_logoUrlList.push_back(std::move(url));
    }
    m_logoLoader = m_component->GetChild<UiKit::GLoader>("loader_logo");
    const auto root = UiKit::GRoot::inst();
    m_component->SetSize(root->width(), root->height());
    return true;
}

void LogoPanel::ShowNextLogo()
{
    if (m_logoUrlList.empty())
        return;
    if (m_logoLoader)
        m_logoLoader->SetUrl(m_logoUrlList[static_cast<std::size_t>(m_nextLogoIndex)]);
    // Three logos give the indexes 0, 1, 2, 0. The empty test above also keeps this from dividing
    // by zero.
    m_nextLogoIndex = (m_nextLogoIndex + 1) % LogoNum();
}

UIHandler& UIHandler::Instance()
{
    static UIHandler handler;
    return handler;
}

MsgboxPanel* UIHandler::MessageBox()
{
    // An open box is reused, so a new message replaces the text and handlers of the one before it.
    if (auto* open = FindUI<MsgboxPanel>())
        return open;
    return CreateUI<MsgboxPanel>();
}

void UIHandler::ShowConfirmMessageBox(const std::string& content, MsgboxPanel::Action confirmHandler)
{
    if (auto* box = MessageBox())
        box->ShowConfirmMsg(content, std::move(confirmHandler));
    else
        Runtime::Log::Error("No message box can be shown for: " + content);
}

void UIHandler::ShowConfirmAndCancelMessageBox(const std::string& content, MsgboxPanel::Action confirmHandler,
                                               MsgboxPanel::Action cancelHandler)
{
    if (auto* box = MessageBox())
        box->ShowConfirmAndCancelMsg(content, std::move(confirmHandler), std::move(cancelHandler));
    else
        Runtime::Log::Error("No message box can be shown for: " + content);
}

} // namespace Game
