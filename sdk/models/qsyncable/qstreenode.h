#pragma once

// One node of the move-position tree: a key, its own weight and the weight of its subtree.
// A node owns its children; the parent link is a plain back pointer.
class QSTreeNode
{
public:
    QSTreeNode();
    QSTreeNode(int key, int count);
    ~QSTreeNode();

    QSTreeNode(const QSTreeNode &) = delete;
    QSTreeNode &operator=(const QSTreeNode &) = delete;

    int key() const { return m_key; }
    void setKey(int key) { m_key = key; }

    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }

    int sum() const { return m_sum; }
    void setSum(int sum) { m_sum = sum; }

    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    QSTreeNode *left() const { return m_left; }
    QSTreeNode *right() const { return m_right; }
    QSTreeNode *parent() const { return m_parent; }
    void setParent(QSTreeNode *parent) { m_parent = parent; }

    bool hasLeft() const { return m_left != nullptr; }
    bool hasRight() const { return m_right != nullptr; }

    int leftHeight() const;
    int rightHeight() const;
    int balance() const;

    void setLeft(QSTreeNode *node);
    void setRight(QSTreeNode *node);
    QSTreeNode *takeLeft();
    QSTreeNode *takeRight();

    void update();
    void unparent();

private:
    int m_key = 0;
    int m_count = 0;
    int m_sum = 0;
    int m_height = 0;
    QSTreeNode *m_left = nullptr;
    QSTreeNode *m_right = nullptr;
    QSTreeNode *m_parent = nullptr;
};
