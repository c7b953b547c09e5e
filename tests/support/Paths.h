#pragma once

#include <string>
#include <string_view>

namespace Testing
{

/// A file or folder of the checkout, given from its root.
std::string SourcePath(std::string_view relative);

/// A program of the build that the running test belongs to.
std::string ProgramPath(std::string_view name);

/// A new, empty folder that is removed with all it holds.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view relative) const { return m_path + '/' + std::string(relative); }

    /// Writes a file, and the folders above it, without going through the code under test. Answers its path.
    std::string Write(std::string_view relative, std::string_view content) const;
    std::string Read(std::string_view relative) const;
    bool Has(std::string_view relative) const;

private:
    std::string m_path;
};

} // namespace Testing
