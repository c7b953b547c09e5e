#pragma once

#include "base/Errors.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Base
{

/// A file opened for reading only, read in pieces through the same seam as everything else here.
class InputFile
{
public:
    /// Raises `FileError`.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Up to `size` bytes into `buffer`; 0 at the end. Raises `FileError`.
    std::size_t Read(char* buffer, std::size_t size);

    /// The size when opened, or 0 when the system cannot tell.
    std::size_t Size() const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_descriptor;
};

/// When the bytes of a replaced file reach the disk.
enum class FileSync
{
    /// Before the rename, and the folder after it: the file survives a crash once `Commit` returns.
    Each,
    /// Left to one `SyncFileSystem` after many files, for work that starts over after a crash anyway; a crash before
    /// that sync may leave any of the files empty or cut short. A file that is not there yet is written in its place
    /// (an existing one is still replaced whole), and the temporary files that killed writers abandoned in the folder
    /// are left to the caller, who removes them once a folder (`RemoveAbandonedTemporaries`) rather than once a file.
    Deferred,
};

/// A new version of a file, written in pieces beside it and put in its place by `Commit` as `WriteFileAtomically`
/// does (but see `FileSync::Deferred`). Dropped without a commit, it removes what it wrote and leaves the target as it
/// was.
class AtomicFileWriter
{
public:
    /// Creates missing folders and the temporary file. Raises `FileError`.
    explicit AtomicFileWriter(const std::string& path, FileSync sync = FileSync::Each);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Append(std::string_view bytes);
    /// Syncs, renames over the target and syncs the folder. Raises `FileError`.
    void Commit();

private:
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
    FileSync m_sync;
    bool m_committed = false;
};

/// Removes the temporary files that writers killed in the middle of a write left in `folder` (not below it); those of
/// a process still alive stay. Every `FileSync::Each` writer does this for its own folder. Raises nothing.
void RemoveAbandonedTemporaries(const std::string& folder);

/// Puts everything written to the file system that holds `path` on its disk. Raises `FileError`.
void SyncFileSystem(const std::string& path);

/// Reads a whole file. Raises `FileError` naming the path and the reason.
std::string ReadFile(const std::string& path);

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new one, complete:
/// writes a temporary file beside it, syncs it, renames it over the target and syncs the folder. Creates missing
/// folders. On failure the target is untouched and the temporary file is gone, except when only the folder's sync
/// failed: then the target already holds the new bytes, and the error says that they may not survive a crash.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

/// Copies a file over `to` in the same way, creating missing folders. Copying a file onto itself leaves it as it is.
void CopyFile(const std::string& from, const std::string& to);

/// Moves a file over `to`, creating missing folders: a rename, or across devices an atomic copy and then the removal
/// of the source. A missing source raises and leaves `to` as it was; a move onto itself leaves the file.
void MoveFile(const std::string& from, const std::string& to);

/// Removes a file. Answers false when there was none.
bool DeleteFile(const std::string& path);

/// Creates a folder and its missing parents. A file in the way raises.
void CreateDirectories(const std::string& path);

/// An exclusive hold on a folder, kept for the life of the object and let go by the system when the process ends in
/// any way, so that two processes never work in one folder at once. The hold is on the folder itself: nothing is
/// written into it.
class FolderLock
{
public:
    /// Creates the folder when missing and takes the hold; none when another process holds it. Raises `FileError`
    /// when the folder cannot be created, opened or held.
    static std::unique_ptr<FolderLock> TryTake(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int descriptor) : m_descriptor(descriptor) {}
    int m_descriptor;
};

/// Whether a name that came from outside (an archive, a peer, a script, a scene) stays inside any folder it is joined
/// to: not empty, not absolute, no ".." segment between either kind of slash, no NUL, and not the folder itself ("."
/// or "./").
bool IsSafeRelativeName(std::string_view name);

/// `folder` + "/" + `name`, once `IsSafeRelativeName(name)` holds; raises `ArgumentError` otherwise.
std::string JoinInside(std::string_view folder, std::string_view name);

/// The seam through which tests fail file operations. Every step that touches the disk (each open, read, write,
/// sync, close of a written file, rename, removal and folder creation above) passes here first.
namespace FileFaults
{
/// Lets `steps` more steps succeed and fails the one after, as the system would with an input/output error. Later
/// steps succeed again, so that clean-up can be observed.
void FailAfter(long steps);
/// Stops failing.
void Clear();
/// The steps taken so far by this process.
long Steps();
} // namespace FileFaults

} // namespace Base
