#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

// The object manager's behaviour comes with its own work; until then it is a plain manager.
class ObjectManager : public Manager
{};

} // namespace CorvaneEngine
