/*
 * Builds the version reply from the published values, unless a set response takes its place. One
 * mutex covers both and the query log, so a reply never mixes two publications.
 */
#include "devkit/VersionServer.h"

namespace Devkit
{

void VersionServer::Publish(Published published)
{
    const std::lock_guard guard(m_lock);
    m_published = std::move(published);
}

void VersionServer::Misbehave(std::optional<HttpLoopbackServer::Response> response)
{
    const std::lock_guard guard(m_lock);
    m_misbehaviour = std::move(response);
}

HttpLoopbackServer::Response VersionServer::Respond(std::string_view query)
{
    const std::lock_guard guard(m_lock);
    // Logged first, so queries that get the misbehaving response are listed too.
    m_queries.emplace_back(query);
    if (m_misbehaviour)
        return *m_misbehaviour;
    // Version 7, major 2 and address "u" give "7|2|u"; a package "p" makes it "7|2|u|p".
    std::string reply = std::to_string(m_published.resourceVersion) + "|" +
                        std::to_string(m_published.applicationMajor) + "|" + m_published.resourceUrl;
    // Exactly four parts are how the client learns of a new package.
    if (m_published.packageUrl)
        reply += "|" + *m_published.packageUrl;
    return {200, reply};
}

std::vector<std::string> VersionServer::Queries() const
{
    const std::lock_guard guard(m_lock);
    return m_queries;
}

} // namespace Devkit
