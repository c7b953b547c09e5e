#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

/// Registered under "DATASTREAM_MANAGER" and driven like every manager; it has no behaviour of its own.
class DatastreamManager : public Manager
{};

} // namespace CorvaneEngine
