#pragma once

#include <QVariant>
#include <QVariantList>

#include <vector>

// The rows of a list model while a long series of patches is applied to it: every row is
// reachable by position, and blocks of rows are inserted, removed and moved in logarithmic
// time, where a flat list would shift every row behind the block for each patch.
//
// A series found by comparing two lists mostly works from the front to the back: each patch
// acts at or after the place where the one before it ended, and the rows before that place are
// final. While that holds, the rows placed so far lie in a flat front list and the rest are the
// original rows not yet taken, in their order, found by rank through a Fenwick tree over the
// original positions; a patch costs the logarithm of the number of rows per row it takes.
//
// The first patch that acts before the end of the front turns the rows into the nodes of a
// randomised search tree ordered by position (an implicit treap): each node knows the size of
// its subtree, so a position is found by walking down from the root, and a block is cut out or
// put in by splitting and joining trees.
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
    // The front: rows placed, the original rows that follow them, and how to find those.
    int remainingRow(int offset) const;
    int firstUntaken(int row) const;
    void extendFront(int size);
    void takeIntoFront(int row);
    int countPresentBefore(int row) const;
    void leaveFront();

    bool m_inFront = true;
    QVariantList m_front;
    // Fenwick tree, 1-based, of the original rows not taken out of their order.
    std::vector<int> m_present;
    std::vector<bool> m_taken;
    int m_presentStep = 0;
    // The first original row not yet in the front, and how many rows follow the front.
    int m_next = 0;
    int m_remaining = 0;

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
    // The row of node i, or in the front the original row i; rows of removed nodes are
    // released at once.
    QVariantList m_rows;
    int m_root = -1;
    quint32 m_random = 2463534242u;
};
