#pragma once

#include <vector>

namespace pf {

struct Point {
    float x = 0.0f, y = 0.0f;
};

// A touch as the engine reports it: design coordinates, y pointing up.
struct Touch {
    int id = 0;
    Point location;
    Point previous;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Scene-graph node with an intrusive reference count. A new node holds one
// reference for its creator; addChild takes another; release() deletes the
// node when the count reaches zero.
class Node {
public:
    static constexpr int kNoTag = -1;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    void retain() { ++m_refs; }
    void release();
    int refCount() const { return m_refs; }

    // Children are kept sorted by z-order; equal z keeps insertion order.
    void addChild(Node* child, int zOrder = 0, int tag = kNoTag);
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& children() const { return m_children; }
    Node* parent() const { return m_parent; }
    int zOrder() const { return m_zOrder; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Children below z 0, then this node's draw(), then the rest.
    void visit();
    virtual void draw() {}

protected:
    virtual ~Node();

private:
    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_refs = 1;
    int m_zOrder = 0;
    int m_tag = kNoTag;
    bool m_visible = true;
};

class Scene : public Node {};

// The game's layers. Input reaches a layer only through the listeners it
// registers with the director (see Director::addTouchListener).
class Layer : public Node {
public:
    virtual bool init() { return true; }

protected:
    ~Layer() override;
};

}  // namespace pf
