/*
 * Keeps a tree of reference-counted nodes, siblings sorted by z, and draws it depth first. A
 * parent holds one reference to each child, taken in addChild and dropped on removal; the last
 * release deletes the node.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/Director.h"

namespace pf {

Node::~Node() {
    removeAllChildren();
}

Layer::~Layer() {
    // Otherwise the director would go on calling listeners of a deleted layer.
    Director::get().removeListeners(this);
}

void Node::release() {
    if (--m_refs == 0) delete this;
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->m_parent) return;
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    if (tag != kNoTag) child->m_tag = tag;
    // After every child of the same or lower z: equal z keeps insertion order.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                               [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(at, child);
}

void Node::removeChild(Node* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    // Cleared before the release, which may delete the child.
    child->m_parent = nullptr;
    child->release();
}

void Node::removeAllChildren() {
    std::vector<Node*> children;
    // Swapped out first, so code run by a child's destructor finds this list already empty.
    children.swap(m_children);
    for (Node* child : children) {
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParent() {
    if (m_parent) m_parent->removeChild(this);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::visit() {
    if (!m_visible) return;
    // Hold a reference: a draw callback may remove this node from its parent.
    retain();
    // A copy with its own references: a draw may change m_children, and a child removed midway
    // still stays alive until the end.
    std::vector<Node*> children = m_children;
    for (Node* child : children) child->retain();
    size_t i = 0;
    // Negative z goes behind this node: children at -1, 0 and 5 draw as -1, this node, 0, 5.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) children[i]->visit();
    draw();
    for (; i < children.size(); ++i) children[i]->visit();
    for (Node* child : children) child->release();
    release();
}

}  // namespace pf
