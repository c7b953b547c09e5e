#pragma once

#include "devkit/HttpLoopbackServer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Devkit
{

/// The version server that the hot update asks first: it answers every query with what it publishes,
/// "resourceVersion|applicationMajor|resourceUrl", or, when a new package is published, four parts that end with the
/// package's address. It records the queries, and misbehaves on cue. Safe to use from any thread.
class VersionServer
{
public:
    struct Published
    {
        int resourceVersion = 1;
        int applicationMajor = 1;
        std::string resourceUrl;
        /// Set: the reply asks for this package instead.
        std::optional<std::string> packageUrl;
    };

    explicit VersionServer(Published published) : m_published(std::move(published)) {}

    void Publish(Published published);
    /// Every later query gets this answer in place of the published one; none goes back to publishing.
    void Misbehave(std::optional<HttpLoopbackServer::Response> response);

    /// The handler for a route: the rest of the target is the query.
    HttpLoopbackServer::Response Respond(std::string_view query);

    /// The queries answered so far, each from its '?'.
    std::vector<std::string> Queries() const;

private:
    mutable std::mutex m_lock;
    Published m_published;
    std::optional<HttpLoopbackServer::Response> m_misbehaviour;
    std::vector<std::string> m_queries;
};

} // namespace Devkit
