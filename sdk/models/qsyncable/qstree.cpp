/*
 * Keeps counts sorted by integer key in a height-balanced binary tree and adds up the counts below
 * a key along one path to the root. Insertion and removal recurse down from the root and, while
 * unwinding, pass the nodes on the path to rebalance(), which rotates where the subtree heights
 * differ by more than one and refreshes the cached sum and height. This has to run from the bottom
 * up, because a node's figures are computed from those of its children. updateFromRoot() then
 * copies the root's figures into the tree.
 */
#include "qstree.h"

#include <QQueue>
#include <QStringList>

QSTree::QSTree() = default;

// The root's destructor deletes its children in turn, so this frees the whole tree.
QSTree::~QSTree() { delete m_root; }

void QSTree::setRoot(QSTreeNode *node)
{
    m_root = node;
    m_min = node ? node->key() : 0;
    m_max = node ? node->key() : 0;
    m_sum = node ? node->count() : 0;
}

QSTreeNode *QSTree::insert(int key, int count)
{
    auto *node = new QSTreeNode(key, count);
    insert(node);
    return node;
}

// The tree takes ownership of the node, which is freed by a removal or together with the tree.
void QSTree::insert(QSTreeNode *node)
{
    if (!m_root) {
        m_root = node;
        m_min = node->key();
        m_max = node->key();
        m_sum = node->count();
    } else {
        insertBelow(m_root, node);
        m_min = qMin(m_min, node->key());
        m_max = qMax(m_max, node->key());
    }
    updateFromRoot();
}

void QSTree::insertBelow(QSTreeNode *parent, QSTreeNode *node)
{
    if (node->key() < parent->key()) {
        if (parent->hasLeft())
            insertBelow(parent->left(), node);
        else
            parent->setLeft(node);
    } else {
        if (parent->hasRight())
            insertBelow(parent->right(), node);
        else
            parent->setRight(node);
    }
    rebalance(parent);
}

// Choosing the rotation by the heavy child's own balance, rather than by comparing keys, also
// keeps the tree balanced when equal keys pile up on one side.
void QSTree::rebalance(QSTreeNode *node)
{
    if (node->balance() > 1) {
        // Keys inserted as 3, 1, 2: at 3 the balance is 2 and its left child 1 has -1, so 2 first
        // rises above 1 and then above 3. Without the first rotation 2 would only change sides and
        // the tree would stay three levels high.
        if (node->left()->balance() < 0)
            rotateLeft(node->left());
        rotateRight(node);
    } else if (node->balance() < -1) {
        if (node->right()->balance() > 0)
            rotateRight(node->right());
        rotateLeft(node);
    }
    // Needed above all when nothing was rotated: this carries a changed sum or height one level
    // up.
    node->update();
}

void QSTree::remove(int key)
{
    if (!m_root)
        return;
    removeBelow(m_root, key);
    updateFromRoot();
    if (key == m_min && m_root)
        m_min = searchMin(m_root)->key();
}

void QSTree::removeBelow(QSTreeNode *node, int key)
{
    if (key == node->key()) {
        if (node->hasLeft() && node->hasRight()) {
            // A node with two children is not unlinked: it takes over the smallest key of its
            // right subtree and the count, so a pointer kept from insert() may show another key
            // afterwards.
            QSTreeNode *successor = searchMin(node->right());
            node->setKey(successor->key());
            node->setCount(successor->count());
            removeBelow(node->right(), successor->key());
        } else {
            // Taking the child clears the node's link to it; otherwise deleting the node would
            // free the child's subtree as well. For a leaf, takeRight() gives null and the parent
            // just loses the node.
            QSTreeNode *child = node->hasLeft() ? node->takeLeft() : node->takeRight();
            replaceInParent(node, child);
            delete node;
            node = child;
        }
    } else if (key < node->key()) {
        if (node->hasLeft())
            removeBelow(node->left(), key);
    } else if (node->hasRight()) {
        removeBelow(node->right(), key);
    }

    if (node)
        rebalance(node);
}

void QSTree::replaceInParent(QSTreeNode *node, QSTreeNode *replacement)
{
    QSTreeNode *parent = node->parent();
    if (!parent) {
        m_root = replacement;
        if (replacement)
            replacement->setParent(nullptr);
        return;
    }
    // Must be read before unparent(), which clears the link that tells the side.
    const bool wasLeft = parent->left() == node;
    node->unparent();
    if (wasLeft)
        parent->setLeft(replacement);
    else
        parent->setRight(replacement);
}

QSTreeNode *QSTree::search(int key) const
{
    QSTreeNode *node = m_root;
    while (node && node->key() != key)
        node = key < node->key() ? node->left() : node->right();
    return node;
}

QSTreeNode *QSTree::searchMin(QSTreeNode *node) const
{
    while (node && node->hasLeft())
        node = node->left();
    return node;
}

QSTreeNode *QSTree::searchMax(QSTreeNode *node) const
{
    while (node && node->hasRight())
        node = node->right();
    return node;
}

int QSTree::countLessThan(QSTreeNode *node) const
{
    if (!node)
        return 0;
    const int key = node->key();
    int sum = 0;
    QSTreeNode *from = nullptr;
    // Example: root 5 with count 2, left child 3 with count 1, right child 8 with count 4.
    // Starting at 8 adds nothing; 5 is reached from its right, so its left sum 1 and its own 2 are
    // added, giving 3. Starting at 3, the step to 5 comes from the left and adds nothing, since
    // that left sum contains 3 itself.
    for (QSTreeNode *current = node; current; from = current, current = current->parent()) {
        const bool cameFromLeft = from && current->right() != from;
        if (!cameFromLeft && current->hasLeft())
            sum += current->left()->sum();
        if (current->key() < key)
            sum += current->count();
    }
    return sum;
}

// A key that is not in the tree gives 0, because search() returns null for it.
int QSTree::countLessThan(int key) const { return countLessThan(search(key)); }

// Looks only at balance, taken from the cached heights, not at key order or sums. Null counts as
// invalid, hence the tests for children before the recursion.
bool QSTree::validate(QSTreeNode *node) const
{
    if (!node)
        return false;
    if (node->balance() < -1 || node->balance() > 1) {
        qWarning().noquote() << QStringLiteral("Node[%1] is not balanced").arg(node->key());
        return false;
    }
    return (!node->hasLeft() || validate(node->left()))
        && (!node->hasRight() || validate(node->right()));
}

// The right child must exist, as it takes the node's place. Its former left subtree lies between
// the two in order and so becomes the node's right subtree.
QSTreeNode *QSTree::rotateLeft(QSTreeNode *node)
{
    QSTreeNode *parent = node->parent();
    const bool wasLeft = parent && parent->left() == node;
    if (parent)
        node->unparent();

    QSTreeNode *top = node->takeRight();
    QSTreeNode *inner = top->takeLeft();
    top->setLeft(node);
    node->setRight(inner);
    // The lower node goes first: top now has it as a child and computes its own figures from it.
    node->update();
    top->update();

    if (!parent) {
        m_root = top;
        top->setParent(nullptr);
        updateFromRoot();
    } else if (wasLeft) {
        parent->setLeft(top);
    } else {
        parent->setRight(top);
    }
    // The cached heights from parent upwards are not refreshed here; rebalance() does that as the
    // recursion unwinds.
    return top;
}

// Mirror image of rotateLeft(), so here the left child must exist.
QSTreeNode *QSTree::rotateRight(QSTreeNode *node)
{
    QSTreeNode *parent = node->parent();
    const bool wasLeft = parent && parent->left() == node;
    if (parent)
        node->unparent();

    QSTreeNode *top = node->takeLeft();
    QSTreeNode *inner = top->takeRight();
    top->setRight(node);
    node->setLeft(inner);
    node->update();
    top->update();

    if (!parent) {
        m_root = top;
        top->setParent(nullptr);
        updateFromRoot();
    } else if (wasLeft) {
        parent->setLeft(top);
    } else {
        parent->setRight(top);
    }
    return top;
}

void QSTree::updateFromRoot()
{
    m_sum = m_root ? m_root->sum() : 0;
    m_height = m_root ? m_root->height() : 0;
}

QDebug operator<<(QDebug dbg, const QSTree &tree)
{
    QStringList entries;
    if (QSTreeNode *root = tree.root()) {
        entries << QStringLiteral("[%1]").arg(root->key());
        QQueue<QSTreeNode *> queue;
        queue.enqueue(root);
        // Breadth first: root 5 with children 3 and 8 gives the entries [5], 5->3 and 5->8.
        while (!queue.isEmpty()) {
            QSTreeNode *node = queue.dequeue();
            if (node->parent())
                entries << QStringLiteral("%1->%2").arg(node->parent()->key()).arg(node->key());
            if (node->hasLeft())
                queue.enqueue(node->left());
            if (node->hasRight())
                queue.enqueue(node->right());
        }
    }
    dbg << entries.join(QStringLiteral(" , "));
    return dbg;
}
