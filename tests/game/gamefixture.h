#pragma once

// An engine prepared the way the application prepares its own, and QML scenes built in it
// from text, for the game item tests.
#include "sarvoapplication.h"
#include "tundoscheduler.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

class GameFixture
{
public:
    GameFixture()
    {
        m_application = std::make_unique<SarvoApplication>();
        m_application->setPreservePlatformFonts(true);
        m_engine = std::make_unique<QQmlEngine>();
        // Preparing the engine puts the default message handler back; the test's own handler
        // must stay for the expected warnings to be checked.
        const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(testHandler);
        m_application->initialize(m_engine.get());
        qInstallMessageHandler(testHandler);
    }

    ~GameFixture()
    {
        m_engine.reset();
        m_application.reset();
    }

    QQmlEngine *engine() const { return m_engine.get(); }

    TundoScheduler *scheduler() const
    {
        return qobject_cast<TundoScheduler *>(
            m_engine->rootContext()->contextProperty("tundoScheduler").value<QObject *>());
    }

    // Creates the scene; the caller owns it. A QML error fails the calling test.
    QObject *create(const QByteArray &qml, const QUrl &url = QUrl("qrc:/scene.qml"))
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Sarvo\n" + qml, url);
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errors();
        return object;
    }

private:
    std::unique_ptr<SarvoApplication> m_application;
    std::unique_ptr<QQmlEngine> m_engine;
};
