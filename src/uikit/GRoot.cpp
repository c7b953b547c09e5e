#include "uikit/GRoot.h"

#include "runtime/Application.h"
#include "runtime/io/Input.h"

namespace UiKit
{

namespace
{
std::shared_ptr<GRoot>& Root()
{
    static std::shared_ptr<GRoot> root;
    return root;
}
} // namespace

std::shared_ptr<GRoot> GRoot::inst()
{
    auto& root = Root();
    if (!root)
    {
        root = std::make_shared<GRoot>();
        root->SetName("GRoot");
        if (Runtime::Application::Exists())
        {
            const auto& device = Runtime::Application::Current().Device();
            root->SetSize(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight));
        }
        root->m_clicks = Runtime::Input::ConnectClick([weak = std::weak_ptr<GRoot>(root)](std::string_view name) {
            const auto held = weak.lock();
            const auto button = held ? held->FindShownButton(name) : nullptr;
            if (!button)
                return false;
            button->PerformClick();
            return true;
        });
    }
    return root;
}

void GRoot::Reset()
{
    if (auto root = std::exchange(Root(), nullptr))
        root->Dispose();
}

} // namespace UiKit
