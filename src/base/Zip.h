#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Base
{

/// A zip archive opened for reading, from a file or from bytes that it keeps. A malformed archive raises
/// `FormatError`, at opening or when an entry is read, and never does worse. One thread at a time.
class ZipArchive
{
public:
    /// Raises `FileError` when the file cannot be opened, `FormatError` when it holds no readable archive.
    static ZipArchive Open(const std::string& path);
    static ZipArchive FromBytes(std::string bytes);

    ~ZipArchive();
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;

    std::size_t EntryCount() const;
    /// Entry names as UTF-8, folders with their trailing "/".
    std::string EntryName(std::size_t index) const;
    std::vector<std::string> EntryNames() const;
    std::optional<std::size_t> Find(std::string_view name) const;

    /// The size that an entry declares. Raises `FormatError`, and `ArgumentError` for an index out of range.
    std::uint64_t DeclaredSize(std::size_t index) const;

    /// The whole content of an entry, checked against its CRC and its declared size. Raises `FormatError`, also for
    /// an entry that declares more than `limit` bytes (before any is read) or that inflates past what it declares,
    /// and `ArgumentError` for an index out of range or a name that no entry has.
    std::string Read(std::size_t index, std::uint64_t limit = NoLimit) const;
    std::string ReadByName(std::string_view name, std::uint64_t limit = NoLimit) const;

    static constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint64_t>::max();

    /// (entries done, entry count, name of the entry just done)
    using Progress = std::function<void(std::size_t, std::size_t, std::string_view)>;

    /// Writes every entry below `folder`, folders too, and reports after each entry. All names are checked first:
    /// one that would leave the folder raises `FormatError` before anything is written. An entry that inflates past
    /// the size it declares raises `FormatError` naming it, and is not written. A file already there is replaced
    /// whole or not at all. The files are synced together at the end, so a crash before then may leave some of them
    /// empty or cut short: this is for work that starts over after a crash, as the first-run extraction does.
    ///
    /// A stop asked for through `stop` ends the extraction before the next entry, or in the middle of a long one,
    /// whose file is then not written: the answer is false, and the entries written so far stay.
    bool ExtractAll(const std::string& folder, const Progress& progress = {}, std::stop_token stop = {}) const;

    /// Writes the content of one entry to `path`, as `ExtractAll` writes each file, without holding it in memory: no
    /// further than it declares, replacing a file there whole, and not synced. False, with nothing written, when
    /// `stop` ended it. Raises `FormatError`, `FileError`, and `ArgumentError` for an index out of range.
    bool ExtractEntry(std::size_t index, const std::string& path, std::stop_token stop = {}) const;

private:
    struct State;
    explicit ZipArchive(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

/// Builds an archive that depends on nothing but its entries: given order, deflated, one fixed time stamp and fixed
/// attributes, so that the same input gives the same bytes.
class ZipWriter
{
public:
    /// Raises `ArgumentError` for a name that would leave a folder or that is already taken.
    void Add(std::string name, std::string bytes);

    /// The archive's bytes. Raises `FormatError` if the library refuses.
    std::string Finish() const;
    /// The archive written atomically to `path`.
    void Save(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

} // namespace Base
