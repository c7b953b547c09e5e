#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

// The network manager's behaviour comes with its own work; until then it is a plain manager.
class NetworkManager : public Manager
{};

} // namespace CorvaneEngine
