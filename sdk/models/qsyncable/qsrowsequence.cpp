#include "qsrowsequence.h"

QSRowSequence::QSRowSequence(const QVariantList &rows)
    : m_rows(rows)
{
    m_nodes.resize(std::size_t(rows.size()));
    m_root = build(0, int(rows.size()));
}

int QSRowSequence::size() const { return sizeOf(m_root); }

const QVariant &QSRowSequence::at(int index) const { return m_rows.at(nodeAt(index)); }

void QSRowSequence::replace(int index, const QVariant &row) { m_rows[nodeAt(index)] = row; }

void QSRowSequence::insert(int index, const QVariantList &rows)
{
    if (rows.isEmpty())
        return;
    const int firstRow = int(m_rows.size());
    m_rows.append(rows);
    m_nodes.resize(std::size_t(m_rows.size()));
    const int block = build(firstRow, int(rows.size()));
    int before = -1;
    int after = -1;
    split(m_root, index, before, after);
    m_root = join(join(before, block), after);
}

void QSRowSequence::remove(int index, int count)
{
    int before = -1;
    int rest = -1;
    int removed = -1;
    int after = -1;
    split(m_root, index, before, rest);
    split(rest, count, removed, after);
    release(removed);
    m_root = join(before, after);
}

void QSRowSequence::moveForward(int first, int count, int target)
{
    int before = -1;
    int rest = -1;
    int block = -1;
    int between = -1;
    int after = -1;
    split(m_root, first, before, rest);
    split(rest, count, block, rest);
    split(rest, target - first, between, after);
    m_root = join(join(before, between), join(block, after));
}

QVariantList QSRowSequence::toList() const
{
    QVariantList list;
    list.reserve(size());
    std::vector<int> path;
    int node = m_root;
    while (node >= 0 || !path.empty()) {
        while (node >= 0) {
            path.push_back(node);
            node = m_nodes[std::size_t(node)].left;
        }
        node = path.back();
        path.pop_back();
        list.append(m_rows.at(node));
        node = m_nodes[std::size_t(node)].right;
    }
    return list;
}

void QSRowSequence::update(int node)
{
    Node &n = m_nodes[std::size_t(node)];
    n.leftSize = sizeOf(n.left);
    n.size = 1 + n.leftSize + sizeOf(n.right);
}

// Both walk down one path, hooking each node they pass to the left or the right part; no
// recursion. The new size of every node passed is known when it is passed, so no node is
// visited twice and no child is read for its size.
void QSRowSequence::split(int node, int count, int &first, int &rest)
{
    int *firstHook = &first;
    int *restHook = &rest;
    while (node >= 0) {
        Node &n = m_nodes[std::size_t(node)];
        // count rows of this subtree go to the first part.
        const int leftSize = n.leftSize;
        if (count <= leftSize) {
            *restHook = node;
            restHook = &n.left;
            n.size -= count;
            n.leftSize -= count;
            node = n.left;
        } else {
            *firstHook = node;
            firstHook = &n.right;
            n.size = count;
            count -= leftSize + 1;
            node = n.right;
        }
    }
    *firstHook = -1;
    *restHook = -1;
}

int QSRowSequence::join(int first, int rest)
{
    int root = -1;
    int *hook = &root;
    while (first >= 0 && rest >= 0) {
        Node &f = m_nodes[std::size_t(first)];
        Node &r = m_nodes[std::size_t(rest)];
        // The node kept on top gains the whole of the other tree below it.
        if (f.priority >= r.priority) {
            *hook = first;
            f.size += r.size;
            hook = &f.right;
            first = f.right;
        } else {
            *hook = rest;
            r.size += f.size;
            r.leftSize += f.size;
            hook = &r.left;
            rest = r.left;
        }
    }
    *hook = first >= 0 ? first : rest;
    return root;
}

// A tree of the nodes firstRow ... firstRow + count - 1 in that order, in linear time: each
// node takes a random priority and the nodes of lower priority on the right edge become its
// left subtree.
int QSRowSequence::build(int firstRow, int count)
{
    std::vector<int> rightEdge;
    for (int node = firstRow; node < firstRow + count; ++node) {
        Node &n = m_nodes[std::size_t(node)];
        n = Node();
        n.priority = nextPriority();
        int last = -1;
        while (!rightEdge.empty() && m_nodes[std::size_t(rightEdge.back())].priority < n.priority) {
            last = rightEdge.back();
            rightEdge.pop_back();
            update(last);
        }
        n.left = last;
        if (!rightEdge.empty())
            m_nodes[std::size_t(rightEdge.back())].right = node;
        rightEdge.push_back(node);
    }
    const int root = rightEdge.empty() ? -1 : rightEdge.front();
    while (!rightEdge.empty()) {
        update(rightEdge.back());
        rightEdge.pop_back();
    }
    return root;
}

int QSRowSequence::nodeAt(int index) const
{
    int node = m_root;
    for (;;) {
        const Node &n = m_nodes[std::size_t(node)];
        const int leftSize = n.leftSize;
        if (index < leftSize) {
            node = n.left;
        } else if (index == leftSize) {
            return node;
        } else {
            index -= leftSize + 1;
            node = n.right;
        }
    }
}

void QSRowSequence::release(int node)
{
    std::vector<int> pending;
    if (node >= 0)
        pending.push_back(node);
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        m_rows[current] = QVariant();
        const Node &n = m_nodes[std::size_t(current)];
        if (n.left >= 0)
            pending.push_back(n.left);
        if (n.right >= 0)
            pending.push_back(n.right);
    }
}

// xorshift32: priorities only need to be spread evenly, not to be unpredictable.
quint32 QSRowSequence::nextPriority()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}
