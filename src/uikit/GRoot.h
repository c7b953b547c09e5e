#pragma once

#include "uikit/GComponent.h"

#include <boost/describe/enum.hpp>

#include <memory>

namespace UiKit
{

/// How a design resolution becomes the content scale.
enum class ScreenMatchMode
{
    /// The smaller of the two ratios, so that the whole design fits the screen.
    MatchWidthOrHeight,
    MatchWidth,
    MatchHeight,
};
BOOST_DESCRIBE_ENUM(ScreenMatchMode, MatchWidthOrHeight, MatchWidth, MatchHeight)

/// The root of the UI: as large as the screen, in UI units. It answers the clicks that the player's finger makes on
/// the shown button of a name.
class GRoot : public GComponent
{
public:
    /// Screen pixels per UI unit, 1 until a design resolution is set.
    static float contentScaleFactor() { return s_contentScaleFactor; }
    /// Scales the UI for a design of that size, which turns with the screen (a portrait design on a landscape
    /// screen is taken as landscape); the root becomes the screen's size in UI units. A design of no size gives
    /// the scale 1.
    void SetContentScaleFactor(int designResolutionX, int designResolutionY, ScreenMatchMode mode);

    /// Made on first use, the size of the application's screen.
    static std::shared_ptr<GRoot> inst();
    /// Forgets the root, with everything on it; the next `inst()` makes a new one.
    static void Reset();

    /// Whether the UI takes touches as a phone's touch screen does; the start-up turns it off.
    static inline bool touchScreen = true;

private:
    static inline float s_contentScaleFactor = 1.0f;
    Base::Connection m_clicks;
};

} // namespace UiKit
