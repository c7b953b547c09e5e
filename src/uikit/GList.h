#pragma once

#include "uikit/Callbacks.h"
#include "uikit/GComponent.h"

#include <memory>
#include <string>

namespace UiKit
{

/// A list of items made from package components. Setting `numItems` makes or removes items at the end, each from
/// the url that the item provider gives for its index (or the list's default item), then calls the item renderer for
/// every item in order. A click on an item, or on anything inside it, raises `onClickItem` with the item as data.
class GList : public GComponent
{
public:
    ~GList() override;

    const std::string& defaultItem() const { return m_defaultItem; }
    void SetDefaultItem(std::string url) { m_defaultItem = std::move(url); }

    const std::shared_ptr<ListItemRenderer>& itemRenderer() const { return m_itemRenderer; }
    void SetItemRenderer(std::shared_ptr<ListItemRenderer> renderer) { m_itemRenderer = std::move(renderer); }
    const std::shared_ptr<ListItemProvider>& itemProvider() const { return m_itemProvider; }
    void SetItemProvider(std::shared_ptr<ListItemProvider> provider) { m_itemProvider = std::move(provider); }

    int numItems() const { return static_cast<int>(children().size()); }
    /// Raises `ArgumentError` below 0, and `InvalidStateError` when an item's url names no component.
    void SetNumItems(int count);

    /// Makes an item from `url`, or from the default item when it is empty, and appends it.
    std::shared_ptr<GObject> AddItemFromPool(const std::string& url = "");
    void RemoveChildrenToPool();

    EventListener& onClickItem() { return *m_onClickItem; }
    /// A click on the item, as a finger makes it.
    void ClickItem(int index);

private:
    friend class GObject;
    void DispatchItemClick(const std::shared_ptr<GObject>& item);

    std::string m_defaultItem;
    std::shared_ptr<ListItemRenderer> m_itemRenderer;
    std::shared_ptr<ListItemProvider> m_itemProvider;
    std::shared_ptr<EventListener> m_onClickItem = std::make_shared<EventListener>(*this, "onClickItem");
};

class GTree;

/// A node of a tree: a folder or a leaf, with its data and, while the tree shows it, its cell.
class GTreeNode : public Base::Object
{
public:
    explicit GTreeNode(bool isFolder = false) : m_isFolder(isFolder) {}

    bool isFolder() const { return m_isFolder; }
    const Base::Value& data() const { return m_data; }
    void SetData(Base::Value data) { m_data = std::move(data); }
    std::shared_ptr<GTreeNode> parent() const { return m_parent.lock(); }
    GTree* tree() const { return m_tree; }
    const std::shared_ptr<GComponent>& cell() const { return m_cell; }
    /// 0 for the children of the root.
    int level() const;

    bool expanded() const { return m_expanded; }
    /// Tells the tree first (its will-expand callback), then opens or closes the folder.
    void SetExpanded(bool expanded);

    int numChildren() const { return static_cast<int>(m_children.size()); }
    std::shared_ptr<GTreeNode> GetChildAt(int index) const;
    /// Raises `ArgumentError` for none, for the node itself or for one of its parents.
    void AddChild(const std::shared_ptr<GTreeNode>& child);
    void RemoveChild(const std::shared_ptr<GTreeNode>& child);

private:
    friend class GTree;
    void SetTree(GTree* tree);

    bool m_isFolder;
    bool m_expanded = false;
    Base::Value m_data;
    std::weak_ptr<GTreeNode> m_parent;
    GTree* m_tree = nullptr;
    std::vector<std::shared_ptr<GTreeNode>> m_children;
    std::shared_ptr<GComponent> m_cell;
};

/// A list that shows a tree: one cell for each node whose parents are all open, in depth-first order. A node's cell
/// is made when it comes into view (by the create-cell callback, or from the default item) and rendered then.
class GTree : public GList
{
public:
    GTree();

    const std::shared_ptr<GTreeNode>& rootNode() const { return m_rootNode; }

    std::shared_ptr<TreeNodeCreateCellDelegate> treeNodeCreateCell;
    std::shared_ptr<TreeNodeRenderDelegate> treeNodeRender;
    std::shared_ptr<TreeNodeWillExpandDelegate> treeNodeWillExpand;

private:
    friend class GTreeNode;
    void Refresh();
    void Collect(const GTreeNode& node, std::vector<std::shared_ptr<GTreeNode>>& shown) const;
    static void CollectAll(const GTreeNode& node, std::vector<std::shared_ptr<GTreeNode>>& every);

    std::shared_ptr<GTreeNode> m_rootNode;
};

} // namespace UiKit
