// The sample's player killed with SIGKILL at random moments, against the loopback version, resource, game and cloud
// servers: during the first run's extraction, the hot update, the restart, the cloud login and the saves. After each
// kill the next start must reach the updated scripts with every file of the data folder whole and with the last
// completed save, whose number never goes back.
//
// Before each start that is killed the back end holds a new support gift and a new server letter, so kills land
// between a gift's grant, its save and the upload of the shortened profile, and around a letter's claim. Each gift
// reaches the wallet once; a letter reaches it at most once, and is never lost unless the kill came after the back
// end took its claim and before the save that holds it.
//
// The moments come from a seed, printed, so that a failing run can be repeated: ZENTHA_KILL_SEED sets it, and
// ZENTHA_KILLS the number of kills (30 by default; `./dev kill` runs 200).

#include "base/Digest.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "devkit/HttpLoopbackServer.h"
#include "devkit/PlayFabBackEnd.h"
#include "devkit/ResourceServer.h"
#include "devkit/SntpServer.h"
#include "devkit/VersionServer.h"
#include "devkit/WebSocketGameServer.h"
#include "end_to_end/PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace
{

constexpr const char* updatedLine = "sample: the updated script runs, brought by the hot update";
constexpr const char* PHONE = "kill-phone";
// The gems of each support gift, and of each server letter: as long as fewer than a thousand letters come, the wallet
// tells how many of each it holds.
constexpr long long GIFT = 1000;
constexpr long long LETTER = 1;

using Testing::Quote;

std::uint64_t Setting(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

/// Every file under a folder, from its root, with the digest of its bytes.
std::map<std::string, std::string> Digests(const fs::path& folder)
{
    std::map<std::string, std::string> digests;
    if (!fs::exists(folder))
        return digests;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            digests[fs::relative(entry.path(), folder).string()] = Base::Md5HexOfFile(entry.path().string());
    return digests;
}

/// The number of the save that a start loaded, from its "save number N" line; -1 without one.
long long SaveNumber(const std::string& output)
{
    static const std::regex line("save number (\\d+)");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::stoll(match[1]) : -1;
}

/// The gems of the save that a start loaded, or (`onQuitting`) made on quitting; -1 without the line.
long long Gems(const std::string& output, bool onQuitting)
{
    static const std::regex loaded("\nsave number \\d+, play time [^,\n]*, gems (\\d+)");
    static const std::regex quitting("on quitting, the game saved save number \\d+, [^\n]*, gems (\\d+);");
    std::smatch match;
    const std::string text = "\n" + output;
    return std::regex_search(text, match, onQuitting ? quitting : loaded) ? std::stoll(match[1]) : -1;
}

/// The GUID of the n-th server letter.
std::string LetterGuid(std::uint64_t n)
{
    const std::string digits = std::to_string(n);
    return "00000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits;
}

struct Kill : testing::Test
{
    Testing::TemporaryFolder folder;
    std::string home = folder / "home";
    fs::path data = folder / "home/files/zentha";
    Devkit::PlayFabBackEnd backEnd;
    Devkit::HttpLoopbackServer server;
    Devkit::VersionServer versions{{1, 1, server.Url("/res"), std::nullopt}};
    Devkit::ResourceServer resources{folder / "server"};
    Devkit::WebSocketGameServer game{{.replies = {{"hello from the sample", {"welcome"}}}}};
    Devkit::SntpServer sntp;
    std::string package = folder / "package.zip";
    std::atomic<bool> versionsDown = false;

    Kill()
    {
        server.Route("/version", [this](std::string_view rest) {
            return versionsDown ? Devkit::HttpLoopbackServer::Response{.status = 503} : versions.Respond(rest);
        });
        server.Route("/res/", [this](std::string_view rest) { return resources.Respond(rest); });
        backEnd.Serve(server);
        fs::copy(Testing::SourcePath("sample/content"), folder / "content", fs::copy_options::recursive);
        const std::string envconf = folder / "content/resources/conf/envconf.txt";
        Base::WriteFileAtomically(envconf, Base::ReadFile(envconf) + "\nResourceAuthenticationUrl=" +
                                               server.Url("/version") + "\nGameServerUrl=" + game.Url() + "\n");
        // The save waits for the time server and the cloud login, so both are on loopback too.
        Base::WriteFileAtomically(folder / "content/resources/conf/playfab.txt",
                                  "TitleId=" + backEnd.TitleId() + "\nBaseUrl=" + server.Url("") + "\n");
        // One phone, so that every start logs in to the same account.
        Base::WriteFileAtomically(folder / "content/app.json",
                                  R"({"name": "Zentha Sample", "identifier": "com.zentha.sample", "version": "1.0.0",)"
                                  R"( "scene": "MAIN", "device": {"uniqueIdentifier": ")" +
                                      std::string(PHONE) + "\"}}");
        const std::string scene = folder / "content/scenes/MAIN.json";
        Base::WriteFileAtomically(scene, std::regex_replace(Base::ReadFile(scene), std::regex("\"ntpPort\": 123"),
                                                            "\"ntpPort\": " + std::to_string(sntp.Port())));
        Pack("--server", folder / "server");
        Pack("--zip", package);
    }

    void Pack(const std::string& kind, const std::string& out) const
    {
        const std::string command = Quote(Testing::ProgramPath("zentha-pack")) + " " + Quote(folder / "content") + " " +
                                    Quote(out) + " " + kind + " --password-file " +
                                    Quote(Testing::SourcePath("sample/bundle-password.txt")) + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The sample ends itself; the frame count is only a limit, and a generous one, since in a stepped run nothing
    // sleeps and the extraction on a worker takes as many frames as a loaded machine needs.
    Testing::PlayerProcess Start(const std::string& output) const
    {
        return Testing::PlayerProcess({"--package", package, "--home", home, "--step", "0.0166667", "--frames",
                                       "5000000", "--input", Testing::SourcePath("sample/input.jsonl")},
                                      output);
    }

    /// The GUIDs of the letters that the back end holds for the account.
    std::set<std::string> ServerLetters(const std::string& account) const
    {
        std::set<std::string> guids;
        const auto found = backEnd.FindAccount(account);
        if (!found || !found->readOnlyData.contains("mail"))
            return guids;
        const auto mail = Base::ParseJson(found->readOnlyData.at("mail"));
        for (const auto& letter : mail.as_array())
            guids.insert(std::string(letter.at("guid").as_string()));
        return guids;
    }

    /// The n-th support gift in place of the account's profile, and the n-th letter beside the letters it holds.
    void SendGiftAndLetter(const std::string& account, std::uint64_t n)
    {
        // Each gift is its own action, told apart by its reason, so that none passes for one consumed before.
        backEnd.SetPlayerData(account, "support_profile",
                              R"(<PlayerSupportProfile format="1.0.0"><Properties/><Actions>)"
                              R"(<GiveAwardables reason="support gift )" +
                                  std::to_string(n) + R"("><Awardable kind="gem" quantity=")" + std::to_string(GIFT) +
                                  R"("/></GiveAwardables></Actions></PlayerSupportProfile>)");
        const auto letter = [](const std::string& guid) {
            return R"({"guid":")" + guid + R"(","awardables":[{"kind":"gem","quantity":)" + std::to_string(LETTER) +
                   "}]}";
        };
        std::string letters;
        for (const auto& guid : ServerLetters(account))
            letters += letter(guid) + ",";
        backEnd.SetReadOnlyData(account, "mail", "[" + letters + letter(LetterGuid(n)) + "]");
    }

    /// A start left to its end; answers its output.
    std::string Play()
    {
        const std::string output = folder / "played.txt";
        auto player = Start(output);
        const int status = player.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Base::ReadFile(output);
        return Base::ReadFile(output);
    }
};

} // namespace

TEST_F(Kill, EachStartAfterAKillReachesTheScriptsWithWholeFilesAndTheLastSave)
{
    const std::uint64_t seed = Setting("ZENTHA_KILL_SEED", std::random_device{}());
    const std::uint64_t kills = Setting("ZENTHA_KILLS", 30);
    std::cout << "kill: seed " << seed << " (ZENTHA_KILL_SEED), " << kills << " kills" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);

    // A whole first run and a later one give the data folder as it must be and how long each kind of start takes.
    using Clock = std::chrono::steady_clock;
    auto began = Clock::now();
    const std::string first = Play();
    const auto fresh = Clock::now() - began;
    ASSERT_NE(first.find(updatedLine), std::string::npos) << first;
    const auto whole = Digests(data);
    ASSERT_TRUE(whole.contains("assets.txt") && whole.contains("update.txt")) << first;
    began = Clock::now();
    const std::string later = Play();
    auto warm = Clock::now() - began;
    long long lastSave = SaveNumber(later);
    ASSERT_GE(lastSave, 0) << later;
    // A start's length varies with the machine's load, and a kill drawn after its end does not land: the shorter of
    // two warm starts is the range.
    began = Clock::now();
    const std::string third = Play();
    lastSave = SaveNumber(third);
    warm = std::min(warm, Clock::now() - began);
    const auto account = backEnd.AccountOfCustomId(PHONE);
    ASSERT_TRUE(account) << third;
    // The gems before any gift or letter came; each later start must have every gift and no letter twice.
    const long long before = Gems(third, true);
    ASSERT_GE(before, 0) << third;
    long long lastGems = before;

    std::map<std::string, int> landed;
    std::uint64_t done = 0;
    std::uint64_t sent = 0;
    // The letters whose claim the back end took during a start that was then killed: only these may be lost.
    std::set<std::string> claimedByKilled;
    int giftSavedNotUploaded = 0;
    for (std::uint64_t attempt = 0; done < kills && attempt < 10 * kills; ++attempt)
    {
        SendGiftAndLetter(*account, ++sent);
        const auto lettersBefore = ServerLetters(*account);
        // Half the kills come on a data folder wiped as a new install has it, so they land in the extraction and
        // the update; the save beside it stays.
        const bool wiped = random() % 2 == 0;
        if (wiped)
            fs::remove_all(data);
        const auto span = std::chrono::duration_cast<std::chrono::microseconds>(wiped ? fresh : warm);
        const auto delay = std::chrono::microseconds(random() % (span.count() + 1));
        const std::string killedOutput = folder / "killed.txt";
        int status = 0;
        {
            auto player = Start(killedOutput);
            std::this_thread::sleep_for(delay);
            ::kill(player.Pid(), SIGKILL);
            status = player.Wait();
        }
        for (const auto& guid : lettersBefore)
            if (!ServerLetters(*account).contains(guid))
                claimedByKilled.insert(guid);
        if (!WIFSIGNALED(status))
        {
            // It ended before the moment came, as a whole start: its claims are no kill's.
            for (const auto& guid : lettersBefore)
                claimedByKilled.erase(guid);
            continue;
        }
        ++done;
        const bool giftUploaded =
            backEnd.FindAccount(*account)->data.at("support_profile").find("support gift " + std::to_string(sent)) ==
            std::string::npos;
        const std::string when = "kill " + std::to_string(done) + " after " + std::to_string(delay.count()) +
                                 " us on a " + (wiped ? "wiped" : "kept") + " data folder, seed " +
                                 std::to_string(seed) + "\nthe killed start:\n" + Base::ReadFile(killedOutput);
        // Where the kill landed, from what it left on disk: the killed start's output may not have left its buffer.
        const auto left = Digests(data);
        const std::string nothing = "d41d8cd98f00b204e9800998ecf8427e"; // the digest of no bytes
        const bool needsMore = left.contains("need_update.txt") && left.at("need_update.txt") != nothing;
        landed[!left.contains("assets.txt") ? "in the extraction"
               : needsMore                  ? "in the hot update"
                                            : "after the hot update"]++;

        // Whatever moment the kill took, every file that "update.txt" lists is whole already.
        const std::string listed =
            left.contains("update.txt") ? Base::ReadFile((data / "update.txt").string()) : std::string();
        for (const auto line : Base::Split(listed, '\n'))
        {
            const auto fields = Base::Split(line, '|');
            if (line.empty())
                continue;
            ASSERT_EQ(fields.size(), 4u) << when << "\n" << line;
            ASSERT_EQ(left.contains(std::string(fields[0])) ? left.at(std::string(fields[0])) : "missing", fields[1])
                << when << "\n"
                << line;
        }

        const std::string next = Play();
        ASSERT_NE(next.find(updatedLine), std::string::npos) << when << "\nthe next start:\n" << next;
        // The cloud copy would hide a torn local save from the number, so the local one must read too.
        ASSERT_EQ(next.find("The stored save cannot be read"), std::string::npos) << when << "\nthe next start:\n"
                                                                                  << next;
        const long long number = SaveNumber(next);
        ASSERT_GT(number, lastSave) << when << "\nthe next start:\n" << next;
        lastSave = number;

        // Every gift once, whatever the kill interrupted: a save that holds it also remembers it as consumed.
        const long long loadedGems = Gems(next, false);
        giftSavedNotUploaded +=
            loadedGems >= 0 && (loadedGems - before) / GIFT == static_cast<long long>(sent) && !giftUploaded;
        const long long gems = Gems(next, true);
        ASSERT_GE(gems, lastGems) << when << "\nthe next start:\n" << next;
        lastGems = gems;
        ASSERT_EQ((gems - before) / GIFT, static_cast<long long>(sent)) << "each support gift once\n"
                                                                        << when << "\nthe next start:\n"
                                                                        << next;
        // Every letter once at most, and none lost but one whose claim a killed start took before it saved.
        const auto letters = static_cast<std::size_t>((gems - before) % GIFT / LETTER);
        const auto waiting = ServerLetters(*account).size();
        ASSERT_LE(letters + waiting, sent) << "a letter granted twice\n" << when << "\nthe next start:\n" << next;
        ASSERT_LE(sent - letters - waiting, claimedByKilled.size()) << "a letter lost\n"
                                                                    << when << "\nthe next start:\n"
                                                                    << next;
        // A kill after an update recorded its level but before it tidied its lists leaves the need list as it was
        // and no backup of the updated list. Neither is read again (a new check replaces the need list, and the
        // backup serves only when the list itself is gone), so those two may differ; every other file may not.
        auto after = Digests(data);
        auto expected = whole;
        for (const char* tidied : {"need_update.txt", "update_bak.txt"})
        {
            after.erase(tidied);
            expected.erase(tidied);
        }
        ASSERT_EQ(after, expected) << when << "\nthe next start:\n" << next;
    }
    EXPECT_EQ(done, kills) << "most starts ended before their moment came";
    for (const auto& [where, count] : landed)
        std::cout << "kill: " << count << " killed " << where << std::endl;
    const auto letters = static_cast<std::size_t>((lastGems - before) % GIFT / LETTER);
    std::cout << "kill: " << sent << " gifts and letters sent; " << giftSavedNotUploaded
              << " kills came after a gift was saved and before its profile was uploaded; " << claimedByKilled.size()
              << " letters claimed by a start that was killed, " << sent - letters - ServerLetters(*account).size()
              << " of them lost" << std::endl;
}

TEST_F(Kill, AnUpdateKilledAfterItsLastFileButBeforeItRecordedItsLevelsIsRecordedByTheNextStart)
{
    // The data folder as the extraction leaves it, without the update: the version server does not answer.
    versionsDown = true;
    const std::string offline = Play();
    ASSERT_EQ(offline.find(updatedLine), std::string::npos) << offline;
    std::map<std::string, std::string> extracted;
    for (const auto* name : {"version.txt", "res_version.txt", "need_update.txt"})
        extracted[name] = Base::ReadFile((data / name).string());
    versionsDown = false;
    const std::string updated = Play();
    ASSERT_NE(updated.find(updatedLine), std::string::npos) << updated;
    const std::string recorded = Base::ReadFile((data / "version.txt").string());

    // Every file is stored and listed, but the levels are not recorded: where a kill right after the last file
    // leaves the update.
    for (const auto& [name, text] : extracted)
        Base::WriteFileAtomically((data / name).string(), text);
    const std::string next = Play();

    EXPECT_NE(next.find("sample: levels up to 2 are stored but not recorded; recording them"), std::string::npos)
        << next;
    EXPECT_NE(next.find(updatedLine), std::string::npos) << next;
    EXPECT_EQ(Base::ReadFile((data / "version.txt").string()), recorded);
    EXPECT_EQ(Base::ReadFile((data / "need_update.txt").string()), "");
}
