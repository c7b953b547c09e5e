/*
 * Makes the shared root on first use and ties the input's named clicks to the shown button of that
 * name. `SetContentScaleFactor` turns a design resolution into a static scale and resizes the tree
 * to the screen's pixels divided by it; `Reset` drops both the root and the scale.
 */
#include "uikit/GRoot.h"

#include "runtime/Application.h"
#include "runtime/io/Input.h"

#include <algorithm>
#include <utility>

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
        // A weak share, so that the handler does not itself keep the root alive.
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

void GRoot::SetContentScaleFactor(int designResolutionX, int designResolutionY, ScreenMatchMode mode)
{
    // Without an application the pixels are worked back from the root: 960 units at scale 2 are
    // 1920, so repeated calls do not add up.
    float screenWidth = width() * s_contentScaleFactor;
    float screenHeight = height() * s_contentScaleFactor;
    if (Runtime::Application::Exists())
    {
        const auto& device = Runtime::Application::Current().Device();
        screenWidth = static_cast<float>(device.screenWidth);
        screenHeight = static_cast<float>(device.screenHeight);
    }
    float factor = 1.0f;
    if (designResolutionX > 0 && designResolutionY > 0)
    {
        auto designX = static_cast<float>(designResolutionX);
        auto designY = static_cast<float>(designResolutionY);
        // A 1080 by 1920 design on a 1920 by 1080 screen is swapped and gives the factor 1;
        // unswapped, the smaller ratio would be 0.5625.
        if ((screenWidth > screenHeight) != (designX > designY))
            std::swap(designX, designY);
        switch (mode)
        {
        case ScreenMatchMode::MatchWidthOrHeight:
            factor = std::min(screenWidth / designX, screenHeight / designY);
            break;
        case ScreenMatchMode::MatchWidth:
            factor = screenWidth / designX;
            break;
        case ScreenMatchMode::MatchHeight:
            factor = screenHeight / designY;
            break;
        }
        // Written as a negation so that NaN is caught too; the factor is a divisor below.
        if (!(factor > 0))
            factor = 1.0f;
    }
    s_contentScaleFactor = factor;
    Resize(screenWidth / factor, screenHeight / factor);
}

void GRoot::Reset()
{
    s_contentScaleFactor = 1.0f;
    // Emptied before the disposal, so an `inst()` called during it makes a new root.
    if (auto root = std::exchange(Root(), nullptr))
        root->Dispose();
}

} // namespace UiKit
