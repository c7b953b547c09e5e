/*
 * Reads, replaces, copies, moves and deletes files through POSIX calls, and turns their failures
 * into `FileError` with the path and the system's reason. The small wrappers at the top count
 * their calls in `Step`, which can make one of them fail as if the disk had. Whole-file writes and
 * copies go through `AtomicFileWriter`: construct, `Append` any number of times, then `Commit`
 * once; without the commit its destructor removes what was written. The step counters and the
 * counter for temporary names are atomics shared by the whole process.
 */
#include "base/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace Base
{

namespace
{

constinit std::atomic<long> g_steps{0};
// The number of the step to fail; -1 matches none, because the count starts at 0 and goes up.
constinit std::atomic<long> g_failingStep{-1};
constinit std::atomic<unsigned> g_temporaries{0};

constexpr std::size_t ChunkSize = 64 * 1024;

// Every step that touches the disk comes through here, so that a test can make any one of them fail.
bool Step()
{
    // `fetch_add` answers the count before this step, so one step alone matches and those after it
    // succeed again.
    if (g_steps.fetch_add(1) == g_failingStep.load())
    {
        errno = EIO;
        return false;
    }
    return true;
}

int Open(const std::string& path, int flags, mode_t mode = 0)
{
    if (!Step())
        return -1;
    int descriptor;
    // A signal can interrupt the call before it has done anything; that is no failure, so it is
    // tried again. The retries belong to the same step.
    do
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

ssize_t Read(int descriptor, char* buffer, std::size_t size)
{
    if (!Step())
        return -1;
    ssize_t count;
    do
        count = ::read(descriptor, buffer, size);
    while (count < 0 && errno == EINTR);
    return count;
}

ssize_t Write(int descriptor, const char* bytes, std::size_t size)
{
    if (!Step())
        return -1;
    ssize_t count;
    do
        count = ::write(descriptor, bytes, size);
    while (count < 0 && errno == EINTR);
    return count;
}

int Sync(int descriptor)
{
    return Step() ? ::fsync(descriptor) : -1;
}

int Rename(const std::string& from, const std::string& to)
{
    return Step() ? ::rename(from.c_str(), to.c_str()) : -1;
}

int Unlink(const std::string& path)
{
    return Step() ? ::unlink(path.c_str()) : -1;
}

int MakeDirectory(const std::string& path)
{
    return Step() ? ::mkdir(path.c_str(), 0777) : -1;
}

// `errno` is read as the call is made, before building the message can change it. Callers that
// make other system calls after the failure save the error first and pass it in.
[[noreturn]] void Fail(std::string_view action, const std::string& path, int error = errno)
{
    throw FileError("Cannot " + std::string(action) + " " + path + ": " + std::generic_category().message(error));
}

// Owns a descriptor and closes it on every way out, exceptions included. It accepts the -1 of a
// failed open, so callers check `Get` afterwards.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::string ParentOf(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.dat" has an empty parent, which stands for the current folder but
    // cannot be opened as a path.
    return parent.empty() ? "." : parent.string();
}

// Compares device and inode rather than the text of the paths, so a symbolic link or a second hard
// link to a file counts as that file. When either path is missing the answer is false, which lets
// a copy to a new target go ahead.
bool SameFile(const std::string& first, const std::string& second)
{
    struct stat one = {};
    struct stat other = {};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// A rename changes the folder, not the file, so the folder needs a sync of its own before the new
// name is sure to outlast a crash.
void SyncFolder(const std::string& target)
{
    const std::string folder = ParentOf(target);
    Descriptor descriptor(Open(folder, O_RDONLY | O_DIRECTORY));
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (descriptor.Get() < 0 || (Sync(descriptor.Get()) != 0 && errno != EINVAL && errno != ENOTSUP))
        Fail("sync the folder of", target + " (it holds the new content, which may not survive a crash)");
}

} // namespace

InputFile::InputFile(const std::string& path) : m_path(path), m_descriptor(Open(path, O_RDONLY))
{
    if (m_descriptor < 0)
        Fail("open", path);
}

InputFile::~InputFile()
{
    ::close(m_descriptor);
}

std::size_t InputFile::Size() const
{
    struct stat status = {};
    return ::fstat(m_descriptor, &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

std::size_t InputFile::Read(char* buffer, std::size_t size)
{
    const ssize_t count = Base::Read(m_descriptor, buffer, size);
    if (count < 0)
        Fail("read", m_path);
    return static_cast<std::size_t>(count);
}

namespace
{
// The process that wrote a temporary file named as `AtomicFileWriter` names them, ".<name>.<process>.<count>.tmp",
// where <name> is the start of the target's name.
std::optional<pid_t> WriterOfTemporary(std::string_view name)
{
    // For ".save.dat.4321.7.tmp" the suffix goes first, then the digits after the last dot (7),
    // and what follows the next dot from the end (4321) is the process. Dots within <name> do no
    // harm because the search runs from the end.
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return std::nullopt;
    name.remove_suffix(4);
    const auto countDot = name.rfind('.');
    if (countDot == std::string_view::npos || countDot + 1 == name.size() ||
        name.find_first_not_of("0123456789", countDot + 1) != std::string_view::npos)
        return std::nullopt;
    name = name.substr(0, countDot);
    const auto processDot = name.rfind('.');
    // At least one character of <name> must stand between the leading dot and this one.
    if (processDot == std::string_view::npos || processDot < 2)
        return std::nullopt;
    pid_t writer = 0;
    const char* first = name.data() + processDot + 1;
    const char* last = name.data() + name.size();
    const auto [end, failure] = std::from_chars(first, last, writer);
    // The whole segment must be a positive number: `kill` takes 0 and negative numbers as process
    // groups, not as one process.
    if (failure != std::errc() || end != last || first == last || writer <= 0)
        return std::nullopt;
    return writer;
}

// The start of a file name for its temporary file's name: the whole name would take a name near the file system's
// limit of 255 bytes past it. Cut where no UTF-8 sequence is split, so that the name stays readable.
std::string_view NameStart(std::string_view name)
{
    constexpr std::size_t kept = 32;
    if (name.size() <= kept)
        return name;
    std::size_t end = kept;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence. With a two-byte character at bytes 31
    // and 32, byte 32 continues it, so the cut moves back to 31 and drops the character whole.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}
} // namespace

// A process killed while it wrote a file leaves its temporary file behind, and every such kill would leave one
// more; the file it was writing may never be written again. So the writers remove those in their folder whose
// process is gone; a live process's, this one's included, stay.
void RemoveAbandonedTemporaries(const std::string& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        const auto writer = WriterOfTemporary(entry->path().filename().string());
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means that
        // it is gone; a refusal such as EPERM comes from a living process of another user, whose
        // file must stay.
        if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH)
            ::unlink(entry->path().c_str());
    }
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, FileSync sync) : m_target(path), m_sync(sync)
{
    const std::filesystem::path target(path);
    const std::string folder = ParentOf(path);
    CreateDirectories(folder);
    if (sync == FileSync::Deferred)
    {
        // Nothing is there to keep whole, and such work starts over after a crash anyway: the file is written in its
        // place, which spares a rename, as dear as the rest of a small file's writing.
        m_descriptor = Open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
        // O_EXCL makes the check for an existing file and the creation one step. Where a file
        // exists the open fails with EEXIST, and the code goes on to the temporary file below.
        if (m_descriptor >= 0)
        {
            // With both names equal, `Commit` skips the rename, and the destructor removes the new
            // file itself if no commit came.
            m_temporary = path;
            return;
        }
        if (errno != EEXIST)
            Fail("create", path);
    }
    else
        RemoveAbandonedTemporaries(folder);
    // The temporary file lies in the target's folder so that the rename stays on one file system.
    // The process number keeps processes apart and the counter keeps writers in one process apart:
    // "a/save.dat" may give "a/.save.dat.4321.0.tmp".
    m_temporary = (target.parent_path() /
                   ("." + std::string(NameStart(target.filename().string())) + "." + std::to_string(::getpid()) + "." +
                    std::to_string(g_temporaries.fetch_add(1)) + ".tmp"))
                      .string();
    m_descriptor = Open(m_temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (m_descriptor < 0)
        Fail("create", m_temporary);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_committed)
        ::unlink(m_temporary.c_str());
}

void AtomicFileWriter::Append(std::string_view bytes)
{
    if (m_descriptor < 0)
        throw InvalidStateError("The replacement of " + m_target + " is closed");
    while (!bytes.empty())
    {
        // A write may take fewer bytes than offered, so the loop drops just what was taken.
        // 150,000 bytes need at least three writes: 65,536, 65,536 and 18,928.
        const ssize_t written = Write(m_descriptor, bytes.data(), std::min(bytes.size(), ChunkSize));
        if (written < 0)
            Fail("write", m_temporary);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::Commit()
{
    if (m_descriptor < 0)
        throw InvalidStateError("The replacement of " + m_target + " is closed");
    // The content must be on the disk before the rename; otherwise a crash could leave the
    // target's name on a file that is empty or cut short.
    if (m_sync == FileSync::Each && Sync(m_descriptor) != 0)
        Fail("sync", m_temporary);
    // A written file reports some write errors only when closed, so the close is a step of its own.
    const int descriptor = std::exchange(m_descriptor, -1);
    if (!Step())
    {
        ::close(descriptor);
        Fail("close", m_temporary, EIO);
    }
    if (::close(descriptor) != 0)
        Fail("close", m_temporary);
    if (m_temporary != m_target && Rename(m_temporary, m_target) != 0)
        Fail("replace", m_target);
    // Set before the folder's sync, because the target already holds the new content: if that sync
    // raises, the destructor has nothing to take back.
    m_committed = true;
    if (m_sync == FileSync::Each)
        SyncFolder(m_target);
}

void SyncFileSystem(const std::string& path)
{
    Descriptor descriptor(Open(path, O_RDONLY));
    if (descriptor.Get() < 0 || !Step() || ::syncfs(descriptor.Get()) != 0)
        Fail("sync the file system of", path);
}

std::string ReadFile(const std::string& path)
{
    InputFile file(path);
    std::string content;
    // The size is only a hint that saves reallocations. The loop reads until 0 bytes come back, so
    // a file that reports 0 or grows meanwhile is still read to its end.
    content.reserve(file.Size());
    char buffer[ChunkSize];
    while (const std::size_t count = file.Read(buffer, sizeof buffer))
        content.append(buffer, count);
    return content;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter replacement(path);
    replacement.Append(bytes);
    replacement.Commit();
}

void CopyFile(const std::string& from, const std::string& to)
{
    // Opened before the writer exists, so a missing source raises before any folder or temporary
    // file is made for `to`.
    InputFile source(from);
    if (SameFile(from, to))
        return;
    AtomicFileWriter replacement(to);
    char buffer[ChunkSize];
    while (const std::size_t count = source.Read(buffer, sizeof buffer))
        replacement.Append({buffer, count});
    replacement.Commit();
}

void MoveFile(const std::string& from, const std::string& to)
{
    struct stat status = {};
    // Checked first, so that a missing source does not leave new folders behind.
    if (::stat(from.c_str(), &status) != 0)
        Fail("move", from);
    if (SameFile(from, to))
        return;
    CreateDirectories(ParentOf(to));
    if (Rename(from, to) == 0)
    {
        SyncFolder(to);
        return;
    }
    // EXDEV says that the two paths are on different file systems, the one case that copying can
    // solve.
    if (errno != EXDEV)
        Fail("move " + from + " to", to);
    // The copy is committed and synced before the source is removed, so a crash in between leaves
    // two files rather than none.
    CopyFile(from, to);
    if (Unlink(from) != 0)
        Fail("remove the moved", from);
}

bool DeleteFile(const std::string& path)
{
    if (Unlink(path) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    Fail("delete", path);
}

void CreateDirectories(const std::string& path)
{
    struct stat status = {};
    if (path.empty() || (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
        return;
    const auto parent = std::filesystem::path(path).parent_path();
    // Parents come first: for "a/b/c" with only "a" there, the calls go down to "a" and then make
    // "a/b" and "a/b/c". The root is its own parent, and the comparison keeps it from recursing
    // forever.
    if (!parent.empty() && parent != path)
        CreateDirectories(parent.string());
    if (MakeDirectory(path) == 0)
        return;
    const int error = errno;
    // Another process may have made the folder since the check above, which is as good as making
    // it here. The error was saved because this `stat` can overwrite `errno`.
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return;
    Fail("create the folder", path, error);
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::string& path)
{
    CreateDirectories(path);
    // The hold belongs to this open of the folder and ends when it is closed. O_CLOEXEC keeps a
    // program started from this process from inheriting the descriptor and holding on.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        Fail("open the folder", path);
    // LOCK_NB answers at once instead of waiting. A second take in the same process opens the
    // folder anew, so it too finds the hold taken and gets null.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK)
        return nullptr;
    Fail("hold the folder", path, error);
}

FolderLock::~FolderLock()
{
    ::close(m_descriptor);
}

bool IsSafeRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string_view::npos)
        return false;
    // A name made only of "." and empty segments is the folder itself, not something inside it.
    bool namesSomething = false;
    // Runs once more when the name ends in a slash, for the empty segment after it; `start` passes
    // the size only after the last segment.
    for (std::size_t start = 0; start <= name.size();)
    {
        const auto end = std::min(name.find_first_of("/\\", start), name.size());
        const auto segment = name.substr(start, end - start);
        // Segments are compared whole, so "a..b" passes, while "a/../b" is refused although it
        // would lead back inside.
        if (segment == "..")
            return false;
        namesSomething = namesSomething || (!segment.empty() && segment != ".");
        start = end + 1;
    }
    return namesSomething;
}

std::string JoinInside(std::string_view folder, std::string_view name)
{
    if (!IsSafeRelativeName(name))
    {
        std::string shown;
        // A NUL would end the text early where the error's `what()` is read as a C string, so it
        // is spelled out.
        for (const char c : name)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw ArgumentError("The name '" + shown + "' does not stay inside its folder");
    }
    std::string path(folder);
    // An empty folder gives the name alone, and a folder that ends in "/" gets no second one.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path.append(name);
}

namespace FileFaults
{

void FailAfter(long steps)
{
    // With 10 steps taken and `steps` 2, steps 10 and 11 succeed and step 12 fails. Steps taken by
    // other threads count too.
    g_failingStep = g_steps.load() + steps;
}

void Clear()
{
    g_failingStep = -1;
}

long Steps()
{
    return g_steps.load();
}

} // namespace FileFaults

} // namespace Base
