/*
 * Collects pointer events and key codes as they are reported and holds them until the late pass
 * wipes both. Several reports in one frame add up in the flags and key lists, while the single
 * pointer position keeps just the latest.
 */
#include "corvane/core/TouchManager.h"

#include <algorithm>

namespace CorvaneEngine
{

namespace
{

// The search keeps the list free of duplicates, in the order of first report: 65, 66, 65 leaves
// 65, 66.
void AddOnce(std::vector<int>& keys, int keyCode)
{
    if (std::find(keys.begin(), keys.end(), keyCode) == keys.end())
        keys.push_back(keyCode);
}

bool Holds(const std::vector<int>& keys, int keyCode)
{
    return std::find(keys.begin(), keys.end(), keyCode) != keys.end();
}

} // namespace

void TouchManager::MouseButtonPressed(float x, float y, float z)
{
    m_mouseClickedCoordinateAxis = {x, y, z};
    m_mouseClickedBegan = true;
}

void TouchManager::MouseButtonMoved(float x, float y, float z)
{
    m_mouseClickedCoordinateAxis = {x, y, z};
    m_mouseClickedMoved = true;
}

void TouchManager::MouseButtonReleased(float x, float y, float z)
{
    // All three pointer events share this position, so a press and a release in one frame set both
    // flags but leave the release's coordinates.
    m_mouseClickedCoordinateAxis = {x, y, z};
    m_mouseClickedEnded = true;
}

void TouchManager::KeyboardButtonPressed(int keyCode)
{
    AddOnce(m_keyboardButtonPressedList, keyCode);
}

void TouchManager::KeyboardButtonReleased(int keyCode)
{
    // The lists are independent: a key pressed and released in one frame stands in both.
    AddOnce(m_keyboardButtonReleasedList, keyCode);
}

void TouchManager::KeyboardButtonTouched(int keyCode)
{
    AddOnce(m_keyboardButtonTouchedList, keyCode);
}

bool TouchManager::IsKeyPressed(int keyCode) const
{
    return Holds(m_keyboardButtonPressedList, keyCode);
}

bool TouchManager::IsKeyReleased(int keyCode) const
{
    return Holds(m_keyboardButtonReleasedList, keyCode);
}

bool TouchManager::IsKeyTouched(int keyCode) const
{
    return Holds(m_keyboardButtonTouchedList, keyCode);
}

void TouchManager::CleanupAllInputMouseButton()
{
    m_mouseClickedBegan = false;
    m_mouseClickedMoved = false;
    m_mouseClickedEnded = false;
    m_mouseClickedCoordinateAxis = glm::vec3(0.0f);
}

void TouchManager::CleanupAllInputKeyButton()
{
    m_keyboardButtonPressedList.clear();
    m_keyboardButtonReleasedList.clear();
    m_keyboardButtonTouchedList.clear();
}

void TouchManager::LateExecute()
{
    // The base pass runs before the wipe, so this frame's input is still there during it.
    Manager::LateExecute();
    CleanupAllInputMouseButton();
    CleanupAllInputKeyButton();
}

} // namespace CorvaneEngine
