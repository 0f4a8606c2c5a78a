#pragma once

#include <QVariant>
#include <QVariantList>

#include <vector>

// The rows of a list model while a long series of patches is applied to it: every row is
// reachable by position, and blocks of rows are inserted, removed and moved in logarithmic
// time, where a flat list would shift every row behind the block for each patch.
//
// The rows are the nodes of a randomised search tree ordered by position (an implicit treap):
// each node knows the size of its subtree, so a position is found by walking down from the
// root, and a block is cut out or put in by splitting and joining trees.
class QSRowSequence
{
public:
    explicit QSRowSequence(const QVariantList &rows);

    int size() const;
    const QVariant &at(int index) const;
    void replace(int index, const QVariant &row);

    void insert(int index, const QVariantList &rows);
    void remove(int index, int count);
    // Moves the block of count rows at first so that it follows the rows up to
    // target + count - 1 of the list as it was; first < target.
    void moveForward(int first, int count, int target);

    QVariantList toList() const;

private:
    // Each node also counts the rows of its left subtree, so that finding a position reads
    // only the nodes on the path, not their left children as well.
    struct Node
    {
        int left = -1;
        int right = -1;
        int size = 1;
        int leftSize = 0;
        quint32 priority = 0;
    };

    int sizeOf(int node) const { return node < 0 ? 0 : m_nodes[std::size_t(node)].size; }
    void update(int node);
    // Splits the tree at node into its first count rows and the rest.
    void split(int node, int count, int &first, int &rest);
    int join(int first, int rest);
    int build(int firstRow, int count);
    int nodeAt(int index) const;
    void release(int node);
    quint32 nextPriority();

    std::vector<Node> m_nodes;
    // The row of node i; rows of removed nodes are released at once.
    QVariantList m_rows;
    int m_root = -1;
    quint32 m_random = 2463534242u;
};
