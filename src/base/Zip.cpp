#include "base/Zip.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace Base
{

namespace
{

constexpr std::size_t ChunkSize = 64 * 1024;

std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void FailToOpen(const std::string& what, int code, bool inMemory = false)
{
    const std::string text = "Cannot open the archive " + what + ": " + ErrorText(code);
    // Bytes in memory cannot be missing or unreadable: whatever the library says of them, they hold no archive.
    // It answers "no such file" for some damaged directories.
    if (!inMemory && (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ || code == ZIP_ER_SEEK ||
                      code == ZIP_ER_MEMORY))
        throw FileError(text);
    throw FormatError(text);
}

struct FileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

struct ZipArchive::State
{
    std::string bytes; // what a memory archive reads from, kept for its life
    std::string origin;
    zip_t* archive = nullptr;

    ~State()
    {
        if (archive)
            zip_discard(archive);
    }
};

ZipArchive::ZipArchive(std::unique_ptr<State> state) : m_state(std::move(state)) {}
ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;

ZipArchive ZipArchive::Open(const std::string& path)
{
    auto state = std::make_unique<State>();
    state->origin = path;
    int code = ZIP_ER_OK;
    state->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!state->archive)
        FailToOpen(path, code);
    // The library takes an empty file for an empty archive; no writer makes one.
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 && !error)
        FailToOpen(path, ZIP_ER_NOZIP);
    return ZipArchive(std::move(state));
}

ZipArchive ZipArchive::FromBytes(std::string bytes)
{
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    state->origin = "in memory";
    if (state->bytes.empty())
        FailToOpen(state->origin, ZIP_ER_NOZIP);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(state->bytes.data(), state->bytes.size(), 0, &error);
    if (!source)
    {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        FailToOpen(state->origin, code, true);
    }
    state->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!state->archive)
    {
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        FailToOpen(state->origin, code, true);
    }
    zip_error_fini(&error);
    return ZipArchive(std::move(state));
}

std::size_t ZipArchive::EntryCount() const
{
    return static_cast<std::size_t>(std::max<zip_int64_t>(zip_get_num_entries(m_state->archive, 0), 0));
}

std::string ZipArchive::EntryName(std::size_t index) const
{
    if (index >= EntryCount())
        throw ArgumentError("The archive " + m_state->origin + " has no entry " + std::to_string(index));
    const char* name = zip_get_name(m_state->archive, index, ZIP_FL_ENC_GUESS);
    if (!name)
        throw FormatError("The archive " + m_state->origin + " has no readable name for entry " +
                          std::to_string(index) + ": " + zip_strerror(m_state->archive));
    return name;
}

std::vector<std::string> ZipArchive::EntryNames() const
{
    std::vector<std::string> names;
    const std::size_t count = EntryCount();
    names.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        names.push_back(EntryName(index));
    return names;
}

std::optional<std::size_t> ZipArchive::Find(std::string_view name) const
{
    const zip_int64_t index = zip_name_locate(m_state->archive, std::string(name).c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

namespace
{

std::string NameOf(zip_t* archive, std::size_t index)
{
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? "'" + std::string(name) + "'" : "number " + std::to_string(index);
}

zip_stat_t StatusOf(zip_t* archive, std::size_t index, const std::string& origin)
{
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(archive, index, 0, &status) != 0 || (status.valid & ZIP_STAT_SIZE) == 0)
        throw FormatError("The archive " + origin + " declares no size for its entry " + NameOf(archive, index) + ": " +
                          zip_strerror(archive));
    return status;
}

// Streams an entry to `sink` in pieces, which answers whether to go on, and answers false when it did not. The
// library checks the CRC when the last piece has been read, but it would inflate on for as long as the data gives,
// whatever the entry declares: so no more than the declared size ever reaches the sink.
template <class Sink>
bool ReadEntry(zip_t* archive, std::size_t index, const std::string& origin, Sink sink)
{
    const auto fail = [&](const std::string& why) {
        throw FormatError("Cannot read the entry " + NameOf(archive, index) + " of the archive " + origin + ": " + why);
    };
    const zip_stat_t status = StatusOf(archive, index, origin);
    const std::uint64_t declared = status.size;
    // The library reads nothing of an entry that declares no bytes, and so checks no CRC: the CRC of no bytes is 0,
    // and any other says that the entry had some, which its sizes no longer tell.
    if (declared == 0 && (status.valid & ZIP_STAT_CRC) != 0 && status.crc != 0)
        fail("it declares no bytes, but its CRC is that of some");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        fail(zip_strerror(archive));
    std::array<char, ChunkSize> buffer;
    std::uint64_t total = 0;
    for (;;)
    {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0)
            fail(zip_file_strerror(file.get()));
        if (count == 0)
        {
            if (total != declared)
                fail("it ends after " + std::to_string(total) + " of the " + std::to_string(declared) +
                     " bytes that it declares");
            return true;
        }
        if (static_cast<std::uint64_t>(count) > declared - total)
            fail("it inflates past the " + std::to_string(declared) + " bytes that it declares");
        total += static_cast<std::uint64_t>(count);
        if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(count))))
            return false;
    }
}

// Writes one entry to `path`, no further than it declares; false when `stop` ended it, and then nothing is written.
bool WriteEntry(zip_t* archive, std::size_t index, const std::string& origin, const std::string& path,
                const std::stop_token& stop)
{
    AtomicFileWriter file(path, FileSync::Deferred);
    const bool whole = ReadEntry(archive, index, origin, [&](std::string_view piece) {
        file.Append(piece);
        return !stop.stop_requested();
    });
    if (whole)
        file.Commit();
    return whole;
}

// Puts what an extraction has written so far on the disk while it writes the rest, when asked, so that the one sync
// at its end waits for its last files only: the disk's work runs beside the writing instead of after it. It goes
// round the seam of the file operations, which counts the steps of the writing thread alone, and leaves any failure
// to that last sync, which reports it.
class SyncBehind
{
public:
    explicit SyncBehind(const std::string& folder)
        : m_folder(folder), m_worker([this](const std::stop_token& stop) { Run(stop); })
    {}

    void Ask()
    {
        {
            const std::lock_guard guard(m_lock);
            m_asked = true;
        }
        m_wake.notify_one();
    }

private:
    void Run(const std::stop_token& stop)
    {
        const int descriptor = ::open(m_folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        for (;;)
        {
            {
                std::unique_lock guard(m_lock);
                if (!m_wake.wait(guard, stop, [this] { return m_asked; }))
                    break;
                m_asked = false;
            }
            ::syncfs(descriptor);
        }
        ::close(descriptor);
    }

    const std::string m_folder;
    std::mutex m_lock;
    std::condition_variable_any m_wake;
    bool m_asked = false;
    std::jthread m_worker; // last: it starts once the rest is there, and is joined before the rest goes
};

// What an extraction writes between two syncs behind it: so many files, or so many bytes. A stop waits for the sync
// that runs, which waits for what was written before it, so the bytes keep that wait short however large the files.
constexpr std::size_t FilesBetweenSyncs = 2048;
constexpr std::uint64_t BytesBetweenSyncs = 64 << 20;

} // namespace

std::uint64_t ZipArchive::DeclaredSize(std::size_t index) const
{
    if (index >= EntryCount())
        throw ArgumentError("The archive " + m_state->origin + " has no entry " + std::to_string(index));
    return StatusOf(m_state->archive, index, m_state->origin).size;
}

std::string ZipArchive::Read(std::size_t index, std::uint64_t limit) const
{
    if (const std::uint64_t declared = DeclaredSize(index); declared > limit)
        throw FormatError("The entry " + NameOf(m_state->archive, index) + " of the archive " + m_state->origin +
                          " declares " + std::to_string(declared) + " bytes, more than the " + std::to_string(limit) +
                          " that may be read of it");
    std::string content;
    ReadEntry(m_state->archive, index, m_state->origin, [&](std::string_view piece) {
        content += piece;
        return true;
    });
    return content;
}

std::string ZipArchive::ReadByName(std::string_view name, std::uint64_t limit) const
{
    const auto index = Find(name);
    if (!index)
        throw ArgumentError("The archive " + m_state->origin + " has no entry " + std::string(name));
    return Read(*index, limit);
}

bool ZipArchive::ExtractAll(const std::string& folder, const Progress& progress, std::stop_token stop) const
{
    const auto names = EntryNames();
    for (const auto& name : names)
        if (!IsSafeRelativeName(name))
            throw FormatError("The archive " + m_state->origin + " holds the entry '" + name +
                              "', which would leave the folder");

    CreateDirectories(folder);
    // Each folder is cleared of abandoned temporary files once, before its first file: a clearing for each file
    // would list the whole folder each time, which grows with the square of its files.
    std::unordered_set<std::string> cleared;
    SyncBehind syncBehind(folder);
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        if (stop.stop_requested())
            return false;
        const std::string path = JoinInside(folder, names[index]);
        if (names[index].back() == '/' || names[index].back() == '\\')
            CreateDirectories(path);
        else
        {
            if (std::string parent = std::filesystem::path(path).parent_path().string(); !cleared.contains(parent))
            {
                RemoveAbandonedTemporaries(parent);
                cleared.insert(std::move(parent));
            }
            if (!WriteEntry(m_state->archive, index, m_state->origin, path, stop))
                return false;
            bytes += DeclaredSize(index);
            if (++files == FilesBetweenSyncs || bytes >= BytesBetweenSyncs)
            {
                syncBehind.Ask();
                files = 0;
                bytes = 0;
            }
        }
        if (progress)
            progress(index + 1, names.size(), names[index]);
    }
    // One sync for the lot: a sync per file costs most of the time of a first start.
    SyncFileSystem(folder);
    return true;
}

bool ZipArchive::ExtractEntry(std::size_t index, const std::string& path, std::stop_token stop) const
{
    if (index >= EntryCount())
        throw ArgumentError("The archive " + m_state->origin + " has no entry " + std::to_string(index));
    return WriteEntry(m_state->archive, index, m_state->origin, path, stop);
}

void ZipWriter::Add(std::string name, std::string bytes)
{
    if (!IsSafeRelativeName(name) || name.back() == '/' || name.back() == '\\')
        throw ArgumentError("'" + name + "' cannot name a file in an archive");
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.first == name; }))
        throw ArgumentError("The archive already has an entry '" + name + "'");
    m_entries.emplace_back(std::move(name), std::move(bytes));
}

std::string ZipWriter::Finish() const
{
    // The library writes nothing at all for no entries; the format has an answer.
    if (m_entries.empty())
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');

    zip_error_t error;
    zip_error_init(&error);
    const auto fail = [&](const std::string& why) {
        zip_error_fini(&error);
        throw FormatError("Cannot build the archive: " + why);
    };

    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        fail(zip_error_strerror(&error));
    // The archive drops its source when closed; this reference keeps it for reading the result.
    zip_source_keep(target);
    struct SourceRelease
    {
        zip_source_t* source;
        ~SourceRelease() { zip_source_free(source); }
    } release{target};

    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive)
    {
        zip_source_free(target); // the reference that the archive would have taken
        fail(zip_error_strerror(&error));
    }
    const auto failInArchive = [&](const std::string& name) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        fail(name + ": " + why);
    };
    for (const auto& [name, bytes] : m_entries)
    {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source)
            failInArchive(name);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            zip_source_free(source);
            failInArchive(name);
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // 1980-01-01 00:00, the first moment that the format can hold, in no time zone.
        if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, entry, 0, (1 << 5) | 1, 0) != 0 ||
            zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
            failInArchive(name);
    }
    if (zip_close(archive) != 0)
        failInArchive("closing");

    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_stat(target, &status) != 0 || zip_source_open(target) != 0)
        fail(zip_error_strerror(zip_source_error(target)));
    std::string bytes(static_cast<std::size_t>(status.size), '\0');
    const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    if (read != static_cast<zip_int64_t>(bytes.size()))
        fail("the built archive cannot be read back");
    zip_error_fini(&error);
    return bytes;
}

void ZipWriter::Save(const std::string& path) const
{
    WriteFileAtomically(path, Finish());
}

} // namespace Base
