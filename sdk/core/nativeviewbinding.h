#pragma once

#include "nativeobjectbridge.h"

#include <QPointer>
#include <QQmlScriptString>
#include <QQuickItem>
#include <QString>

// Says how one platform creates the native view of a NativeView: the class of the view and
// the script that builds it. The platform code runs the script and sets the view; until
// then (and on the desktop, always) `view` is null.
class NativeViewBinding : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(
        QString viewClassName READ viewClassName WRITE setViewClassName NOTIFY viewClassNameChanged)
    Q_PROPERTY(NativeObjectBridge *view READ view NOTIFY viewChanged)
    Q_PROPERTY(QQmlScriptString onCreateView READ onCreateView WRITE setOnCreateView)

public:
    explicit NativeViewBinding(QQuickItem *parent = nullptr);
    ~NativeViewBinding() override;

    QString viewClassName() const { return m_viewClassName; }
    void setViewClassName(const QString &viewClassName);

    NativeObjectBridge *view() const { return m_view; }
    // For platform code, once the script has built the view.
    void setView(NativeObjectBridge *view);

    QQmlScriptString onCreateView() const { return m_onCreateView; }
    void setOnCreateView(const QQmlScriptString &script);

signals:
    void viewClassNameChanged(const QString &viewClassName);
    void viewChanged(NativeObjectBridge *viewBridge);
    void viewCreated();

private:
    QString m_viewClassName;
    QPointer<NativeObjectBridge> m_view;
    QQmlScriptString m_onCreateView;
};
