/*
 * Drives the save file from end to end: data is turned into JSON, optionally compressed and
 * encrypted, written to disk and read back. The fixture runs an application whose home is a
 * temporary folder, and each store built by its helper uses the same file name, so one store can
 * read what another wrote. Around that round trip the tests break things: wrong keys, failing file
 * steps, a killed writer, and cut or altered files. Command line tools serve as an independent
 * check of the format. The last tests take the limiter, the encodings and the keychain on their
 * own.
 */
#include "base/Files.h"
#include "runtime/Application.h"
#include "support/Paths.h"
#include "vantor/VantorTesting.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/AESKeychain.h"
#include "vantor/save/Base64.h"
#include "vantor/save/DataStoreReasonLimiter.h"
#include "vantor/save/DiskDataStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace
{

using namespace Vantor;
using VantorTesting::LogCapture;

std::string Hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    // The bytes are read as unsigned because a negative char would give an index before the start
    // of the table. The high half comes first: 0x1f gives "1f".
    for (const unsigned char byte : bytes)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// What a shell command writes to its standard output, or none when it fails.
std::optional<std::string> Shell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    // The bytes are appended by count, so output that holds zero bytes is kept whole. The loop
    // ends when a read gives nothing.
    while (const auto read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    // For a pipeline the shell reports the status of its last command, so a failure further up
    // shows only in the output.
    if (pclose(pipe) != 0)
        return std::nullopt;
    return output;
}

// No temporary file stays behind.
std::vector<std::string> FilesIn(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    return names;
}

class DataStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VantorTesting::RegisterTypes();
        folder.Write("package/app.json", "{}");
        application.emplace(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        const auto [key, iv] = AESEncryptor::CreateKeyAndIV();
        this->key = key;
        this->iv = iv;
    }
    // The injected fault is static state, and one left behind would strike the file steps of the
    // next test.
    void TearDown() override { Base::FileFaults::Clear(); }

    // Builds a new store on the same file at each call. An empty withKey means the fixture's key;
    // the iv is the fixture's in either case.
    std::shared_ptr<DiskDataStore> Store(bool compress, bool encrypt, std::string_view withKey = {})
    {
        auto store = std::make_shared<DiskDataStore>("saveData.dat");
        store->compressData = compress;
        if (encrypt)
            store->encryptor = std::make_shared<AESEncryptor>(std::string(withKey.empty() ? key : withKey), iv);
        return store;
    }

    static std::shared_ptr<PersistentData> Save(std::int64_t coins)
    {
        auto data = std::make_shared<PersistentData>();
        data->SaveObject("coins", coins);
        data->SaveObject("name", "Ada \"the\" player");
        return data;
    }

    // Gives -1 both for no save and for a save without coins, so the tests store other amounts.
    static std::int64_t Coins(const std::shared_ptr<PersistentData>& data)
    {
        return data ? data->LoadObject<std::int64_t>("coins", -1) : -1;
    }

    Testing::TemporaryFolder folder;
    std::optional<Runtime::Application> application;
    std::string key;
    std::string iv;
    LogCapture log;
};

TEST_F(DataStoreTest, EveryPackagingReadsItsOwnFilesAndThePlainerOnes)
{
    const struct
    {
        bool compress;
        bool encrypt;
    } kinds[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // All sixteen pairs run against the same file, each writer replacing what the last pair left.
    // A compressed but unencrypted file, for example, must be refused by a reader that only
    // decrypts.
    for (const auto writer : kinds)
        for (const auto reader : kinds)
        {
            const auto written = Save(17);
            ASSERT_TRUE(Store(writer.compress, writer.encrypt)->StoreData(written));
            const auto read = Store(reader.compress, reader.encrypt)->GetStoredData();
            // A reader undoes what it knows and passes over what the file lacks; it cannot undo more than it knows.
            const bool readable = (!writer.compress || reader.compress) && (!writer.encrypt || reader.encrypt);
            EXPECT_EQ(Coins(read), readable ? 17 : -1)
                << writer.compress << writer.encrypt << " read by " << reader.compress << reader.encrypt;
            if (readable)
            {
                EXPECT_EQ(read->saveGUID(), written->saveGUID());
            }
        }

    ASSERT_TRUE(Store(true, true)->StoreData(Save(3)));
    const auto [otherKey, otherIv] = AESEncryptor::CreateKeyAndIV();
    // Only the key differs here, and the wrong one has to end in no save rather than in an
    // exception.
    EXPECT_EQ(Store(true, true, otherKey)->GetStoredData(), nullptr);
}

TEST_F(DataStoreTest, NoFileAndAnEmptyFileAreNoSave)
{
    const auto store = Store(true, true);
    EXPECT_EQ(store->GetStoredData(), nullptr);
    folder.Write("home/files/saveData.dat", "");
    EXPECT_EQ(store->GetStoredData(), nullptr);
    store->ClearStoredData();
    EXPECT_FALSE(folder.Has("home/files/saveData.dat"));
    // Clearing again when the file is already gone must do no harm.
    store->ClearStoredData();
}

TEST_F(DataStoreTest, AFailureAtAnyFileStepLeavesTheOldOrTheNewSaveAndIsNeverASuccess)
{
    const auto store = Store(true, true);
    const auto onlyOnDestroy = [] {
        auto limiter = std::make_shared<DataStoreReasonLimiter>();
        limiter->isReasonFilterAllowList = true;
        limiter->saveReasonFilter = std::vector<HashedString>{"onDestroy"};
        return limiter;
    };

    // The first write makes sure that a save exists, so the write counted below replaces a file
    // just as the writes in the loop do.
    ASSERT_TRUE(store->StoreData(Save(1)));
    const long before = Base::FileFaults::Steps();
    ASSERT_TRUE(store->StoreData(Save(1)));
    const long steps = Base::FileFaults::Steps() - before;
    // Keeps the test from passing without work: with a count of 0 the loop below would not run at
    // all.
    ASSERT_GT(steps, 3);

    for (long failing = 0; failing < steps; ++failing)
    {
        ASSERT_TRUE(store->StoreData(Save(1)));
        // A new limiter has heard of no write yet, so its answer further down depends on this
        // round's attempt alone. It joins after the successful write above for the same reason.
        const auto fresh = onlyOnDestroy();
        store->limiter = fresh;
        Base::FileFaults::FailAfter(failing);
        const bool stored = store->StoreData(Save(2));
        // Has to come before the read, which might otherwise run into the injected fault itself.
        Base::FileFaults::Clear();
        // A failure at the very first step must be reported. A later one may be survived, and then
        // the stored coins have to be the new ones.
        EXPECT_TRUE(failing > 0 || !stored);
        const auto coins = Coins(store->GetStoredData());
        // A reported failure still allows both amounts, because the failing step may come after
        // the new save is in place.
        if (stored)
            EXPECT_EQ(coins, 2) << "failing step " << failing;
        else
            EXPECT_TRUE(coins == 1 || coins == 2) << "failing step " << failing;
        // The limiter hears only of writes that happened, so a failed one does not hold back the next attempt.
        EXPECT_EQ(fresh->ShouldStoreData("onFocusChanged", PersistentData()), !stored) << "failing step " << failing;
        EXPECT_EQ(FilesIn(folder / "home/files"), std::vector<std::string>{"saveData.dat"}) << failing;
    }
}

TEST_F(DataStoreTest, AWriterKilledAtAnyMomentLeavesAWholeSave)
{
    const auto store = Store(true, true);
    // Large enough that a kill often lands inside a write.
    const auto save = [](std::int64_t coins) {
        auto data = Save(coins);
        data->SaveObject("padding", std::string(256 * 1024, 'p'));
        return data;
    };
    ASSERT_TRUE(store->StoreData(save(0)));
    for (int round = 1; round <= 12; ++round)
    {
        // The pipe carries one byte for each write the child is about to begin, which lets the
        // parent choose the moment of the kill without guessing at times.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            close(started[0]);
            for (std::int64_t coins = 1;; ++coins)
            {
                // The mark goes out before the store, so receiving mark n proves that n - 1 stores
                // have returned.
                if (write(started[1], "w", 1) != 1)
                    _exit(1);
                store->StoreData(save(coins));
            }
        }
        // Without this the parent would hold the writing end open itself, and a child that died
        // early would leave the read below waiting for ever.
        close(started[1]);
        // The writer is killed once it began its round-th write, wherever it is by then.
        char mark;
        for (int i = 0; i < round; ++i)
            ASSERT_EQ(read(started[0], &mark, 1), 1);
        kill(writer, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes while the file is read.
        waitpid(writer, &status, 0);
        close(started[0]);
        const auto coins = Coins(store->GetStoredData());
        // In round 3 the third mark means that the saves with 1 and 2 coins are finished, so 2 or
        // more must be read. A damaged file would give -1 and fail even in round 1.
        EXPECT_GE(coins, round - 1) << "round " << round;
    }
}

TEST_F(DataStoreTest, CutAndFlippedFilesNeverCrashAndNeverReadAsAnotherSave)
{
    const auto store = Store(true, true);
    ASSERT_TRUE(store->StoreData(Save(5)));
    const std::string good = folder.Read("home/files/saveData.dat");
    // Each proper beginning of the file is tried, from no bytes up to all but the last one.
    for (std::size_t length = 0; length < good.size(); ++length)
    {
        folder.Write("home/files/saveData.dat", good.substr(0, length));
        const auto read = store->GetStoredData();
        EXPECT_EQ(read, nullptr) << "cut to " << length;
    }
    // Text that no packaging step accepts reaches the JSON reader as it is, however deep it nests.
    folder.Write("home/files/saveData.dat", std::string(1'000'000, '['));
    EXPECT_EQ(store->GetStoredData(), nullptr);
    // The three bits damage the text in different ways. 0x20 swaps the case of a letter, so 'A'
    // becomes 'a' and is still valid Base64, while 0x80 takes the byte out of the alphabet.
    for (std::size_t at = 0; at < good.size(); ++at)
        for (const unsigned char bit : {0x01, 0x20, 0x80})
        {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ bit);
            folder.Write("home/files/saveData.dat", flipped);
            const auto read = store->GetStoredData();
            // A flip may land in a block whose damage the cipher cannot see; what then reads is never other coins.
            EXPECT_TRUE(!read || Coins(read) == 5 || Coins(read) == -1) << "flipped at " << at;
        }
}

TEST_F(DataStoreTest, TheFileIsWhatTheCommandLineToolsMakeOfTheJson)
{
    const auto store = Store(true, true);
    const auto written = Save(42);
    ASSERT_TRUE(store->StoreData(written));
    const std::string file = folder / "home/files/saveData.dat";
    const std::string aes = "openssl enc -aes-256-cbc -K " + Hex(key) + " -iv " + Hex(iv);

    // The layers come off from the outside in: Base64, the cipher, a second Base64 and gzip. The
    // compressed bytes are thus turned into text before they are encrypted.
    const auto json = Shell("base64 -d < '" + file + "' | " + aes + " -d | base64 -d | gzip -dc");
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, Base::WriteJson(written->ToJson(), Base::JsonStyle::Indented(2)));

    folder.Write("made.json", R"({"saveGUID":"made-by-hand","coins":99,"note":"2020-01-01T00:00:00Z"})");
    // The same layers in the opposite order. The -w0 option keeps the Base64 text free of line
    // breaks, which the decoder refuses.
    ASSERT_TRUE(
        Shell("gzip -c < '" + (folder / "made.json") + "' | base64 -w0 | " + aes + " | base64 -w0 > '" + file + "'"));
    const auto read = store->GetStoredData();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->saveGUID(), "made-by-hand");
    EXPECT_EQ(Coins(read), 99);
    EXPECT_EQ(read->LoadObject<std::string>("note"), "2020-01-01T00:00:00Z");
}

TEST_F(DataStoreTest, TheReasonLimiterLetsTheFilterThroughAndTheRestAfterTheDelay)
{
    DataStoreReasonLimiter limiter;
    limiter.isReasonFilterAllowList = true;
    limiter.saveReasonFilter = std::vector<HashedString>{"onDestroy"};
    const PersistentData data;
    // Nothing has been stored yet, so there is no delay to wait for and even a reason outside the
    // list passes.
    EXPECT_TRUE(limiter.ShouldStoreData("onFocusChanged", data));
    limiter.OnDataStored(data);
    EXPECT_TRUE(limiter.ShouldStoreData("onDestroy", data));
    EXPECT_FALSE(limiter.ShouldStoreData("onFocusChanged", data));
    // An empty reason is not on the list and waits like the others.
    EXPECT_FALSE(limiter.ShouldStoreData(HashedString(), data));
    // The reason is still held back after 300 and passes after another 0.5, which pins down the
    // side on which the boundary itself falls.
    application->RunFrame(300);
    EXPECT_FALSE(limiter.ShouldStoreData("onFocusChanged", data));
    application->RunFrame(0.5);
    EXPECT_TRUE(limiter.ShouldStoreData("onFocusChanged", data));

    limiter.OnDataStored(data);
    // The same list now names the reasons that must wait, so the two answers change places. An
    // empty list then holds nothing back.
    limiter.isReasonFilterAllowList = false;
    EXPECT_FALSE(limiter.ShouldStoreData("onDestroy", data));
    EXPECT_TRUE(limiter.ShouldStoreData("onFocusChanged", data));
    limiter.saveReasonFilter = std::vector<HashedString>{};
    EXPECT_TRUE(limiter.ShouldStoreData("onDestroy", data));
}

TEST(Base64, ReadsOnlyWhatItWrites)
{
    // The length is given because the text starts with a zero byte and would otherwise end before
    // it began.
    const std::string bytes("\x00\xff\x10 zentha", 10);
    // Lengths 0 to 10 cover each remainder by three, and so each form of padding.
    for (std::size_t length = 0; length <= bytes.size(); ++length)
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes.substr(0, length))), bytes.substr(0, length));
    EXPECT_EQ(Base64::Encode("any carnal pleas"), "YW55IGNhcm5hbCBwbGVhcw==");
    // "YR==" is refused although it has the right shape: its last letter sets a bit that belongs
    // to no byte. Accepting it would give "a" two spellings, this one and "YQ==".
    for (const char* refused : {"YQ", "YQ=", "Y===", "YR==", "YWI=YWJj", "YQ==\n", " YQ==", "YW I=", "YW*="})
        EXPECT_THROW(Base64::Decode(refused), Base::FormatError) << refused;
}

TEST(AESEncryptor, RefusesKeysOfTheWrongSizeAndDataItDidNotWrite)
{
    const auto [key, iv] = AESEncryptor::CreateKeyAndIV();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_THROW(AESEncryptor(key.substr(0, 20), iv), Base::ArgumentError);
    EXPECT_THROW(AESEncryptor(key, iv.substr(0, 8)), Base::ArgumentError);

    AESEncryptor encryptor(key, iv);
    const auto cypher = encryptor.EncryptBytes("sixteen bytes!!!");
    // The padding always adds at least one byte, so a text that fills its 16-byte block exactly
    // grows by a whole block.
    EXPECT_EQ(cypher.size(), 32u);
    EXPECT_EQ(encryptor.DecryptBytes(cypher), "sixteen bytes!!!");
    EXPECT_EQ(encryptor.Decrypt(encryptor.Encrypt("")), "");
    EXPECT_THROW(encryptor.DecryptBytes(cypher.substr(0, 20)), Base::FormatError);
    // Even an empty text encrypts to one block, so no bytes at all cannot be a valid cypher; 20
    // bytes are not a whole number of blocks.
    EXPECT_THROW(encryptor.DecryptBytes(""), Base::FormatError);
    encryptor.Dispose();
    EXPECT_THROW(encryptor.Encrypt("x"), Base::InvalidStateError);
}

TEST(AESKeychain, KeepsItsPairAsBase64)
{
    LogCapture log;
    AESKeychain keychain;
    keychain.Regenerate();
    const auto read = AESKeychain::FromJson(keychain.ToJson());
    EXPECT_EQ(read->key(), keychain.key());
    EXPECT_EQ(read->iv().size(), 16u);
    EXPECT_NE(keychain.ToJson().find(Base64::Encode(keychain.key())), std::string::npos);
    // A record that lacks one half of the pair is refused as it is read.
    EXPECT_THROW(AESKeychain::FromJson(R"({"m_key":"AAAA"})"), Base::FormatError);
    EXPECT_THROW(AESKeychain::FromJson(R"({"m_key":"not base64","m_iv":""})")->key(), Base::FormatError);
}

} // namespace
