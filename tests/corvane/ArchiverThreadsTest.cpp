/*
 * Runs the extraction of packaged zip archives into the data folder and checks both the files it
 * leaves and the steps it reports. The fixture writes a small package of two lists and three
 * archives; Start() then plays one program start frame by frame, and ExpectExtracted() compares
 * the data folder with the package. A finished extraction is marked by "assets.txt" in the data
 * folder, so the tests turn on when that file exists. The archiver is a shared instance: a test
 * that imitates a new program start destroys it first. Platform, package form, damaged input and
 * failing file steps are varied around this one path.
 */
#include "EngineFixture.h"
#include "base/Files.h"
#include "base/Zip.h"
#include "corvane/assets/Archiver.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "corvane/update/Version.h"
#include "support/LyingZip.h"

#include <algorithm>
#include <filesystem>
#include <map>

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

using Files = std::map<std::string, std::string>;

// A std::map iterates in key order, so the entries are written sorted by name, not in the order of
// the initializer.
std::string Zip(const Files& files)
{
    Base::ZipWriter writer;
    for (const auto& [name, bytes] : files)
        writer.Add(name, bytes);
    return writer.Finish();
}

// The name "xx/..." of an archive made by the writer, which refuses such names, turned into "../...".
std::string WithEscapingEntry(std::string archive)
{
    // Old and new text are both three bytes long, so the offsets and lengths stored in the archive
    // stay right. The loop is needed because a zip holds an entry's name twice, beside its data
    // and in the central directory.
    for (auto at = archive.find("xx/evil.txt"); at != std::string::npos; at = archive.find("xx/evil.txt", at))
        archive.replace(at, 3, "../");
    return archive;
}

// Together the three archives hold 2 + 1 + 2 = 5 entries, the number of UNZIP reports expected
// later. "map/deep/b.txt" is deliberately in no list: it must be extracted all the same.
const Files first = {{"ui/login.assetpack", "login bundle"}, {"conf/a.txt", "a"}};
const Files second = {{"lua_game.assetpack", "scripts"}};
const Files third = {{"map/world.assetpack", std::string(70000, 'm')}, {"map/deep/b.txt", "b"}};

// The third field is the file's size, such as 12 for "login bundle". The last field picks the list
// a line goes to: "0" leads to update.txt, while "1" and also "00" lead to need_update.txt, so it
// is compared as text. The \r\n ending and the blank line check the parsing.
const std::string packagedList = "ui/login.assetpack|11|12|0\r\n"
                                 "conf/a.txt|22|1|1\n"
                                 "\n"
                                 "lua_game.assetpack|33|7|00\n"
                                 "map/world.assetpack|44|70000|0\n";

// Holds the package, the reports and the completion flag of the latest run. The default platform
// is one whose data folder lies apart from the package, so it may be wiped.
struct Extraction : Engine
{
    // One line per report: type, number, text or "-", size; for example "LOADED 1 first.zip 3".
    std::vector<std::string> events;
    bool completed = false;

    explicit Extraction(Runtime::PlatformKind platform = Runtime::PlatformKind::Android) : Engine(platform) {}

    // This work is done in SetUp and not in the constructor, because SetUp runs after the derived
    // constructors: EditorExtraction's application name is then in place before Boot.
    void SetUp() override
    {
        Boot();
        WritePackage();
    }
    // Without this the next test in the process would go on with this test's archiver.
    void TearDown() override { Archiver::Destroy(); }

    std::string Content() const { return folder / "package/assets"; }
    std::string Data() const { return Resource::DATA_PATH(); }
    std::string InData(const std::string& name) const { return Data() + "/" + name; }
    bool HasInData(const std::string& name) const { return std::filesystem::exists(InData(name)); }

    void WritePackage()
    {
        folder.Write("package/assets/assets.txt", packagedList);
        // The name ends at the first '|'; a line may have no further field or several, and a blank
        // line names nothing. The four lines therefore count as 3 archives.
        folder.Write("package/assets/zipassets.txt", "first.zip|1\nsub/second.zip\n\nthird.zip|3|x\n");
        folder.Write("package/assets/first.zip", Zip(first));
        folder.Write("package/assets/sub/second.zip", Zip(second));
        folder.Write("package/assets/third.zip", Zip(third));
    }

    // One start's extraction, driven frame by frame until it reports completion or has nothing left to do.
    void Start()
    {
        events.clear();
        completed = false;
        const auto archiver = Archiver::Instance();
        // The handler has to be added before the check, because the check may report completion
        // before it returns.
        archiver->AddExtractResourceHandler(
            this, [this](Archiver::EXTRACT_TYPE type, int id, std::optional<std::string> text, int size) {
                // Indexed by the enum's value, so the names must keep the order of EXTRACT_TYPE's
                // enumerators.
                static const char* names[] = {"UNKNOWN", "BEGAN", "LOADED", "UNZIP", "COMPLETED"};
                events.push_back(std::string(names[static_cast<int>(type)]) + " " + std::to_string(id) + " " +
                                 text.value_or("-") + " " + std::to_string(size));
                completed = completed || type == Archiver::EXTRACT_TYPE::COMPLETED;
            });
        archiver->CheckExtractResource();
        // A failed extraction never reports completion, so the frame limit is what ends the loop
        // for it.
        for (int frame = 0; frame < 40 && !completed; ++frame)
        {
            Frame();
            // Waiting for the workers after each frame has their results ready for the next one,
            // so the number of frames needed does not depend on thread timing.
            ThreadManager::JoinWorkers();
        }
        archiver->RemoveExtractResourceHandler(this);
    }

    // Expects the complete result of a sound package. It fits runs with all three archives; a test
    // with another package checks its files itself.
    void ExpectExtracted()
    {
        for (const auto* files : {&first, &second, &third})
            for (const auto& [name, bytes] : *files)
                EXPECT_EQ(Base::ReadFile(InData(name)), bytes) << name;
        // The resource list is copied byte for byte, with its \r\n and its blank line, whereas the
        // two lists derived from it have plain \n endings and no blank lines.
        EXPECT_EQ(Base::ReadFile(InData("assets.txt")), packagedList);
        EXPECT_EQ(Base::ReadFile(InData("assets.tmp")), packagedList);
        EXPECT_EQ(Base::ReadFile(InData("update.txt")), "ui/login.assetpack|11|12|0\nmap/world.assetpack|44|70000|0\n");
        EXPECT_EQ(Base::ReadFile(InData("need_update.txt")), "conf/a.txt|22|1|1\nlua_game.assetpack|33|7|00\n");
        EXPECT_EQ(Base::ReadFile(InData("version.txt")), Version::RecordText());
        EXPECT_EQ(Base::ReadFile(InData("res_version.txt")), std::to_string(Version::APPLICATION_REVISE) + "|");
    }

    std::size_t Count(std::string_view prefix) const
    {
        return std::count_if(events.begin(), events.end(),
                             [&](const auto& event) { return event.starts_with(prefix); });
    }
};

struct DesktopExtraction : Extraction
{
    DesktopExtraction() : Extraction(Runtime::PlatformKind::Windows) {}
};

struct EditorExtraction : Extraction
{
    // In the editor the data folder is named after the application beside the package: here the package itself.
    EditorExtraction() : Extraction(Runtime::PlatformKind::Editor) { Environment::APPLICATION_NAME = "package"; }
};

} // namespace

TEST_F(Extraction, ExtractsTheArchivesOneAfterAnotherAndReportsEachStep)
{
    // Gives the revision a known value, so that "5|" can be checked as literal text below;
    // ExpectExtracted() builds its expectation from the same variable.
    Version::APPLICATION_REVISE = 5;
    Start();
    ASSERT_TRUE(completed) << log.lines.size();
    ExpectExtracted();
    EXPECT_EQ(Base::ReadFile(InData("zipassets.txt")), "first.zip|1\nsub/second.zip\n\nthird.zip|3|x\n");
    EXPECT_EQ(Base::ReadFile(InData("res_version.txt")), "5|");
    // Read where they lie: no archive is left in the data folder.
    EXPECT_FALSE(HasInData("first.zip"));
    EXPECT_FALSE(HasInData("sub/second.zip"));

    const std::vector<std::string> loaded = {"LOADED 1 first.zip 3", "LOADED 2 sub/second.zip 3",
                                             "LOADED 3 third.zip 3"};
    std::vector<std::string> seenLoaded;
    std::string current;
    // Checks that the archives do not overlap: an UNZIP report must name the archive of the latest
    // LOADED report. Before the first LOADED, current is empty and the search is for two spaces,
    // which the reports do not contain, so an early UNZIP fails too.
    for (const auto& event : events)
    {
        if (event.starts_with("LOADED"))
        {
            seenLoaded.push_back(event);
            // In "LOADED 1 first.zip 3" the number starts at index 7 and the next space is at 8,
            // so the text from 9 is "first.zip 3"; the following line cuts it at the space.
            current = event.substr(event.find(' ', 7) + 1);
            current = current.substr(0, current.find(' '));
        }
        else if (event.starts_with("UNZIP"))
        {
            EXPECT_NE(event.find(" " + current + " "), std::string::npos) << event;
        }
    }
    EXPECT_EQ(seenLoaded, loaded);
    EXPECT_EQ(Count("UNZIP"), 5u);
    EXPECT_EQ(events.back(), "COMPLETED 0 - 0");
    EXPECT_EQ(Count("COMPLETED"), 1u);
    // The last report of each archive shows all of its entries done.
    EXPECT_NE(std::find(events.begin(), events.end(), "UNZIP 2 third.zip 2"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "UNZIP 1 sub/second.zip 1"), events.end());
}

TEST_F(Extraction, CompletesAtOnceWhenTheDataFolderIsFilledOrInDebugMode)
{
    // The file's presence alone counts as filled; its content matches nothing in the package.
    folder.Write("home/files/zentha/assets.txt", "x|1|1|0\n");
    Archiver::Instance()->AddExtractResourceHandler(this, [this](auto, auto, auto, auto) { completed = true; });
    // No frame is run: completion must be reported from inside this call.
    Archiver::Instance()->CheckExtractResource();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(HasInData("update.txt"));

    // Removes the marker, so that the second completion can come from debug mode alone. The
    // handler added above is still in place.
    std::filesystem::remove_all(Data());
    Environment::DEBUG_MODE = true;
    completed = false;
    Archiver::Instance()->CheckExtractResource();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(std::filesystem::exists(Data()));
}

TEST_F(Extraction, WipesTheLeftoversOfAnInterruptedExtraction)
{
    // Files without an "assets.txt" are what an interrupted run leaves. The stale file is in no
    // archive, so overwriting could not remove it; only a wipe can.
    folder.Write("home/files/zentha/stale/old.txt", "old");
    folder.Write("home/files/zentha/update.txt", "stale|1|1|0\n");
    Start();
    ASSERT_TRUE(completed);
    EXPECT_FALSE(HasInData("stale/old.txt"));
    ExpectExtracted();
    EXPECT_EQ(log.Of(Runtime::LogType::Warning).size(), 1u);
}

TEST_F(Extraction, FinishesNormallyWithoutArchives)
{
    // The list exists but names nothing, which is no error, unlike a list that is absent. The
    // resource lists are still written and the completion is the sole report.
    folder.Write("package/assets/zipassets.txt", "\n\r\n");
    Start();
    ASSERT_TRUE(completed);
    EXPECT_EQ(events, (std::vector<std::string>{"COMPLETED 0 - 0"}));
    EXPECT_EQ(Base::ReadFile(InData("assets.txt")), packagedList);
    EXPECT_TRUE(log.Of(Runtime::LogType::Error).empty());
}

// Each of these fails the extraction: an error, no "assets.txt", no completion; once the package is sound again, the
// next start extracts everything.
TEST_F(Extraction, AFailedStepReportsAnErrorAndTheNextStartTriesAgain)
{
    // named has a default, so most cases leave it out; where it is set, the error must contain
    // that text.
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        std::string named = {};
    };
    const std::string list = folder / "package/assets/zipassets.txt";
    const Case cases[] = {
        {"no resource list", [&] { std::filesystem::remove(folder / "package/assets/assets.txt"); }},
        {"no archive list", [&] { std::filesystem::remove(list); }},
        {"a missing archive", [&] { std::filesystem::remove(folder / "package/assets/third.zip"); }},
        {"no zip archive", [&] { folder.Write("package/assets/sub/second.zip", "not a zip"); }},
        {"an archive outside", [&] { folder.Write("package/assets/zipassets.txt", "first.zip\n../third.zip\n"); }},
        {"an absolute archive", [&] { folder.Write("package/assets/zipassets.txt", "/etc/first.zip\n"); }},
        {"an entry outside",
         [&] {
             folder.Write("package/assets/third.zip", WithEscapingEntry(Zip({{"xx/evil.txt", "evil"}})));
         }},
        {"an entry that inflates past its size",
         [&] {
             // The data really inflates to 4 << 20 = 4194304 bytes while the entry declares 100. A
             // sound entry follows it, so the failure happens in the middle of the archive.
             const std::string lying = Zip({{"map/lying.bin", std::string(4 << 20, 'x')}, {"map/after.txt", "a"}});
             folder.Write("package/assets/third.zip", Testing::WithDeclaredSize(lying, "map/lying.bin", 100));
         },
         "third.zip: Cannot read the entry 'map/lying.bin' of the archive " + folder / "package/assets/third.zip" +
             ": it inflates past the 100 bytes that it declares"},
    };
    for (const auto& [what, spoil, named] : cases)
    {
        SCOPED_TRACE(what);
        // Every case starts without a data folder; otherwise the "assets.txt" of the previous
        // case's successful retry would complete this one at once.
        std::filesystem::remove_all(folder / "home");
        spoil();
        log.lines.clear();
        Start();
        EXPECT_FALSE(completed);
        EXPECT_EQ(log.Of(Runtime::LogType::Error).size(), 1u);
        EXPECT_FALSE(HasInData("assets.txt"));
        // From the data folder home/files/zentha, the entry "../evil.txt" would land here.
        EXPECT_FALSE(std::filesystem::exists(folder / "home/files/evil.txt"));
        // The entry is cut off while it is being written, so a partly written file must not stay
        // either.
        EXPECT_FALSE(HasInData("map/lying.bin"));
        if (!named.empty())
        {
            EXPECT_NE(log.Of(Runtime::LogType::Error).front().find(named), std::string::npos)
                << log.Of(Runtime::LogType::Error).front();
        }

        // The package is repaired first, and the archiver dropped, so that the second run behaves
        // like a new program start. The repair also gives the next case a sound package to spoil.
        WritePackage();
        Archiver::Destroy();
        Start();
        EXPECT_TRUE(completed);
        ExpectExtracted();
    }
}

// Whatever file step fails, the next start completes the extraction.
TEST_F(Extraction, AnExtractionThatFailsAtAnyFileStepIsCompletedByTheNextStart)
{
    long failures = 0;
    // Fails the first file step, then the second, and so on, one per round. The loop ends when
    // step has passed the last one: the fault is then never met, no error is logged and the run
    // completes.
    for (long step = 0;; ++step)
    {
        SCOPED_TRACE(step);
        // Ends the test if the runs never stop failing.
        ASSERT_LT(step, 1000);
        std::filesystem::remove_all(folder / "home");
        log.lines.clear();
        Base::FileFaults::FailAfter(step);
        Start();
        // Cleared at once, so that the retry and the reads in ExpectExtracted() meet no fault. The
        // data folder is not emptied in between: the retry has to cope with what the failed run
        // left.
        Base::FileFaults::Clear();
        if (log.Of(Runtime::LogType::Error).empty())
        {
            EXPECT_TRUE(completed);
            break;
        }
        ++failures;
        EXPECT_FALSE(completed);

        Archiver::Destroy();
        Start();
        ASSERT_TRUE(completed);
        ExpectExtracted();
    }
    // If the faults had no effect, the loop would end in its first round and prove nothing; this
    // demands that more than 20 steps really failed.
    EXPECT_GT(failures, 20);
}

TEST_F(Extraction, ReadsTheArchivesOutOfAZipPackage)
{
    Base::ZipWriter package;
    package.Add("app.json", "{}");
    package.Add("assets/assets.txt", packagedList);
    package.Add("assets/zipassets.txt", "first.zip\nsub/second.zip\nthird.zip\n");
    // Beside the usual content, names that an archive's copy could meet: a file of a later archive's name, and a
    // folder of its own.
    const Files colliding = {{"third.zip", "a file named as the third archive"},
                             {"sub/second.zip/inner.txt", "in a folder named as the second archive"}};
    auto withFirst = first;
    // The map is sorted, so begin() is "sub/second.zip/inner.txt" and the next entry is
    // "third.zip". The first archive thus creates a folder with the second's name, and the second
    // a file with the third's name, each before the archive it clashes with is read.
    withFirst.insert(*colliding.begin());
    auto withSecond = second;
    withSecond.insert(*std::next(colliding.begin()));
    package.Add("assets/first.zip", Zip(withFirst));
    package.Add("assets/sub/second.zip", Zip(withSecond));
    package.Add("assets/third.zip", Zip(third));
    package.Save(folder / "package.zip");
    // SetUp has already booted on the package folder. The managers, the facade and the root object
    // go before the application they live in, and are then built again in the reverse order on the
    // zip package.
    facade->RemoveAll();
    Facade::DestroyInstance();
    root.reset();
    application.reset();
    // The archives pass through the data folder rather than memory: none is held to the limit of a package file
    // that is read into memory, which the lists are read under.
    Runtime::ApplicationSettings settings{folder / "package.zip", folder / "home"};
    // The longer of the two lists just fits, so reading the lists still works.
    settings.packageFileLimit = packagedList.size();
    // Secures the premise: if the archive were within the limit, the test would pass even when it
    // was read into memory.
    ASSERT_GT(Zip(third).size(), settings.packageFileLimit);
    application = std::make_unique<Runtime::Application>(settings);
    root = World().CreateObject(Constant::FACADE_GONAME);
    facade = std::make_shared<Testing::TestFacade>();
    Boot();

    Start();
    ASSERT_TRUE(completed) << (log.lines.empty() ? "" : log.lines.back().second);
    ExpectExtracted();
    for (const auto& [name, bytes] : colliding)
        EXPECT_EQ(Base::ReadFile(InData(name)), bytes) << name;
    EXPECT_FALSE(HasInData("first.zip"));
    // No copy stays, however the names met.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Data()))
        EXPECT_FALSE(entry.is_regular_file() && entry.path().string().starts_with(InData("cache/"))) << entry.path();
}

// Off phones the data folder is the packaged content, or the package: a wipe would delete the game.
TEST_F(DesktopExtraction, NeverWipesTheFolderThatHoldsThePackagedContent)
{
    // The case rests on both paths being the same folder; were they different, a wipe would do no
    // harm here and the test would show nothing.
    ASSERT_EQ(Data(), Resource::APPLICATION_CONTENT_PATH());
    folder.Write("package/StreamingAssets/kept.txt", "kept");
    Start();
    ASSERT_TRUE(completed);
    EXPECT_EQ(folder.Read("package/StreamingAssets/kept.txt"), "kept");
    // The platform's own layout, not a fault: said, but not as an error.
    EXPECT_TRUE(log.Of(Runtime::LogType::Error).empty());
    const auto said = log.Of(Runtime::LogType::Info);
    EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& line) {
        return line.ends_with("is the packaged content on this platform; it is not deleted");
    }));
    ExpectExtracted();
}

TEST_F(EditorExtraction, NeverWipesThePackage)
{
    Start();
    ASSERT_TRUE(completed);
    EXPECT_EQ(folder.Read("package/app.json"), "{}");
    EXPECT_TRUE(folder.Has("package/assets/first.zip"));
    // Here the refusal to wipe is logged as an error, unlike on the desktop, and the extraction
    // still runs to its end.
    EXPECT_EQ(log.Of(Runtime::LogType::Error).size(), 1u);
    ExpectExtracted();
}
