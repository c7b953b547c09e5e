// Texts with tokens, as the language files and the servers' texts bring them: "[key]" references, "{name}"
// replacements and "<number=...>" tags. The first byte chooses: a language file whose every key is localized, or a
// text formatted against a small fixed language with references that loop. Nothing may loop for ever or fail.

#include "FuzzSupport.h"
#include "vantor/text/Localizer.h"
#include "vantor/text/NumberReplacer.h"
#include "vantor/text/ShortNumberReplacer.h"
#include "vantor/text/TextReplacer.h"

using namespace Vantor;

namespace
{

void LocalizeEveryKey(std::string_view file)
{
    Localizer::Lookup lookup;
    Localizer::ParseLocalizationAsINI(file, lookup);
    // Shared, as every localizer is: it hands itself to the "languageLoaded" message.
    const auto localizer = std::make_shared<Localizer>();
    localizer->LoadLanguage("en-US", lookup);
    for (const auto& key : localizer->localizationKeys())
        localizer->Localize(key);
}

void Format(std::string_view text)
{
    static const auto localizer = [] {
        Localizer::Lookup lookup;
        Localizer::ParseLocalizationAsINI("a=[b] and [c]\nb=<number=gold format=N2>\nc=[a]\nself=[self]\n"
                                          "gold={name} has [b]\n",
                                          lookup);
        auto made = std::make_shared<Localizer>();
        made->LoadLanguage("en-US", lookup);
        return made;
    }();
    static NumberReplacer numbers = [] {
        NumberReplacer made;
        made["gold"] = 1234.5;
        made["huge"] = 1e300;
        made["tiny"] = -5e-324;
        return made;
    }();
    static TextReplacer names = [] {
        TextReplacer made;
        made["name"] = "{name}[a]";
        return made;
    }();
    static ShortNumberReplacer shortNumbers(*localizer);
    ITextFormatter* const formatters[] = {&numbers, &names, &shortNumbers};
    localizer->FormatText(std::string(text), formatters);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto text = Fuzz::Bytes(data + 1, size - 1);
    if (data[0] == 'L')
        LocalizeEveryKey(text);
    else
        Format(text);
    return 0;
}
