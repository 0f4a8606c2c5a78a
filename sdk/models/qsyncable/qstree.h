#pragma once

#include "qstreenode.h"

#include <QDebug>

// Height-balanced search tree of integer keys whose nodes carry counts and subtree sums, so
// that the total count below a key is a walk to the root instead of a traversal.
class QSTree
{
public:
    QSTree();
    ~QSTree();

    QSTree(const QSTree &) = delete;
    QSTree &operator=(const QSTree &) = delete;

    bool isNull() const { return m_root == nullptr; }

    int min() const { return m_min; }
    void setMin(int min) { m_min = min; }

    int max() const { return m_max; }
    void setMax(int max) { m_max = max; }

    int sum() const { return m_sum; }
    void setSum(int sum) { m_sum = sum; }

    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    QSTreeNode *root() const { return m_root; }
    void setRoot(QSTreeNode *node);

    QSTreeNode *insert(int key, int count);
    void insert(QSTreeNode *node);
    void remove(int key);

    QSTreeNode *search(int key) const;
    QSTreeNode *searchMin(QSTreeNode *node) const;
    QSTreeNode *searchMax(QSTreeNode *node) const;

    int countLessThan(QSTreeNode *node) const;
    int countLessThan(int key) const;

    bool validate(QSTreeNode *node) const;

    QSTreeNode *rotateLeft(QSTreeNode *node);
    QSTreeNode *rotateRight(QSTreeNode *node);
    void updateFromRoot();

private:
    void insertBelow(QSTreeNode *parent, QSTreeNode *node);
    void removeBelow(QSTreeNode *node, int key);
    void rebalance(QSTreeNode *node);
    void replaceInParent(QSTreeNode *node, QSTreeNode *replacement);

    int m_min = 0;
    int m_max = 0;
    int m_sum = 0;
    int m_height = 0;
    QSTreeNode *m_root = nullptr;
};

QDebug operator<<(QDebug dbg, const QSTree &tree);
