/*
 * Checks a balanced binary search tree whose nodes carry a key and a count, and which answers how
 * much count lies below a key. A recursive checker recomputes sums, heights and links from the
 * nodes and compares them with the stored values after edits. Small fixed trees cover rotation,
 * lookup and text output, and random edits are compared with a QMap. Two further tests build nodes
 * by hand to check links and the balance warning.
 */
#include "qstree.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTest>

using Nodes = QList<QPair<int, int>>;

namespace {

// Returns the height of the subtree, or -1000 if a rule is broken, and passes the recomputed sum
// out through the pointer. Children are visited first because the checks on a node need their
// results.
int checkedHeight(QSTreeNode *node, int *sum)
{
    if (!node) {
        *sum = 0;
        return 0;
    }
    int leftSum = 0;
    int rightSum = 0;
    const int left = checkedHeight(node->left(), &leftSum);
    const int right = checkedHeight(node->right(), &rightSum);
    if (node->left() && node->left()->parent() != node)
        return -1000;
    if (node->right() && node->right()->parent() != node)
        return -1000;
    // Only a strictly wrong order is an error. Equal keys may sit on either side, since a rotation
    // can move one across.
    if (node->left() && node->left()->key() > node->key())
        return -1000;
    if (node->right() && node->right()->key() < node->key())
        return -1000;
    *sum = node->count() + leftSum + rightSum;
    if (node->sum() != *sum || node->height() != 1 + qMax(left, right))
        return -1000;
    // Also carries a failure upwards: with -1000 on one side the difference exceeds 1, and with it
    // on both sides the height check above has already failed.
    if (qAbs(left - right) > 1)
        return -1000;
    return node->height();
}

// Sums, heights, parent links, order and balance of every node, and the tree's own copies.
bool consistent(const QSTree &tree)
{
    int sum = 0;
    const int height = checkedHeight(tree.root(), &sum);
    return height >= 0 && tree.sum() == sum && tree.height() == height;
}

QString text(const QSTree &tree)
{
    QString out;
    // The temporary QDebug is destroyed at the end of this statement, so its text is complete in
    // out before the return. The quotes and trailing space in the expected strings come from
    // QDebug.
    QDebug(&out) << tree;
    return out;
}

} // namespace

class TestQSTree : public QObject
{
    Q_OBJECT

private slots:
    void emptyTree();
    void insertRotatesOnce();
    void countLessThan_data();
    void countLessThan();
    void removeMinimumEmptiesInOrder();
    void removeAbsentKeyChangesNothing();
    void randomAgainstReference();
    void equalKeysStayBalanced();
    void nodeLinks();
    void debugText();
    void validateWarnsOnUnbalancedNode();
};

void TestQSTree::emptyTree()
{
    QSTree tree;
    QVERIFY(tree.isNull());
    QCOMPARE(tree.sum(), 0);
    QCOMPARE(tree.height(), 0);
    QCOMPARE(tree.min(), 0);
    QCOMPARE(tree.max(), 0);
    QVERIFY(!tree.search(1));
    QCOMPARE(tree.countLessThan(1), 0);
    QVERIFY(!tree.validate(nullptr));
    tree.remove(3);
    QVERIFY(tree.isNull());
}

void TestQSTree::insertRotatesOnce()
{
    QSTree tree;
    // Ascending keys lean to the right. The third insert would make a chain of height 3, so a
    // rotation lifts 2 to the root.
    tree.insert(1, 1);
    tree.insert(2, 1);
    tree.insert(3, 1);
    QCOMPARE(tree.root()->key(), 2);
    QCOMPARE(tree.height(), 2);
    QCOMPARE(tree.sum(), 3);
    QCOMPARE(tree.root()->left()->key(), 1);
    QCOMPARE(tree.root()->right()->key(), 3);
    QCOMPARE(tree.min(), 1);
    QCOMPARE(tree.max(), 3);
    QVERIFY(tree.validate(tree.root()));
    QVERIFY(consistent(tree));
}

void TestQSTree::countLessThan_data()
{
    QTest::addColumn<Nodes>("nodes");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    const QList<QPair<int, int>> twoFour { { 2, 1 }, { 4, 1 } };
    QTest::newRow("above one") << twoFour << 4 << 1;
    QTest::newRow("smallest") << twoFour << 2 << 0;
    // A key that is not in the tree gives 0, even though 2 is smaller than 3.
    QTest::newRow("absent key") << twoFour << 3 << 0;
    QTest::newRow("weighted") << Nodes { { 2, 3 }, { 5, 1 } } << 5 << 3;
    // Below 10 lie 8, 4, 2, 6 and 7, with counts that add up to 20. The search for 10 goes right
    // at 8 and then left at 12, so 12 must not be counted.
    QTest::newRow("deep") << Nodes { { 8, 1 }, { 4, 2 },  { 12, 3 }, { 2, 4 },
                                     { 6, 5 }, { 10, 6 }, { 14, 7 }, { 7, 8 } }
                          << 10 << 1 + 2 + 4 + 5 + 8;
}

void TestQSTree::countLessThan()
{
    QFETCH(Nodes, nodes);
    QFETCH(int, key);
    QFETCH(int, expected);

    QSTree tree;
    for (const auto &node : nodes)
        tree.insert(node.first, node.second);
    QCOMPARE(tree.countLessThan(key), expected);
    // The overload that takes a node must agree with the one that takes a key. An absent key has
    // no node to ask about.
    if (QSTreeNode *node = tree.search(key))
        QCOMPARE(tree.countLessThan(node), expected);
}

void TestQSTree::removeMinimumEmptiesInOrder()
{
    QSTree tree;
    const QList<int> keys { 5, 3, 9, 1, 4, 7, 11, 2 };
    for (int key : keys)
        tree.insert(key, 1);

    QList<int> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    QList<int> removed;
    while (!tree.isNull()) {
        QCOMPARE(tree.min(), tree.searchMin(tree.root())->key());
        removed << tree.min();
        tree.remove(tree.min());
        QVERIFY(consistent(tree));
    }
    QCOMPARE(removed, sorted);
    QCOMPARE(tree.sum(), 0);
    QCOMPARE(tree.height(), 0);
    QVERIFY(!tree.root());
    // The maximum keeps its last value once the tree is emptied, while a new tree reports 0.
    QCOMPARE(tree.max(), 11);
}

void TestQSTree::removeAbsentKeyChangesNothing()
{
    QSTree tree;
    for (int key : { 10, 20, 30 })
        tree.insert(key, 2);
    // The text lists the links between nodes, so comparing it shows that the shape is unchanged
    // too.
    const QString before = text(tree);
    tree.remove(15);
    QCOMPARE(text(tree), before);
    QCOMPARE(tree.sum(), 6);
    QCOMPARE(tree.min(), 10);
}

void TestQSTree::randomAgainstReference()
{
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QSTree tree;
        QMap<int, int> reference;
        for (int step = 0; step < 60; ++step) {
            const int key = random.bounded(100);
            if (random.bounded(3) == 0) {
                tree.remove(key);
                reference.remove(key);
            } else if (!reference.contains(key)) {
                // Only keys missing from the map are inserted, because QMap holds one entry per
                // key while the tree accepts duplicates.
                const int count = 1 + random.bounded(5);
                tree.insert(key, count);
                reference.insert(key, count);
            }
            QVERIFY(consistent(tree));
            if (!reference.isEmpty()) {
                QVERIFY(tree.validate(tree.root()));
                QCOMPARE(tree.min(), reference.firstKey());
            }
            int below = 0;
            for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
                // The map iterates in ascending order, so below holds the counts of the smaller
                // keys at this point. The key's own count is added afterwards, and the final value
                // is the total.
                QCOMPARE(tree.countLessThan(it.key()), below);
                below += it.value();
            }
            QCOMPARE(tree.sum(), below);
        }
    }
}

void TestQSTree::equalKeysStayBalanced()
{
    QSTree tree;
    for (int i = 0; i < 20; ++i) {
        tree.insert(5, 1);
        tree.insert(i % 3 == 0 ? 5 : i, 1);
        QVERIFY(consistent(tree));
    }
    QCOMPARE(tree.sum(), 40);
}

void TestQSTree::nodeLinks()
{
    auto *parent = new QSTreeNode(5, 2);
    auto *child = new QSTreeNode(3, 4);
    QCOMPARE(child->sum(), 4);
    QCOMPARE(child->height(), 1);
    parent->setLeft(child);
    QCOMPARE(child->parent(), parent);
    // Linking a child does not have to refresh the parent, so the totals are read after update():
    // 2 + 4 gives 6. A positive balance means that the left side is higher.
    parent->update();
    QCOMPARE(parent->sum(), 6);
    QCOMPARE(parent->height(), 2);
    QCOMPARE(parent->balance(), 1);

    QSTreeNode stranger(9, 1);
    // Sets the upward link only, so the parent does not know this node as a child. The unparent()
    // call then warns and leaves the link as it was.
    stranger.setParent(parent);
    QTest::ignoreMessage(QtWarningMsg, "QSTreeNode::unparent(): Invalid tree structure");
    stranger.unparent();
    QCOMPARE(stranger.parent(), parent);
    stranger.setParent(nullptr);

    child->unparent();
    QVERIFY(!parent->hasLeft());
    QVERIFY(!child->parent());
    parent->setRight(child);
    QCOMPARE(parent->takeRight(), child);
    QVERIFY(!child->parent());
    delete child;
    delete parent;
}

void TestQSTree::debugText()
{
    QSTree tree;
    QCOMPARE(text(tree), QStringLiteral("\"\" "));
    for (int key : { 1, 2, 3, 4 })
        tree.insert(key, 1);
    // The root comes first in brackets, followed by parent->child pairs.
    QCOMPARE(text(tree), QStringLiteral("\"[2] , 2->1 , 2->3 , 3->4\" "));
}

void TestQSTree::validateWarnsOnUnbalancedNode()
{
    QSTreeNode top(1, 1);
    auto *middle = new QSTreeNode(2, 1);
    auto *bottom = new QSTreeNode(3, 1);
    middle->setRight(bottom);
    // Updated from the bottom up, so that top is computed from a right side of height 2. With
    // nothing on its left it is out of balance by 2, whereas middle differs by only 1 and passes.
    middle->update();
    top.setRight(middle);
    top.update();

    QSTree tree;
    QTest::ignoreMessage(QtWarningMsg, "Node[1] is not balanced");
    QVERIFY(!tree.validate(&top));
    QVERIFY(tree.validate(middle));
}

QTEST_GUILESS_MAIN(TestQSTree)
#include "tst_qstree.moc"
