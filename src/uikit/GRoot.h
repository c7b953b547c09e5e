#pragma once

#include "uikit/GComponent.h"

#include <memory>

namespace UiKit
{

/// The root of the UI: as large as the screen, in UI units. It answers the clicks that the player's finger makes on
/// the shown button of a name.
class GRoot : public GComponent
{
public:
    /// Made on first use, the size of the application's screen.
    static std::shared_ptr<GRoot> inst();
    /// Forgets the root, with everything on it; the next `inst()` makes a new one.
    static void Reset();

    /// Whether the UI takes touches as a phone's touch screen does; the start-up turns it off.
    static inline bool touchScreen = true;

private:
    Base::Connection m_clicks;
};

} // namespace UiKit
