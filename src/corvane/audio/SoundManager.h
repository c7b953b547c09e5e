#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

// The sound manager's behaviour comes with its own work; until then it is a plain manager.
class SoundManager : public Manager
{};

} // namespace CorvaneEngine
