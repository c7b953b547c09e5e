/*
 * Fills lists with items made from packages, and keeps a tree's cells in step with its nodes. A
 * list makes or disposes items at its end to reach a count, then renders them by index. Adding,
 * removing, opening or closing a node ends in GTree::Refresh, which finds the visible nodes, drops
 * hidden cells, makes the ones needed and puts them back as the list's children. Nodes without a
 * tree skip the refresh, so a subtree can be built before it is attached.
 */
#include "uikit/GList.h"

#include "base/Errors.h"
#include "uikit/UIPackage.h"

#include <algorithm>

namespace UiKit
{

GList::~GList()
{
    // The listener is a shared object that may outlive the list; without an owner its Call does
    // nothing.
    m_onClickItem->m_owner = nullptr;
}

std::shared_ptr<GObject> GList::AddItemFromPool(const std::string& url)
{
    const std::string& source = url.empty() ? m_defaultItem : url;
    auto item = UIPackage::CreateObjectFromURL(source);
    if (!item)
        throw Base::InvalidStateError("The list " + name() + " has no item \"" + source + "\"");
    AddChild(item);
    return item;
}

void GList::RemoveChildrenToPool()
{
    for (const auto& child : std::vector(children()))
        child->Dispose();
}

void GList::SetNumItems(int count)
{
    if (count < 0)
        throw Base::ArgumentError("A list cannot hold " + std::to_string(count) + " items");
    // Held for the walk: the renderer may change the list under it.
    const auto self = std::static_pointer_cast<GList>(shared_from_this());
    // Relies on Dispose taking the item out of children(); otherwise the count would never fall.
    while (numItems() > count)
        children().back()->Dispose();
    // Only new indices ask the provider: going from 3 items to 5 asks for 3 and 4, while the
    // renderer then runs for all five.
    for (int index = numItems(); index < count; ++index)
        AddItemFromPool(m_itemProvider ? m_itemProvider->Invoke(index) : std::string());
    if (const auto renderer = m_itemRenderer)
    {
        // A copy, so indices stay put if the renderer changes the list; items it disposed are
        // skipped.
        const auto items = children();
        for (std::size_t index = 0; index < items.size(); ++index)
            if (items[index]->IsAlive())
                renderer->Invoke(static_cast<int>(index), items[index]);
    }
}

void GList::ClickItem(int index)
{
    if (index < 0 || index >= numItems())
        throw Base::ArgumentError("The list " + name() + " has no item " + std::to_string(index));
    children()[static_cast<std::size_t>(index)]->PerformClick();
}

void GList::DispatchItemClick(const std::shared_ptr<GObject>& item)
{
    m_onClickItem->Call(Base::Value(std::static_pointer_cast<Base::Object>(item)));
}

int GTreeNode::level() const
{
    // Starting at -1 discounts the root: its child has one parent and gives 0, while the root or a
    // detached node gives -1.
    int level = -1;
    for (auto node = parent(); node; node = node->parent())
        ++level;
    return level;
}

void GTreeNode::SetExpanded(bool expanded)
{
    if (!m_isFolder || expanded == m_expanded)
        return;
    if (m_tree && m_tree->treeNodeWillExpand)
    {
        // The folder still has its old state here, so children that the callback adds while it
        // opens get cells in the Refresh below. The tree is tested again afterwards because the
        // callback may detach the node.
        const auto callback = m_tree->treeNodeWillExpand;
        callback->Invoke(std::static_pointer_cast<GTreeNode>(shared_from_this()), expanded);
    }
    m_expanded = expanded;
    if (m_tree)
        m_tree->Refresh();
}

std::shared_ptr<GTreeNode> GTreeNode::GetChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

void GTreeNode::AddChild(const std::shared_ptr<GTreeNode>& child)
{
    if (!child)
        throw Base::ArgumentError("A tree node cannot take none as a child");
    // Walks from this node up to its root, since a cycle would make the recursive walks endless.
    for (const GTreeNode* node = this; node; node = node->parent().get())
        if (node == child.get())
            throw Base::ArgumentError("A tree node cannot be its own descendant");
    // Leaving the old parent disposes the cells of the child's subtree if it had a tree, so a
    // moved node gets a new one.
    if (const auto old = child->parent())
        old->RemoveChild(child);
    child->m_parent = std::static_pointer_cast<GTreeNode>(shared_from_this());
    m_children.push_back(child);
    child->SetTree(m_tree);
    if (m_tree)
        m_tree->Refresh();
}

void GTreeNode::RemoveChild(const std::shared_ptr<GTreeNode>& child)
{
    if (!child || child->parent().get() != this)
        return;
    std::erase(m_children, child);
    child->m_parent.reset();
    // The subtree's cells go here because Refresh walks from the root and no longer reaches them.
    child->SetTree(nullptr);
    if (m_tree)
        m_tree->Refresh();
}

void GTreeNode::SetTree(GTree* tree)
{
    if (!tree && m_cell)
        std::exchange(m_cell, nullptr)->Dispose();
    m_tree = tree;
    for (const auto& child : m_children)
        child->SetTree(tree);
}

GTree::GTree() : m_rootNode(std::make_shared<GTreeNode>(true))
{
    m_rootNode->m_expanded = true;
    m_rootNode->m_tree = this;
}

void GTree::Collect(const GTreeNode& node, std::vector<std::shared_ptr<GTreeNode>>& shown) const
{
    for (const auto& child : node.m_children)
    {
        // A node precedes its children: open A with A1 and A2, then closed B with B1, gives A, A1,
        // A2, B.
        shown.push_back(child);
        if (child->m_isFolder && child->m_expanded)
            Collect(*child, shown);
    }
}

void GTree::CollectAll(const GTreeNode& node, std::vector<std::shared_ptr<GTreeNode>>& every)
{
    for (const auto& child : node.m_children)
    {
        every.push_back(child);
        CollectAll(*child, every);
    }
}

void GTree::Refresh()
{
    const auto self = std::static_pointer_cast<GTree>(shared_from_this());
    std::vector<std::shared_ptr<GTreeNode>> shown;
    Collect(*m_rootNode, shown);
    // Cells of nodes that went out of view go.
    std::vector<std::shared_ptr<GTreeNode>> every;
    // Nodes under closed folders count too, as they may still hold cells from when the folder was
    // open.
    CollectAll(*m_rootNode, every);
    for (const auto& node : every)
        if (node->m_cell && std::find(shown.begin(), shown.end(), node) == shown.end())
            std::exchange(node->m_cell, nullptr)->Dispose();
    std::vector<std::shared_ptr<GTreeNode>> fresh;
    for (const auto& node : shown)
    {
        // A live cell is kept and not rendered again, so new data alone does not rerun the
        // renderer.
        if (node->m_cell && node->m_cell->IsAlive())
            continue;
        std::shared_ptr<GComponent> cell;
        if (treeNodeCreateCell)
            cell = treeNodeCreateCell->Invoke(node);
        if (!cell)
            cell = std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObjectFromURL(defaultItem()));
        if (!cell)
            throw Base::InvalidStateError("The tree " + name() + " has no cell for a node");
        node->m_cell = cell;
        fresh.push_back(node);
    }
    // The cells in the order of the nodes.
    for (const auto& child : std::vector(children()))
        RemoveChild(*child);
    for (const auto& node : shown)
        AddChild(node->m_cell);
    // Rendering waits until the cells are in place. The cell is tested again because an earlier
    // renderer may have hidden or removed the node.
    for (const auto& node : fresh)
        if (const auto render = treeNodeRender; render && node->m_cell)
            render->Invoke(node);
}

} // namespace UiKit
