/*
 * Holds the delegates as plain properties and offers slots that split a colour into channels; it
 * instantiates nothing itself. Each delegate setter goes through the private setDelegate, which
 * emits the matching change signal only when the pointer differs, so QML bindings follow a swap of
 * delegates. The colour slots use no member state and may be called at any time and in any order.
 */
#pragma once

#include <QColor>
#include <QQmlComponent>
#include <QQuickItem>

// Base of item editors written in QML: one delegate per kind of value and colour channel
// readers for the colour editor.
class ItemEditor : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQmlComponent *contentDelegate READ contentDelegate WRITE setContentDelegate NOTIFY
                   contentDelegateChanged)
    Q_PROPERTY(QQmlComponent *groupDelegate READ groupDelegate WRITE setGroupDelegate NOTIFY
                   groupDelegateChanged)
    Q_PROPERTY(QQmlComponent *boolDelegate READ boolDelegate WRITE setBoolDelegate NOTIFY
                   boolDelegateChanged)
    Q_PROPERTY(QQmlComponent *numberDelegate READ numberDelegate WRITE setNumberDelegate NOTIFY
                   numberDelegateChanged)
    Q_PROPERTY(QQmlComponent *stringDelegate READ stringDelegate WRITE setStringDelegate NOTIFY
                   stringDelegateChanged)
    Q_PROPERTY(QQmlComponent *pointDelegate READ pointDelegate WRITE setPointDelegate NOTIFY
                   pointDelegateChanged)
    Q_PROPERTY(QQmlComponent *colorDelegate READ colorDelegate WRITE setColorDelegate NOTIFY
                   colorDelegateChanged)
    Q_PROPERTY(QQmlComponent *textureDelegate READ textureDelegate WRITE setTextureDelegate NOTIFY
                   textureDelegateChanged)
    Q_PROPERTY(QQmlComponent *arrayDelegate READ arrayDelegate WRITE setArrayDelegate NOTIFY
                   arrayDelegateChanged)

public:
    explicit ItemEditor(QQuickItem *parent = nullptr);

    // Null until a component is assigned, so a reader must cope with having no delegate.
    QQmlComponent *contentDelegate() const { return m_contentDelegate; }
    void setContentDelegate(QQmlComponent *delegate);
    QQmlComponent *groupDelegate() const { return m_groupDelegate; }
    void setGroupDelegate(QQmlComponent *delegate);
    QQmlComponent *boolDelegate() const { return m_boolDelegate; }
    void setBoolDelegate(QQmlComponent *delegate);
    QQmlComponent *numberDelegate() const { return m_numberDelegate; }
    void setNumberDelegate(QQmlComponent *delegate);
    QQmlComponent *stringDelegate() const { return m_stringDelegate; }
    void setStringDelegate(QQmlComponent *delegate);
    QQmlComponent *pointDelegate() const { return m_pointDelegate; }
    void setPointDelegate(QQmlComponent *delegate);
    QQmlComponent *colorDelegate() const { return m_colorDelegate; }
    void setColorDelegate(QQmlComponent *delegate);
    QQmlComponent *textureDelegate() const { return m_textureDelegate; }
    void setTextureDelegate(QQmlComponent *delegate);
    QQmlComponent *arrayDelegate() const { return m_arrayDelegate; }
    void setArrayDelegate(QQmlComponent *delegate);

public slots:
    // For an 8-bit colour the channels are fractions from 0 to 1: a red of 128 out of 255 gives
    // about 0.502. An invalid colour gives 0.
    double readColorPropertyWithRed(QColor color) { return color.isValid() ? color.redF() : 0.0; }
    double readColorPropertyWithGreen(QColor color)
    {
        return color.isValid() ? color.greenF() : 0.0;
    }
    double readColorPropertyWithBlue(QColor color) { return color.isValid() ? color.blueF() : 0.0; }
    // The validity check matters most here: an invalid QColor carries full alpha, so without the
    // check it would read as an opaque 1.
    double readColorPropertyWithAlpha(QColor color)
    {
        return color.isValid() ? color.alphaF() : 0.0;
    }

signals:
    void contentDelegateChanged();
    void groupDelegateChanged();
    void boolDelegateChanged();
    void numberDelegateChanged();
    void stringDelegateChanged();
    void pointDelegateChanged();
    void colorDelegateChanged();
    void textureDelegateChanged();
    void arrayDelegateChanged();

private:
    // Taking the member by reference and the signal as a member pointer lets one body serve all
    // setters. A further delegate property needs its own member and signal and a setter that
    // passes both in here.
    void setDelegate(QQmlComponent *&field, QQmlComponent *delegate, void (ItemEditor::*signal)());

    // Plain pointers: the editor neither owns nor deletes the components, and a pointer is not
    // reset when its component is destroyed, so a component has to live as long as it is assigned
    // here.
    QQmlComponent *m_contentDelegate = nullptr;
    QQmlComponent *m_groupDelegate = nullptr;
    QQmlComponent *m_boolDelegate = nullptr;
    QQmlComponent *m_numberDelegate = nullptr;
    QQmlComponent *m_stringDelegate = nullptr;
    QQmlComponent *m_pointDelegate = nullptr;
    QQmlComponent *m_colorDelegate = nullptr;
    QQmlComponent *m_textureDelegate = nullptr;
    QQmlComponent *m_arrayDelegate = nullptr;
};
