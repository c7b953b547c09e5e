#pragma once

#include "base/Event.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace Runtime
{

/// The pointer as the engine reports it for the current frame: pressed in this frame, held, released in this frame,
/// and where, in screen pixels from the bottom left. The player writes it at the start of a frame; it describes that
/// frame only.
class Input
{
public:
    static bool GetMouseButtonDown() { return State().down; }
    static bool GetMouseButton() { return State().held; }
    static bool GetMouseButtonUp() { return State().up; }
    static glm::vec2 MousePosition() { return State().position; }
    static bool MultiTouchEnabled() { return State().multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

    // For the player.
    static void BeginFrame();
    static void PointerDown(glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void PointerUp(glm::vec2 position);

    /// A click on the shown button of that name, which the UI answers. False when nothing took it.
    static bool Click(std::string_view button);
    /// Where the UI takes clicks. A handler answers whether it had a button of that name.
    static Base::Connection ConnectClick(std::function<bool(std::string_view)> handler);

private:
    struct PointerState
    {
        bool down = false;
        bool held = false;
        bool up = false;
        bool multiTouch = true;
        glm::vec2 position{0.0f};
        Base::Event<std::string_view, bool&> clicked;
    };
    static PointerState& State();
};

} // namespace Runtime
