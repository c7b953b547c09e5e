#pragma once

#include "corvane/core/Manager.h"

#include <string>

namespace CorvaneEngine
{

/// The player preferences for Lua (key "DATABASE_MANAGER"): named integers, floats and texts that outlive the run. A
/// missing key reads as 0, 0 or the empty text.
class DatabaseManager : public Manager
{
public:
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the store to disk now, replacing its file atomically.
    void Save();
};

} // namespace CorvaneEngine
