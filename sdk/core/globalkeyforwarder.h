#pragma once

#include <QObject>

class TundoQuickKeyEvent;

// Forwards key presses that no item took (they reach a window's root item) to QML.
class GlobalKeyForwarder : public QObject
{
    Q_OBJECT

public:
    explicit GlobalKeyForwarder(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void pressed(TundoQuickKeyEvent *event);
};
