#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

/// The GUI manager's place among the managers (key "GUI_MANAGER"). The game's GUI manager derives from it and does
/// the work.
class GuiManager : public Manager
{};

} // namespace CorvaneEngine
