/*
 * Keeps one pointer state for the process, which the player's calls change and the getters read,
 * and passes clicks to connected handlers until one takes them.
 */
#include "runtime/io/Input.h"

namespace Runtime
{

Input::PointerState& Input::State()
{
    static PointerState state;
    return state;
}

void Input::BeginFrame()
{
    auto& state = State();
    // Only the edges are cleared; `held` and the position last across frames.
    state.down = false;
    state.up = false;
}

void Input::PointerDown(glm::vec2 position)
{
    auto& state = State();
    state.down = state.held = true;
    state.position = position;
}

void Input::PointerMove(glm::vec2 position)
{
    State().position = position;
}

void Input::PointerUp(glm::vec2 position)
{
    auto& state = State();
    state.up = true;
    state.held = false;
    state.position = position;
}

bool Input::Click(std::string_view button)
{
    bool taken = false;
    State().clicked.ForEach([&](const auto& handler) {
        // Handlers left after the taker are skipped, so none can set `taken` back to false.
        if (!taken)
            handler(button, taken);
    });
    return taken;
}

Base::Connection Input::ConnectClick(std::function<bool(std::string_view)> handler)
{
    return State().clicked.Connect(
        [handler = std::move(handler)](std::string_view button, bool& taken) { taken = handler(button); });
}

} // namespace Runtime
