#pragma once

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace Runtime
{

/// The player preferences: named integers, floats and texts that outlive the run, kept in one JSON file. A key holds
/// one kind at a time; reading it as another kind answers the default. Changes reach the file on `Save`, which
/// replaces it atomically, and when the application ends.
class Preferences
{
public:
    /// Reads `file` when it exists; an unreadable file is logged and taken as empty.
    explicit Preferences(std::string file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Raises `FileError` when the file cannot be written; the old file then stays as it was.
    void Save();
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
    boost::json::object m_values;
    bool m_changed = false;
};

} // namespace Runtime
