#pragma once

#include "devkit/HttpLoopbackServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Devkit
{

/// The resource server: the files of a folder that `zentha-pack --server` wrote ("assets.txt" and every listed file
/// under its name), answered by name below the route. A name that would leave the folder answers 404. On cue a file
/// fails with a status or comes back with its bytes changed. Safe to use from any thread.
class ResourceServer
{
public:
    explicit ResourceServer(std::string folder) : m_folder(std::move(folder)) {}

    /// The file answers this status from now on; 200 serves it again.
    void Fail(const std::string& name, int status);
    /// The file comes back with its first byte changed, so that its digest no longer matches its list line.
    void Corrupt(const std::string& name);

    /// The handler for a route: the rest of the target is "/" and the name; a query is ignored.
    HttpLoopbackServer::Response Respond(std::string_view rest);

    /// The names asked for so far, in order.
    std::vector<std::string> Served() const;

private:
    std::string m_folder;
    mutable std::mutex m_lock;
    std::map<std::string, int> m_failing;
    std::map<std::string, bool> m_corrupt;
    std::vector<std::string> m_served;
};

} // namespace Devkit
