#pragma once

#include "corvane/core/Manager.h"

#include <glm/vec3.hpp>

#include <vector>

namespace CorvaneEngine
{

/// The pointer and key state of the current frame (key "TOUCH_MANAGER"). The scene controller writes the pointer
/// before the facade's per-frame pass, Lua reads it during the frame, and the late pass clears everything, so each flag
/// and list describes one frame. Nothing in the host presses keys: the keyboard operations serve Lua.
class TouchManager : public Manager
{
public:
    void MouseButtonPressed(float x, float y, float z);
    void MouseButtonMoved(float x, float y, float z);
    void MouseButtonReleased(float x, float y, float z);

    /// The pointer's world position in this frame; zero when nothing was recorded.
    glm::vec3 GetMouseClickedCoordinateAxis() const { return m_mouseClickedCoordinateAxis; }
    bool IsMousePressed() const { return m_mouseClickedBegan; }
    bool IsMouseMoved() const { return m_mouseClickedMoved; }
    bool IsMouseReleased() const { return m_mouseClickedEnded; }
    bool IsMouseInputed() const { return m_mouseClickedBegan || m_mouseClickedMoved || m_mouseClickedEnded; }

    // A key code is listed once however often it comes in a frame.
    void KeyboardButtonPressed(int keyCode);
    void KeyboardButtonReleased(int keyCode);
    void KeyboardButtonTouched(int keyCode);

    const std::vector<int>& GetAllKeyPressed() const { return m_keyboardButtonPressedList; }
    const std::vector<int>& GetAllKeyReleased() const { return m_keyboardButtonReleasedList; }
    const std::vector<int>& GetAllKeyTouched() const { return m_keyboardButtonTouchedList; }
    bool IsAnyKeyPressed() const { return !m_keyboardButtonPressedList.empty(); }
    bool IsAnyKeyReleased() const { return !m_keyboardButtonReleasedList.empty(); }
    bool IsAnyKeyTouched() const { return !m_keyboardButtonTouchedList.empty(); }
    bool IsAnyKeyInputed() const { return IsAnyKeyPressed() || IsAnyKeyReleased() || IsAnyKeyTouched(); }
    bool IsKeyPressed(int keyCode) const;
    bool IsKeyReleased(int keyCode) const;
    bool IsKeyTouched(int keyCode) const;

    void CleanupAllInputMouseButton();
    void CleanupAllInputKeyButton();

    /// The base `LateExecute`, then both clean-ups.
    void LateExecute() override;

private:
    bool m_mouseClickedBegan = false;
    bool m_mouseClickedMoved = false;
    bool m_mouseClickedEnded = false;
    glm::vec3 m_mouseClickedCoordinateAxis{0.0f};
    std::vector<int> m_keyboardButtonPressedList;
    std::vector<int> m_keyboardButtonReleasedList;
    std::vector<int> m_keyboardButtonTouchedList;
};

} // namespace CorvaneEngine
