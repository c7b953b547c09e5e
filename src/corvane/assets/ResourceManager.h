#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

// The resource manager's behaviour comes with its own work; until then it is a plain manager.
class ResourceManager : public Manager
{};

} // namespace CorvaneEngine
