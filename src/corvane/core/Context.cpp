/*
 * Answers questions about the device from the running application's device data, and maps the
 * system language's name to a language code. No result is kept here, so each call reads the
 * current data.
 */
#include "corvane/core/Context.h"

#include "runtime/Application.h"

#include <array>
#include <utility>

namespace CorvaneEngine
{

std::string Context::LanguageCode(const std::string& systemLanguage)
{
    // The size must equal the number of rows: a spare one would hold null pointers, which the
    // comparison below cannot take.
    static constexpr std::array<std::pair<const char*, const char*>, 10> codes = {{
        {"Chinese", LANGUAGE_CHINESE},
        {"ChineseSimplified", LANGUAGE_CHINESE},
        {"ChineseTraditional", LANGUAGE_CHINESE},
        {"French", LANGUAGE_FRENCH},
        {"German", LANGUAGE_GERMAN},
        {"Italian", LANGUAGE_ITALY},
        {"Japanese", LANGUAGE_JAPANESE},
        {"Korean", LANGUAGE_KOREA},
        {"Russian", LANGUAGE_RUSSIA},
        {"Spanish", LANGUAGE_SPANISH},
    }};
    // The match is exact, case included.
    for (const auto& [language, code] : codes)
        if (systemLanguage == language)
            return code;
    // "English" has no row and ends here, as does an unknown or empty name.
    return LANGUAGE_ENGLISH;
}

std::string Context::CurrentLanguage()
{
    return LanguageCode(Runtime::Application::Current().Device().systemLanguage);
}

std::string Context::GetDeviceModel()
{
    return Runtime::Application::Current().Device().model;
}

std::string Context::GetDeviceName()
{
    return Runtime::Application::Current().Device().name;
}

std::string Context::GetDeviceUniqueIdentifier()
{
    return Runtime::Application::Current().Device().uniqueIdentifier;
}

} // namespace CorvaneEngine
