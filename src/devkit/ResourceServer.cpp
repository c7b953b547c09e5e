/*
 * Turns the rest of a request target into a file name, applies the failures set for that name, and
 * only then reads the file from the folder. The lock covers the lists but not the disk access.
 */
#include "devkit/ResourceServer.h"

#include "base/Files.h"

#include <filesystem>

namespace Devkit
{

void ResourceServer::Fail(const std::string& name, int status)
{
    const std::lock_guard guard(m_lock);
    if (status == 200)
        m_failing.erase(name);
    else
        m_failing[name] = status;
}

void ResourceServer::Corrupt(const std::string& name)
{
    const std::lock_guard guard(m_lock);
    m_corrupt[name] = true;
}

HttpLoopbackServer::Response ResourceServer::Respond(std::string_view rest)
{
    // Without a '?' the search gives npos and the whole text stays; "/a.txt?v=2" ends up as
    // "a.txt".
    rest = rest.substr(0, rest.find('?'));
    if (rest.starts_with('/'))
        rest.remove_prefix(1);
    const std::string name(rest);
    bool corrupt = false;
    {
        const std::lock_guard guard(m_lock);
        m_served.push_back(name);
        // Checked before the disk, so a name without a file can fail on cue too.
        if (const auto failing = m_failing.find(name); failing != m_failing.end())
            return {failing->second, "failing on cue"};
        corrupt = m_corrupt.contains(name);
    }
    if (!Base::IsSafeRelativeName(name))
        return {404, "no such file"};
    const std::string path = Base::JoinInside(m_folder, name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {404, "no such file"};
    HttpLoopbackServer::Response response{200, Base::ReadFile(path), "application/octet-stream"};
    // XOR with a nonzero value is sure to change the byte and keeps the length.
    if (corrupt && !response.body.empty())
        response.body[0] = static_cast<char>(response.body[0] ^ 0x5a);
    return response;
}

std::vector<std::string> ResourceServer::Served() const
{
    const std::lock_guard guard(m_lock);
    return m_served;
}

} // namespace Devkit
