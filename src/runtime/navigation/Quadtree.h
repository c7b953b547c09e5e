#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace Runtime
{

class AvoidanceAgent;

/// The avoidance agents of a simulator, sorted into squares on the simulator's plane for quick neighbour queries.
/// It holds the agents' positions of the moment it was built.
class Quadtree
{
public:
    /// What `QueryNearest` returns when it is not told how many.
    static constexpr int defaultCount = 10;

    void Build(const std::vector<std::shared_ptr<AvoidanceAgent>>& agents);

    /// The agents whose distance from `point` is within `rangeMin`..`rangeMax` (both included), nearest first (ties in
    /// the order they were added), at most `count` of them; -1 is `defaultCount`, and below that none. An agent counts
    /// when its camp has a bit of `campMask` and its type a bit of `typeMask`; a mask of 0 selects every agent.
    std::vector<std::shared_ptr<AvoidanceAgent>> QueryNearest(glm::vec2 point, float rangeMin, float rangeMax,
                                                              int count, int campMask, int typeMask) const;

    std::size_t Size() const { return m_items.size(); }

private:
    struct Item
    {
        glm::vec2 position;
        std::shared_ptr<AvoidanceAgent> agent;
        std::size_t order;
    };
    struct Node
    {
        glm::vec2 min, max;
        std::vector<int> items;            // in a leaf
        std::unique_ptr<Node> children[4]; // none in a leaf
    };

    void Insert(Node& node, int item, int depth);
    void Collect(const Node& node, glm::vec2 point, float range, std::vector<int>& found) const;

    std::vector<Item> m_items;
    std::unique_ptr<Node> m_root;
};

} // namespace Runtime
