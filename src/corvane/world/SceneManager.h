#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

// The scene manager's behaviour comes with its own work; until then it is a plain manager.
class SceneManager : public Manager
{};

} // namespace CorvaneEngine
