/*
 * Links tree nodes to each other and caches the sum and height of each subtree. The set and take
 * methods change links only, so after relinking update() must be called, first on the lower nodes
 * and then on those above.
 */
#include "qstreenode.h"

#include <QtGlobal>

#include <algorithm>

QSTreeNode::QSTreeNode() = default;

QSTreeNode::QSTreeNode(int key, int count)
    : m_key(key)
    , m_count(count)
    , m_sum(count)
    , m_height(1)
{ }

QSTreeNode::~QSTreeNode()
{
    delete m_left;
    delete m_right;
}

int QSTreeNode::leftHeight() const { return m_left ? m_left->height() : 0; }

int QSTreeNode::rightHeight() const { return m_right ? m_right->height() : 0; }

// Positive when the left side is higher, negative when the right side is.
int QSTreeNode::balance() const { return leftHeight() - rightHeight(); }

// A child already in this place is neither deleted nor told; callers take it out first.
void QSTreeNode::setLeft(QSTreeNode *node)
{
    m_left = node;
    if (node)
        node->setParent(this);
}

void QSTreeNode::setRight(QSTreeNode *node)
{
    m_right = node;
    if (node)
        node->setParent(this);
}

QSTreeNode *QSTreeNode::takeLeft()
{
    QSTreeNode *node = m_left;
    m_left = nullptr;
    if (node)
        node->setParent(nullptr);
    return node;
}

QSTreeNode *QSTreeNode::takeRight()
{
    QSTreeNode *node = m_right;
    m_right = nullptr;
    if (node)
        node->setParent(nullptr);
    return node;
}

// Reads only the children's cached values: count 2 over leaves with sums 1 and 4 gives sum 7 and
// height 2.
void QSTreeNode::update()
{
    m_sum = m_count + (m_left ? m_left->sum() : 0) + (m_right ? m_right->sum() : 0);
    m_height = 1 + std::max(leftHeight(), rightHeight());
}

void QSTreeNode::unparent()
{
    if (!m_parent)
        return;
    if (m_parent->m_left == this) {
        m_parent->m_left = nullptr;
    } else if (m_parent->m_right == this) {
        m_parent->m_right = nullptr;
    } else {
        qWarning("QSTreeNode::unparent(): Invalid tree structure");
        return;
    }
    m_parent = nullptr;
}
