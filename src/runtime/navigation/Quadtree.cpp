/*
 * Answers range queries over agents by splitting the plane into nested quarters. Build() copies
 * the positions into m_items and spreads their indices over the nodes, so the tree refers to items
 * by number and m_items must not change until the next Build(). QueryNearest() lets Collect()
 * gather candidates from the leaves near the point, then filters, sorts and cuts them. Positions
 * are those of the build, while camp and type are read from the agents at query time.
 */
#include "runtime/navigation/Quadtree.h"

#include "runtime/navigation/AvoidanceSimulator.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Runtime
{

namespace
{
constexpr std::size_t leafSize = 8;
// Bounds the splitting: agents standing on the same spot can never be separated, so a leaf at this
// depth takes any number.
constexpr int maxDepth = 12;
} // namespace

void Quadtree::Build(const std::vector<std::shared_ptr<AvoidanceAgent>>& agents)
{
    m_items.clear();
    m_root.reset();
    // A position that is not finite would spoil the root's bounds. The order stored is the index
    // among the agents kept.
    for (const auto& agent : agents)
        if (agent && std::isfinite(agent->position.x) && std::isfinite(agent->position.y))
            m_items.push_back({agent->position, agent, m_items.size()});
    if (m_items.empty())
        return;
    m_root = std::make_unique<Node>();
    m_root->min = m_root->max = m_items.front().position;
    for (const auto& item : m_items)
    {
        m_root->min = glm::min(m_root->min, item.position);
        m_root->max = glm::max(m_root->max, item.position);
    }
    for (int at = 0; at < static_cast<int>(m_items.size()); ++at)
        Insert(*m_root, at, 0);
}

void Quadtree::Insert(Node& node, int item, int depth)
{
    // Children are created four at a time, so the first one tells a leaf from an inner node.
    if (!node.children[0])
    {
        node.items.push_back(item);
        if (node.items.size() <= leafSize || depth >= maxDepth)
            return;
        const glm::vec2 middle = (node.min + node.max) * 0.5f;
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            auto child = std::make_unique<Node>();
            // Bit 0 of the quarter picks the upper half in x and bit 1 that in y. In a box from 0
            // to 8, the point (5, 3) falls in quarter 1, which spans (4, 0) to (8, 4).
            child->min = {quarter & 1 ? middle.x : node.min.x, quarter & 2 ? middle.y : node.min.y};
            child->max = {quarter & 1 ? node.max.x : middle.x, quarter & 2 ? node.max.y : middle.y};
            node.children[quarter] = std::move(child);
        }
        // The node has children now, so these calls take the descending branch below, which adds
        // the 1 to depth. The list is emptied first because an inner node holds no items.
        for (const int held : std::exchange(node.items, {}))
            Insert(node, held, depth);
        return;
    }
    const glm::vec2 middle = (node.min + node.max) * 0.5f;
    const auto& position = m_items[item].position;
    // Must match the child bounds above: a point exactly on the middle goes to the upper side,
    // whose minimum is the middle.
    const int quarter = (position.x >= middle.x ? 1 : 0) | (position.y >= middle.y ? 2 : 0);
    Insert(*node.children[quarter], item, depth + 1);
}

void Quadtree::Collect(const Node& node, glm::vec2 point, float range, std::vector<int>& found) const
{
    // The point of the box closest to the query; if even that is out of range, the whole subtree
    // is.
    const glm::vec2 nearest = glm::clamp(point, node.min, node.max);
    if (glm::distance(nearest, point) > range)
        return;
    if (!node.children[0])
    {
        found.insert(found.end(), node.items.begin(), node.items.end());
        return;
    }
    for (const auto& child : node.children)
        Collect(*child, point, range, found);
}

std::vector<std::shared_ptr<AvoidanceAgent>> Quadtree::QueryNearest(glm::vec2 point, float rangeMin, float rangeMax,
                                                                    int count, int campMask, int typeMask) const
{
    if (count == -1)
        count = defaultCount;
    // The negated comparison also rejects a NaN range.
    if (count <= 0 || !m_root || !(rangeMax >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return {};
    std::vector<int> candidates;
    Collect(*m_root, point, rangeMax, candidates);

    struct Found
    {
        float distance;
        std::size_t order;
        int item;
    };
    std::vector<Found> found;
    for (const int item : candidates)
    {
        const auto& agent = *m_items[item].agent;
        const float distance = glm::distance(m_items[item].position, point);
        // Collect() returns whole leaves, so candidates can still be out of range. An agent
        // standing on the point itself is found when rangeMin is 0.
        if (distance < rangeMin || distance > rangeMax)
            continue;
        if ((campMask != 0 && (agent.objectCamp & campMask) == 0) ||
            (typeMask != 0 && (agent.objectType & typeMask) == 0))
            continue;
        found.push_back({distance, m_items[item].order, item});
    }
    // The order breaks ties, which std::sort alone would leave in an unspecified sequence.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    if (found.size() > static_cast<std::size_t>(count))
        found.resize(static_cast<std::size_t>(count));
    std::vector<std::shared_ptr<AvoidanceAgent>> nearest;
    nearest.reserve(found.size());
    for (const auto& each : found)
        nearest.push_back(m_items[each.item].agent);
    return nearest;
}

} // namespace Runtime
