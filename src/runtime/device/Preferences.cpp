/*
 * Holds the preferences as a JSON object in memory, loaded once by the constructor and written
 * back by `Save`. The JSON kind of a value is its type tag: each getter tests for its own kind and
 * otherwise gives the fallback. Setters and deletions mark `m_changed`, without which `Save`
 * writes nothing.
 */
#include "runtime/device/Preferences.h"

#include "base/Files.h"
#include "base/Json.h"
#include "runtime/io/Log.h"

#include <filesystem>

namespace Runtime
{

// On disk: {"key": value}, an integer as a JSON integer, a float always with a point, a text as a string.

Preferences::Preferences(std::string file) : m_file(std::move(file))
{
    // With an error code the check does not throw; a file whose existence cannot be determined
    // counts as absent.
    std::error_code error;
    if (!std::filesystem::exists(m_file, error))
        return;
    try
    {
        auto json = Base::ParseJson(Base::ReadFile(m_file));
        if (!json.is_object())
            throw Base::FormatError("an object expected");
        m_values = std::move(json.get_object());
    }
    catch (const Base::Error& failure)
    {
        // `m_changed` stays false here, so the unreadable file remains on disk until something is
        // changed and saved.
        Log::Error("The preferences in " + m_file + " cannot be read and start empty: " + failure.what());
    }
}

int Preferences::GetInt(std::string_view key, int fallback) const
{
    const auto* value = m_values.if_contains(key);
    if (!value || !value->is_int64())
        return fallback;
    return static_cast<int>(value->get_int64());
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    const auto* value = m_values.if_contains(key);
    // A number stored as an integer is no double, so reading a key set by `SetInt` gives the
    // fallback.
    if (!value || !value->is_double())
        return fallback;
    return static_cast<float>(value->get_double());
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const auto* value = m_values.if_contains(key);
    if (!value || !value->is_string())
        return std::string(fallback);
    return std::string(value->get_string());
}

bool Preferences::HasKey(std::string_view key) const
{
    return m_values.contains(key);
}

void Preferences::SetInt(std::string_view key, int value)
{
    m_values[key] = static_cast<std::int64_t>(value);
    m_changed = true;
}

void Preferences::SetFloat(std::string_view key, float value)
{
    m_values[key] = static_cast<double>(value);
    m_changed = true;
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    m_values[key] = value;
    m_changed = true;
}

void Preferences::DeleteKey(std::string_view key)
{
    // The erase stands first so that it always runs; with `m_changed` in front, `||` would skip it
    // once a change was pending. Deleting an absent key marks nothing.
    m_changed = m_values.erase(key) > 0 || m_changed;
}

void Preferences::DeleteAll()
{
    m_values.clear();
    m_changed = true;
}

void Preferences::Save()
{
    if (!m_changed)
        return;
    Base::WriteFileAtomically(m_file, Base::WriteJson(m_values, Base::JsonStyle::Indented(2)));
    // Cleared only after the write has succeeded, so a `Save` that raised an error can be tried
    // again.
    m_changed = false;
}

} // namespace Runtime
