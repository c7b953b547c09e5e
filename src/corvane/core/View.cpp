/*
 * Writes one fixed log line from each of five lifecycle hooks and keeps no state of its own.
 */
#include "corvane/core/View.h"

#include "runtime/io/Log.h"

namespace CorvaneEngine
{

void View::Awake()
{
    Runtime::Log::Info("View Awake");
}

void View::Start()
{
    Runtime::Log::Info("View Start");
}

void View::OnEnable()
{
    Runtime::Log::Info("View OnEnable");
}

void View::OnDisable()
{
    Runtime::Log::Info("View OnDisable");
}

void View::OnDestroy()
{
    Runtime::Log::Info("View OnDestroy");
}

} // namespace CorvaneEngine
