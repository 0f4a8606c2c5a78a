#pragma once

#include <QMetaType>
#include <QObject>

// Insets of the screen area that content keeps clear of (notches, cut-outs, system bars),
// in the order top, left, bottom, right.
class EdgeInset
{
    Q_GADGET
    Q_PROPERTY(float top MEMBER m_top)
    Q_PROPERTY(float left MEMBER m_left)
    Q_PROPERTY(float bottom MEMBER m_bottom)
    Q_PROPERTY(float right MEMBER m_right)

public:
    EdgeInset() = default;
    EdgeInset(float top, float left, float bottom, float right);
    EdgeInset(const EdgeInset &other) = default;
    EdgeInset &operator=(const EdgeInset &other) = default;
    virtual ~EdgeInset();

    float top() const { return m_top; }
    float left() const { return m_left; }
    float bottom() const { return m_bottom; }
    float right() const { return m_right; }

    // Plain float comparison, so an inset holding NaN never equals anything.
    bool operator==(const EdgeInset &other) const;
    bool operator!=(const EdgeInset &other) const { return !(*this == other); }

private:
    float m_top = 0;
    float m_left = 0;
    float m_bottom = 0;
    float m_right = 0;
};

Q_DECLARE_METATYPE(EdgeInset)
