/*
 * Runs the localization system against language files written into a temporary package folder. A
 * test writes its files first, then starts the application, the asset loader and the system, and a
 * few frames later reads the outcome from the shared localizer, the stored preference and the
 * captured log. The locale to load is sought in the stored choice, then the device language, then
 * a fallback, and the one that loads becomes the stored choice. Two tests at the file's ends need
 * no application: they check the parsing of language files and the lookup in a list of strings by
 * language code.
 */
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/text/CultureSetter.h"
#include "vantor/text/LocalizationSystem.h"
#include "vantor/text/LocalizedStringList.h"

#include <filesystem>
#include <locale>

namespace
{

using namespace Vantor;
using Runtime::LogType;

class LocalizationTest : public VantorTesting::SystemFixture
{
protected:
    // Has to run before the system starts if the first load is to find the file. A second call for
    // the same locale replaces the text on disk, but the localizer shows it only after another
    // load.
    void Language(const std::string& locale, std::string_view text)
    {
        folder.Write("package/resources/StaticData/Languages/" + locale + ".txt", text);
    }

    // The order matters: Start comes first because the preferences belong to the application, the
    // stored locale is written before the system that reads it is added, and the loader precedes
    // the system that loads through it. The frames then let initialization finish, so callers can
    // check the status at once.
    std::shared_ptr<LocalizationSystem> StartSystem(Runtime::ApplicationSettings settings = {},
                                                    std::optional<std::string> storedLocale = std::nullopt)
    {
        Start(std::move(settings));
        if (storedLocale)
            LocalizationSystem::SetUserSelectedLanguage(*storedLocale);
        Add<LocalAssetLoader>();
        auto system = Add<LocalizationSystem>();
        Frames(5);
        return system;
    }

    static Runtime::ApplicationSettings Speaking(std::string language)
    {
        Runtime::ApplicationSettings settings;
        settings.device.systemLanguage = std::move(language);
        return settings;
    }

    // Asks HasKey first, so that a choice never stored is told apart from a stored empty string.
    std::optional<std::string> Stored()
    {
        return application->GetPreferences().HasKey(LocalizationSystem::USER_SELECTED_LOCALE_KEY)
                   ? std::optional(
                         application->GetPreferences().GetString(LocalizationSystem::USER_SELECTED_LOCALE_KEY))
                   : std::nullopt;
    }

    // Refers to the localizer behind the static accessor, not to one owned by the fixture, so it
    // is the same object the system fills.
    Localizer& localizer = LocalizationSystem::localizer();
};

TEST(LanguageFile, LinesSplitAtTheFirstEqualsSignAndUnescapeLineBreaksFirst)
{
    // Seven entries come out: the section line and the empty line give none, and "twice" counts
    // once, with its last value. Keys and values keep their spaces, and bytes that are not UTF-8
    // pass through unchanged.
    Localizer::Lookup lookup;
    Localizer::ParseLocalizationAsINI("greeting=Hello\\nWorld\r\n"
                                      "a==b\n"
                                      "[section]\n"
                                      "\n"
                                      " spaced = kept \n"
                                      "slashes=\\\\n and \\\\\\\\\n"
                                      "carriage=ends\r"
                                      "\n"
                                      "\xff\xc3=not UTF-8\n"
                                      "twice=first\n"
                                      "twice=second",
                                      lookup);
    EXPECT_EQ(lookup.size(), 7u);
    EXPECT_EQ(lookup.at("\xff\xc3"), "not UTF-8");
    EXPECT_EQ(lookup.at("greeting"), "Hello\nWorld");
    // Only the first equals sign splits "a==b", so the second one starts the value.
    EXPECT_EQ(lookup.at("a"), "=b");
    EXPECT_EQ(lookup.at(" spaced "), " kept ");
    // The file holds two backslashes and an n. The line-break rule takes the second backslash with
    // the n, which leaves one backslash before a real line break. The four backslashes at the end
    // then shrink to two.
    EXPECT_EQ(lookup.at("slashes"), "\\\n and \\\\") << "the line-break rule runs before the backslash rule";
    // The \r and the \n stand in two adjacent literals but join into one CRLF, and the value keeps
    // neither.
    EXPECT_EQ(lookup.at("carriage"), "ends");
    EXPECT_EQ(lookup.at("twice"), "second");
    EXPECT_FALSE(lookup.contains("[section]"));

    const std::string text = "two\nlines with a \\ backslash";
    EXPECT_EQ(Localizer::EscapeString(text), "two\\nlines with a \\\\ backslash");
    EXPECT_EQ(Localizer::UnescapeString(Localizer::EscapeString(text)), text);
}

TEST_F(LocalizationTest, LoadsTheDeviceLanguageAndKeepsItAsThePlayersChoice)
{
    Language("en-US", "greeting=Hello");
    Language("de-DE", "greeting=Hallo [name]\nname=Welt");
    std::vector<std::string> loaded;
    struct Observer : IMessageObserver
    {
    } observer;
    // Registered before the system starts, or the message of the first load would be missed. A "?"
    // is added to the locale when the message carries another localizer, so the single comparison
    // with "de-DE" below checks the locale, the sender and that just one message came.
    Messenger::RegisterObserver(Localizer::MESSAGE_LANGUAGE_LOADED, observer, [&](SmartDictionary& parameters) {
        const auto sent = parameters.GetValue<std::shared_ptr<Localizer>>(Localizer::PARAM_LOCALIZER);
        loaded.push_back(parameters.GetValue<std::string>(Localizer::PARAM_LOCALE) +
                         (sent.get() == &localizer ? "" : "?"));
    });

    const auto system = StartSystem(Speaking("German"));
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    // The device language "German" selects de-DE, and the reference [name] inside the greeting is
    // expanded from the same file.
    EXPECT_EQ(localizer.Localize("greeting"), "Hallo Welt");
    EXPECT_EQ(localizer.currentLocale(), "de-DE");
    EXPECT_EQ(localizer.currentLanguage(), "de");
    EXPECT_EQ(localizer.localizationKeys(), (std::vector<HashedString>{"greeting", "name"}));
    EXPECT_EQ(Stored(), "de-DE") << "the device's language becomes the stored choice";
    EXPECT_EQ(loaded, std::vector<std::string>{"de-DE"});
    EXPECT_EQ(ServiceProvider::DefaultProvider()->GetService<ILocalizer>().get(), &localizer);
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
}

TEST_F(LocalizationTest, TriesTheStoredLocaleThenTheDeviceThenTheFallback)
{
    Language("en-US", "greeting=Hello");
    Language("de-DE", "greeting=Hallo");
    // The stored fr-FR has no file, which logs the error, and Japanese leads to no locale, so
    // en-US is loaded and replaces fr-FR as the stored choice.
    const auto system = StartSystem(Speaking("Japanese"), "fr-FR");
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_TRUE(log.Has(LogType::Error, "Unable to find localization file at path `StaticData/Languages/fr-FR`"));
    EXPECT_EQ(localizer.Localize("greeting"), "Hello") << "no row for Japanese, so the fallback";
    EXPECT_EQ(Stored(), "en-US");

    // The one load that works comes first, so the three that fail have something to spoil: both
    // the text and the stored choice must still be those of de-DE afterwards.
    EXPECT_TRUE(system->LoadLanguage("de-DE"));
    EXPECT_FALSE(system->LoadLanguage(""));
    EXPECT_FALSE(system->LoadLanguage("../en-US")) << "a locale names no file outside the languages";
    EXPECT_FALSE(system->LoadLanguage("it-IT"));
    EXPECT_EQ(localizer.Localize("greeting"), "Hallo") << "a failed load keeps the language";
    EXPECT_EQ(Stored(), "de-DE");
}

TEST_F(LocalizationTest, FailsWhenNoLanguageLoadsAndAnswersKeysBetweenAsterisks)
{
    // No language file is written here. English leads to en-US, which is also the fallback, so the
    // same path is tried and reported twice.
    const auto system = StartSystem(Speaking("English"), "de-DE");
    EXPECT_EQ(system->systemStatus(), SystemStatus::failed);
    const auto errors = log.Lines(LogType::Error);
    // An ASSERT, because the next check forms begin() + 4, which is undefined on a shorter list.
    ASSERT_GE(errors.size(), 4u);
    EXPECT_EQ(std::vector(errors.begin(), errors.begin() + 4),
              (std::vector<std::string>{"Unable to find localization file at path `StaticData/Languages/de-DE`",
                                        "Unable to find localization file at path `StaticData/Languages/en-US`",
                                        "Unable to find localization file at path `StaticData/Languages/en-US`",
                                        "[LocalizationSystem] Could not load a language"}))
        << "the stored, the device's and the fallback locale, in order";
    // No file in these tests defines this key, so text left in the shared localizer by another
    // test could not answer it.
    EXPECT_EQ(localizer.Localize("unknown_key"), "*unknown_key*");
    EXPECT_EQ(Stored(), "de-DE") << "the choice stays for a later start";
}

TEST_F(LocalizationTest, LoadsAgainWhenAssetsArriveAndKeepsTheLanguageWhenItsFileIsGone)
{
    Language("en-US", "greeting=Hello");
    StartSystem();
    ASSERT_EQ(localizer.Localize("greeting"), "Hello");

    Language("en-US", "greeting=Hi there");
    // The new text is expected straight after Dispatch, with no frame run, so the reload has to
    // happen inside the call.
    Messenger::Dispatch(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED);
    EXPECT_EQ(localizer.Localize("greeting"), "Hi there");

    std::filesystem::remove(folder / "package/resources/StaticData/Languages/en-US.txt");
    // The same message now finds no file: the load logs an error, and the text of the previous
    // load stays in use.
    Messenger::Dispatch(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED);
    EXPECT_EQ(localizer.Localize("greeting"), "Hi there");
    EXPECT_TRUE(log.Has(LogType::Error, "Unable to find localization file"));
}

TEST_F(LocalizationTest, OverlaysReplaceTheEntriesOfTheLanguageFileInTheEditor)
{
    Language("en-US", "greeting=Hello\nfarewell=Bye");
    // The name is the locale followed by "_overlay_" and a name of its own. Its entries are merged
    // over the base file: greeting is replaced, farewell survives and extra is added.
    Language("en-US_overlay_event", "greeting=Happy holidays\nextra=More");
    Runtime::ApplicationSettings settings;
    settings.platform = Runtime::PlatformKind::Editor;
    StartSystem(settings);
    EXPECT_EQ(localizer.Localize("greeting"), "Happy holidays");
    EXPECT_EQ(localizer.Localize("farewell"), "Bye");
    EXPECT_EQ(localizer.Localize("extra"), "More");
}

TEST_F(LocalizationTest, FormatsNumbersInTheLoadedLanguageAndShortensByTheTable)
{
    Language("de-DE", "x=y");
    folder.Write("package/resources/Numbers/Names.json", R"([{"log10":3,"name":"K"},{"log10":6,"name":"Mio."}])");
    // Does the steps of StartSystem by hand, because numberNamePath must be set in the Add
    // callback, before the system initializes and reads the table.
    Start(Speaking("German"));
    Add<LocalAssetLoader>();
    const auto system =
        Add<LocalizationSystem>([](LocalizationSystem& system) { system.numberNamePath = "Numbers/Names"; });
    Frames(5);
    ASSERT_EQ(system->systemStatus(), SystemStatus::ready);
    // The fraction .125 is exact in binary, so this is a true tie, and ,13 shows that ties round
    // away from zero. Rounding to even would give ,12.
    EXPECT_EQ(localizer.FormatNumber(1234567.125, "N2"), "1.234.567,13");
    EXPECT_EQ(localizer.FormatNumber(2.5, "Q"), "3");
    EXPECT_TRUE(log.Has(LogType::Error, "no such format; formatted by \"F0\" instead"));
    // The base-10 logarithm of 2,500,000 is about 6.4, so the entry for 6 applies and the number
    // is divided by 10^6.
    const auto shortened = localizer.ShortenNumber(2'500'000);
    EXPECT_EQ(shortened.number, 2.5);
    EXPECT_EQ(shortened.name, "Mio.");

    // A localizer of its own, untouched by the German load above, so it has no locale and groups
    // with commas.
    Localizer fresh;
    EXPECT_EQ(fresh.FormatNumber(1234.5, "N1"), "1,234.5") << "invariant before a load";
    EXPECT_FALSE(fresh.currentLocale());

    const auto missing = Add<LocalizationSystem>([](LocalizationSystem& system) { system.numberNamePath = "None"; });
    // Called directly instead of through frames, so the warning is there for the next line.
    missing->InitializeSystem();
    EXPECT_TRUE(log.Has(LogType::Warning, "[LocalizationSystem] Could not load number short name data at path None. "
                                          "Consider setting the path to empty if not using this feature"));
}

TEST_F(LocalizationTest, TheCultureSetterMakesTheProcessLocaleTheClassicOne)
{
    Start();
    Add<CultureSetter>();
    // A default-constructed std::locale is a copy of the global one, and "C" is the name of the
    // classic locale. No frame runs after Add, so the change must be made while the component is
    // added.
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_TRUE(log.Has(LogType::Info, "[CultureSetter] The current culture has been set to the invariant culture"));
}

TEST(LocalizedStrings, FindTheirLanguageOrFallBackToTheTextOfNone)
{
    LocalizedStringList list({{"en", "first"}, {std::nullopt, "any"}, {"en", "second"}, {"", "blank"}});
    // With two "en" entries the indexer returns the first, while GetStringForLanguage returns the
    // last.
    EXPECT_EQ(list["en"], "first");
    EXPECT_EQ(list.GetStringForLanguage("en", false), "second") << "the last entry of the code";
    EXPECT_EQ(list.GetStringForLanguage("de", false), std::nullopt);
    // A missing code and an empty code both count as no language, and the later of the two,
    // "blank", wins.
    EXPECT_EQ(list.GetStringForLanguage("de", true), "blank");
    EXPECT_EQ(list.GetStringForLanguage("EN", false), std::nullopt) << "codes are case-sensitive";

    list.Set("en", "changed");
    list.Set("de", "neu");
    // Four entries became five: Set changed an existing "en" entry and appended one for "de".
    EXPECT_EQ(list.entries.size(), 5u);
    EXPECT_EQ(list.GetLanguageEntry("en")->value, "changed");
    EXPECT_EQ(list["de"], "neu");
    // Even with the fallback allowed, an empty list has nothing to fall back to and gives no
    // value.
    EXPECT_FALSE(LocalizedStringList().GetStringForLanguage("en", true));
}

} // namespace
