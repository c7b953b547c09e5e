/*
 * Runs whole applications against a temporary folder and checks preferences, paths, scripted input
 * and the order of shutdown events. The fixture writes a one-object scene whose Listener component
 * appends each event it receives to a shared string, so a test can compare the order of events as
 * plain text. An application must be destroyed before the next one is made, which is why some
 * tests hold one in an inner scope.
 */
#include "runtime/Application.h"

#include "runtime/io/Input.h"
#include "runtime/io/InputScript.h"
#include "runtime/io/Log.h"
#include "runtime/types/TypeRegistry.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

// Records callbacks as words, each followed by a space, in the order they arrive.
class Listener : public Runtime::Component
{
public:
    // Static because the scene loader creates the component and the test has no pointer to it. It
    // also outlives the application, so shutdown events can still be read. It carries over between
    // tests and must be cleared before use.
    static inline std::string heard;

protected:
    void OnApplicationFocus(bool focused) override { heard += focused ? "focus " : "blur "; }
    void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
    void OnApplicationQuit() override { heard += "quit "; }
    void OnDestroy() override { heard += "destroy "; }
    void Update() override
    {
        if (Runtime::Input::GetMouseButtonDown())
            heard += "down ";
    }
    bool OnMessage(std::string_view method, std::string_view text) override
    {
        // Returning false reports the message as not handled, and nothing is recorded for it.
        if (method != "SdkCallBack")
            return false;
        heard += std::string(text) + " ";
        return true;
    }
};

// Gives each test a fresh folder with a package and a home part, while the type registration is
// done once for the suite.
struct Home : testing::Test
{
    Testing::TemporaryFolder folder;

    static void SetUpTestSuite()
    {
        auto& registry = Runtime::TypeRegistry::Instance();
        // The registry is shared by the whole process, so another suite may have registered the
        // base already. The base comes first because Listener is registered as derived from it.
        if (!registry.Find<Runtime::Component>())
            registry.Register<Runtime::Component>("Runtime");
        registry.Register<Listener, Runtime::Component>("Test");
    }
    void SetUp() override
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/scenes/MAIN.json",
                     R"({"objects":[{"name":"MAIN_SETTING","components":[{"class":"Listener"}]}]})");
    }
    Runtime::ApplicationSettings Settings() const { return {folder / "package", folder / "home"}; }
};

} // namespace

using Application = Home;

// The inner scope ends the first application, so the second one has to read the values back from
// the home folder.
TEST_F(Application, KeepsPreferencesAcrossRunsAndReadsAKeyOfAnotherKindAsTheDefault)
{
    {
        Runtime::Application application(Settings());
        auto& preferences = application.GetPreferences();
        preferences.SetInt("count", 3);
        preferences.SetFloat("volume", 0.5f);
        preferences.SetString("name", "Ann");
        preferences.SetString("gone", "x");
        preferences.DeleteKey("gone");
    }
    Runtime::Application application(Settings());
    const auto& preferences = application.GetPreferences();
    EXPECT_EQ(preferences.GetInt("count"), 3);
    EXPECT_EQ(preferences.GetFloat("volume"), 0.5f);
    EXPECT_EQ(preferences.GetString("name"), "Ann");
    EXPECT_FALSE(preferences.HasKey("gone"));
    // The key exists but holds a string, so the caller's default of 7 comes back. Kinds are not
    // converted either: the stored 3 reads as an empty string and as 0.0.
    EXPECT_EQ(preferences.GetInt("name", 7), 7);
    EXPECT_EQ(preferences.GetString("count"), "");
    EXPECT_EQ(preferences.GetFloat("count"), 0.0f);
}

TEST_F(Application, AnUnreadablePreferenceFileStartsEmpty)
{
    // The closing brace is missing, so the JSON does not parse. Construction must still succeed,
    // and the count that could be made out is not kept.
    folder.Write("home/preferences.json", "{\"count\": 3");
    Runtime::Application application(Settings());
    EXPECT_FALSE(application.GetPreferences().HasKey("count"));
}

TEST_F(Application, PathsFollowThePlatform)
{
    auto settings = Settings();
    settings.platform = Runtime::PlatformKind::IPhone;
    Runtime::Application application(settings);
    EXPECT_EQ(application.DataPath(), folder / "package");
    EXPECT_EQ(application.PersistentDataPath(), folder / "home/files");
    EXPECT_EQ(application.TemporaryCachePath(), folder / "home/cache");
    EXPECT_EQ(application.StreamingAssetsPath(), folder / "package/Raw");
    EXPECT_TRUE(folder.Has("home/files"));
    // The application above is still alive here, and that alone makes the second construction
    // fail.
    EXPECT_THROW(Runtime::Application{Settings()}, Base::InvalidStateError) << "one at a time";
}

TEST_F(Application, DeliversTheInputScriptAtTheStartOfItsFramesAndEndsInOrder)
{
    Listener::heard.clear();
    // The lines are out of frame order and include a blank one. Delivery goes by the frame number,
    // so the blur of frame 1 is heard before the press of frame 2.
    auto input = Runtime::InputScript::Parse(R"({"frame":2,"pointer":"down","x":10,"y":20}
{"frame":1,"focus":false}

{"frame":3,"object":"MAIN_SETTING","method":"SdkCallBack","text":"paid"}
{"frame":3,"object":"MAIN_SETTING","method":"Other","text":"ignored"}
)",
                                             "input.jsonl");
    {
        Runtime::Application application(Settings());
        application.LoadScene("MAIN");
        // Four frames run but the script ends at 3. The pointer is never released, yet "down" is
        // heard once, since the press counts only in the frame where it happens.
        for (int frame = 0; frame < 4; ++frame)
            application.RunFrame(0.1, &input);
        EXPECT_EQ(Listener::heard, "blur down paid ");
        // Clearing here leaves only what the destructor causes: blur, pause and quit reach the
        // component before it is destroyed.
        Listener::heard.clear();
    }
    EXPECT_EQ(Listener::heard, "blur pause quit destroy ");
}

TEST_F(Application, AMalformedInputScriptNamesItsLine)
{
    const struct
    {
        const char* text;
        // Null stands for a message whose wording comes from the JSON parser; for that case just
        // the file and line prefix is compared.
        const char* message;
    } cases[] = {
        {"{\"frame\":1,\"focus\":false}\n{\"frame\":2,\"pointer\":\"sideways\",\"x\":1,\"y\":1}",
         "in.jsonl:2: \"pointer\" is \"down\", \"move\" or \"up\""},
        {"{\"frame\":0,\"pause\":true}", "in.jsonl:1: a line is an object with a \"frame\" from 1"},
        {"{\"frame\":1,\"pause\":1}", "in.jsonl:1: \"pause\" must be true or false"},
        {"{\"frame\":1,\"click\":\"ok\",\"x\":1}", "in.jsonl:1: unknown member \"x\""},
        {"{\"frame\":1,\"jump\":true}", "in.jsonl:1: a line says focus, pause, pointer, click or object"},
        {"[1,", nullptr},
    };
    for (const auto& each : cases)
    {
        // A plain EXPECT_THROW could not compare the message, so the exception is caught by hand.
        // Reaching ADD_FAILURE means the text was accepted.
        try
        {
            Runtime::InputScript::Parse(each.text, "in.jsonl");
            ADD_FAILURE() << each.text;
        }
        catch (const Base::FormatError& error)
        {
            if (each.message)
                EXPECT_STREQ(error.what(), each.message);
            else
                EXPECT_TRUE(std::string(error.what()).starts_with("in.jsonl:1: ")) << error.what();
        }
    }
}
