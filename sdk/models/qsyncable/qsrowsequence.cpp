#include "qsrowsequence.h"

QSRowSequence::QSRowSequence(const QVariantList &rows)
    : m_rows(rows)
{
    const int n = int(rows.size());
    m_remaining = n;
    m_front.reserve(n);
    m_taken.assign(std::size_t(n), false);
    // Every original row is present: node i of the Fenwick tree counts the rows it covers.
    m_present.resize(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        m_present[std::size_t(i)] = i & -i;
    m_presentStep = 1;
    while (m_presentStep * 2 <= n)
        m_presentStep *= 2;
}

int QSRowSequence::size() const
{
    return m_inFront ? int(m_front.size()) + m_remaining : sizeOf(m_root);
}

const QVariant &QSRowSequence::at(int index) const
{
    if (!m_inFront)
        return m_rows.at(nodeAt(index));
    const int front = int(m_front.size());
    return index < front ? m_front.at(index) : m_rows.at(remainingRow(index - front));
}

void QSRowSequence::replace(int index, const QVariant &row)
{
    if (!m_inFront) {
        m_rows[nodeAt(index)] = row;
        return;
    }
    const int front = int(m_front.size());
    if (index < front)
        m_front[index] = row;
    else
        m_rows[remainingRow(index - front)] = row;
}

void QSRowSequence::insert(int index, const QVariantList &rows)
{
    if (rows.isEmpty())
        return;
    if (m_inFront && index >= m_front.size()) {
        extendFront(index);
        m_front.append(rows);
        return;
    }
    leaveFront();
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
    if (m_inFront && index >= m_front.size()) {
        extendFront(index);
        for (int i = 0; i < count; ++i) {
            m_next = firstUntaken(m_next);
            m_rows[m_next++] = QVariant();
            --m_remaining;
        }
        return;
    }
    leaveFront();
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
    // The rows between the block and the place it moves to come to the block's place.
    if (m_inFront && first >= m_front.size()) {
        extendFront(first);
        // They follow each other in the original order: only the first needs a search.
        int row = target > first ? remainingRow(count) : 0;
        for (int i = first; i < target; ++i) {
            row = firstUntaken(row);
            takeIntoFront(row++);
        }
        return;
    }
    leaveFront();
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
    if (m_inFront) {
        QVariantList list;
        list.reserve(size());
        list.append(m_front);
        for (int row = m_next; row < m_rows.size(); ++row) {
            if (!m_taken[std::size_t(row)])
                list.append(m_rows.at(row));
        }
        return list;
    }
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

// Rows present among the original rows before row.
int QSRowSequence::countPresentBefore(int row) const
{
    int count = 0;
    for (int i = row; i > 0; i -= i & -i)
        count += m_present[std::size_t(i)];
    return count;
}

// The original row at the given offset after the front: the present row of rank
// (present rows before the first one not in the front) + offset.
int QSRowSequence::remainingRow(int offset) const
{
    int wanted = countPresentBefore(m_next) + offset + 1;
    int position = 0;
    const int n = int(m_present.size()) - 1;
    for (int step = m_presentStep; step > 0; step /= 2) {
        const int next = position + step;
        if (next <= n && m_present[std::size_t(next)] < wanted) {
            position = next;
            wanted -= m_present[std::size_t(next)];
        }
    }
    return position;
}

// The first original row at or after row that has not left its order.
int QSRowSequence::firstUntaken(int row) const
{
    while (m_taken[std::size_t(row)])
        ++row;
    return row;
}

// Rows that keep their order join the front until it holds size rows.
void QSRowSequence::extendFront(int size)
{
    while (m_front.size() < size) {
        m_next = firstUntaken(m_next);
        m_front.append(std::move(m_rows[m_next++]));
        --m_remaining;
    }
}

// The original row leaves its order for the end of the front.
void QSRowSequence::takeIntoFront(int row)
{
    m_front.append(std::move(m_rows[row]));
    m_taken[std::size_t(row)] = true;
    for (int i = row + 1; i < int(m_present.size()); i += i & -i)
        --m_present[std::size_t(i)];
    --m_remaining;
}

void QSRowSequence::leaveFront()
{
    if (!m_inFront)
        return;
    m_rows = toList();
    m_inFront = false;
    m_front = QVariantList();
    m_present = std::vector<int>();
    m_taken = std::vector<bool>();
    m_nodes.resize(std::size_t(m_rows.size()));
    m_root = build(0, int(m_rows.size()));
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
