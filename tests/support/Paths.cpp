/*
 * Finds checkout files under a root fixed at compile time and built programs beside the running
 * executable, and gives a test a scratch folder of its own in the system's temporary directory.
 */
#include "support/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Testing
{

std::string SourcePath(std::string_view relative)
{
    return fs::path(ZENTHA_SOURCE_DIR) / relative;
}

std::string ProgramPath(std::string_view name)
{
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

TemporaryFolder::TemporaryFolder() : m_path(fs::temp_directory_path() / "zentha-XXXXXX")
{
    // mkdtemp replaces the X's in place, so m_path holds the real name afterwards.
    if (!mkdtemp(m_path.data()))
        throw std::runtime_error("Cannot create " + m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TemporaryFolder::Write(std::string_view relative, std::string_view content) const
{
    const fs::path path = *this / relative;
    fs::create_directories(path.parent_path());
    // The flush comes before the check, so that a write which fails late, as on a full disk, is
    // noticed too.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path;
}

std::string TemporaryFolder::Read(std::string_view relative) const
{
    std::ifstream file(*this / relative, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot read " + *this / relative);
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

bool TemporaryFolder::Has(std::string_view relative) const
{
    return fs::exists(*this / relative);
}

} // namespace Testing
