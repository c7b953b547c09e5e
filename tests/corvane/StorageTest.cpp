#include "EngineFixture.h"
#include "corvane/core/Resource.h"
#include "corvane/storage/Persistence.h"

#include <filesystem>
#include <fstream>

using namespace CorvaneEngine;
using Testing::Engine;

namespace
{

struct Storage : Engine
{
    Storage()
    {
        Boot();
        logs = facade->LogManager();
        dataPath = Resource::DATA_PATH();
        std::filesystem::create_directories(dataPath);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream file(dataPath + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::shared_ptr<CorvaneEngine::LogManager> logs;
    std::string dataPath;
};

} // namespace

TEST_F(Storage, OpeningALogStartsItEmptyAndKeepsTheOldOneOnlyInTheBackup)
{
    EXPECT_TRUE(logs->Open("run.log", "run_bak.log"));
    EXPECT_EQ(logs->ExternalCachedLogFileName(), dataPath + "/run.log");
    EXPECT_EQ(logs->ExternalBackupLogFileName(), "run_bak.log"); // no old log, so the name as given
    logs->Write("first");
    logs->Write("第二");

    EXPECT_TRUE(logs->Open("run.log", "run_bak.log"));
    EXPECT_EQ(Read("run_bak.log"), "first\n第二\n");
    EXPECT_EQ(logs->ExternalBackupLogFileName(), dataPath + "/run_bak.log");
    EXPECT_EQ(Read("run.log"), "");
    logs->Write("third");

    EXPECT_TRUE(logs->Open("run.log", std::nullopt));
    EXPECT_EQ(logs->ExternalBackupLogFileName(), std::nullopt);
    EXPECT_EQ(Read("run_bak.log"), "first\n第二\n");
    logs->Close();
    EXPECT_EQ(Read("run.log"), "");
    EXPECT_EQ(logs->ExternalCachedLogFileName(), std::nullopt);
}

TEST_F(Storage, OpeningWithoutANameClosesTheLogAndAnswersFalse)
{
    logs->Write("before any log");
    ASSERT_TRUE(logs->Open("a.log", std::nullopt));
    logs->Write("kept");
    EXPECT_FALSE(logs->Open(std::nullopt, std::nullopt));
    logs->Write("lost");
    EXPECT_EQ(Read("a.log"), "kept\n");
    EXPECT_THROW(logs->Open("missing/folder.log", std::nullopt), Base::FileError);
}

TEST_F(Storage, TheOpenLogReachesItsFileWhenTheProcessEnds)
{
    const std::string path = dataPath + "/exit.log";
    EXPECT_EXIT(
        {
            logs->Open("exit.log", std::nullopt);
            logs->Write("last words");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read("exit.log"), "last words\n");
}

TEST_F(Storage, PreferencesReadTheirDefaultsAndSaveToTheirFile)
{
    const auto database = facade->DatabaseManager();
    EXPECT_EQ(database->GetInt("missing"), 0);
    EXPECT_EQ(database->GetFloat("missing"), 0);
    EXPECT_EQ(database->GetString("missing"), "");
    database->SetInt("level", 7);
    database->SetFloat("volume", 0.5f);
    Persistence::Instance()->SetString("name", "Ann");
    EXPECT_EQ(database->GetString("name"), "Ann");
    EXPECT_EQ(Persistence::Instance()->GetString("name"), "Ann");
    EXPECT_TRUE(database->HasKey("level"));
    database->DeleteKey("level");
    EXPECT_FALSE(database->HasKey("level"));
    database->Save();
    EXPECT_NE(folder.Read("home/preferences.json").find("Ann"), std::string::npos);
    database->DeleteAll();
    EXPECT_FALSE(database->HasKey("name"));

    const auto first = Persistence::Instance();
    Persistence::Destroy();
    EXPECT_NE(Persistence::Instance(), first);
}
