/*
 * Holds four edge distances and compares them exactly, without a tolerance, so even a rounding
 * difference makes two insets unequal.
 */
#include "edgeinset.h"

EdgeInset::EdgeInset(float top, float left, float bottom, float right)
    : m_top(top)
    , m_left(left)
    , m_bottom(bottom)
    , m_right(right)
{ }

EdgeInset::~EdgeInset() = default;

bool EdgeInset::operator==(const EdgeInset &other) const
{
    return m_top == other.m_top && m_left == other.m_left && m_bottom == other.m_bottom
        && m_right == other.m_right;
}
