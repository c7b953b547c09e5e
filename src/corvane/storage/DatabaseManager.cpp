#include "corvane/storage/DatabaseManager.h"

#include "runtime/Application.h"

namespace CorvaneEngine
{

namespace
{

Runtime::Preferences& Store()
{
    return Runtime::Application::Current().GetPreferences();
}

} // namespace

int DatabaseManager::GetInt(const std::string& key) const
{
    return Store().GetInt(key);
}

float DatabaseManager::GetFloat(const std::string& key) const
{
    return Store().GetFloat(key);
}

std::string DatabaseManager::GetString(const std::string& key) const
{
    return Store().GetString(key);
}

void DatabaseManager::SetInt(const std::string& key, int value)
{
    Store().SetInt(key, value);
}

void DatabaseManager::SetFloat(const std::string& key, float value)
{
    Store().SetFloat(key, value);
}

void DatabaseManager::SetString(const std::string& key, const std::string& value)
{
    Store().SetString(key, value);
}

bool DatabaseManager::HasKey(const std::string& key) const
{
    return Store().HasKey(key);
}

void DatabaseManager::DeleteKey(const std::string& key)
{
    Store().DeleteKey(key);
}

void DatabaseManager::DeleteAll()
{
    Store().DeleteAll();
}

void DatabaseManager::Save()
{
    Store().Save();
}

} // namespace CorvaneEngine
