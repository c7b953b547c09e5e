/*
 * Forwards text reads, writes and saves to the current application's preferences and keeps no copy
 * of them. The shared instance is made and dropped under one lock, which does not cover the
 * preference calls themselves.
 */
#include "corvane/storage/Persistence.h"

#include "runtime/Application.h"

#include <mutex>

namespace CorvaneEngine
{

namespace
{

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Persistence>& Singleton()
{
    static std::shared_ptr<Persistence> instance;
    return instance;
}

} // namespace

std::shared_ptr<Persistence> Persistence::Instance()
{
    const std::lock_guard guard(Lock());
    if (!Singleton())
        Singleton() = std::make_shared<Persistence>();
    return Singleton();
}

void Persistence::Destroy()
{
    const std::lock_guard guard(Lock());
    // Drops only the reference held here: a caller that still has the pointer keeps a working
    // object, since it carries no state.
    Singleton().reset();
}

std::string Persistence::GetString(const std::string& key) const
{
    return Runtime::Application::Current().GetPreferences().GetString(key);
}

void Persistence::SetString(const std::string& key, const std::string& value)
{
    Runtime::Application::Current().GetPreferences().SetString(key, value);
}

void Persistence::Save()
{
    Runtime::Application::Current().GetPreferences().Save();
}

} // namespace CorvaneEngine
