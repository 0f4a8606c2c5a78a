/*
 * Prepares one SarvoApplication and one QML engine, then checks the result from two sides: the
 * global QML type registry and the engine itself. initTestCase runs first and does the whole
 * setup, and the later tests only query what it left behind. The type check is table driven, with
 * rows for types that must be found and rows for types that must be absent.
 */
#include "sarvoapplication.h"

#include <QApplication>
#include <QQmlEngine>
#include <QTest>
#include <QtQml>

// The core linked on its own, with none of the subsystems that stand on it: it builds, links
// and prepares an engine with its own types and services, and registers none of theirs.
class TestCoreAlone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coreTypesOnly_data();
    void coreTypesOnly();
    void servicesInPlace();

private:
    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
};

void TestCoreAlone::initTestCase()
{
    // Checked before the application object exists: with no registrar set, later registrations
    // cannot come from a subsystem hook.
    QVERIFY(!SarvoApplication::subsystemTypeRegistrar());
    m_application = new SarvoApplication(this);
    m_engine = new QQmlEngine(this);
    // Qt has no getter for the message handler, so it is swapped out to learn its value and put
    // straight back. Restoring it again after initialize() keeps Qt Test's own handling of
    // messages, whatever initialize() installs.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
}

void TestCoreAlone::coreTypesOnly_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("registered");

    QTest::newRow("NativeUtils") << "Sarvo" << "NativeUtils" << true;
    QTest::newRow("System") << "SarvoInternal" << "System" << true;
    QTest::newRow("TundoScheduler") << "Sarvo" << "TundoScheduler" << true;
    QTest::newRow("NativeView") << "Sarvo" << "NativeView" << true;
    QTest::newRow("FpsMeterBase") << "Tundo" << "FpsMeterBase" << true;
    QTest::newRow("connectivity") << "Sarvo" << "WebSocket" << false;
    QTest::newRow("game") << "Sarvo" << "MovementAnimation" << false;
    QTest::newRow("http") << "Sarvo" << "HttpRequest" << false;
    QTest::newRow("models") << "Sarvo" << "JsonListModel" << false;
    QTest::newRow("plugins") << "Sarvo" << "Amplitude" << false;
    QTest::newRow("qml module") << "SarvoInternal" << "DocumentSignature" << false;
}

void TestCoreAlone::coreTypesOnly()
{
    QFETCH(QString, module);
    QFETCH(QString, name);
    QFETCH(bool, registered);
    // qmlTypeId returns -1 for an unknown type, so any id from 0 up means registered. The lookup
    // asks for version 4.0 of the module.
    const int id = qmlTypeId(module.toLatin1().constData(), 4, 0, name.toLatin1().constData());
    QCOMPARE(id >= 0, registered);
}

void TestCoreAlone::servicesInPlace()
{
    QQmlComponent component(m_engine);
    // Strict equality on objects compares identity, so both spellings must lead to the same
    // instance and not merely to two of the same type.
    component.setData("import QtQml\nimport Sarvo 4.0\n"
                      "QtObject { property bool same: System === system\n"
                      "           property bool files: FileUtils === fileUtils }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVERIFY(object->property("same").toBool());
    QVERIFY(object->property("files").toBool());
    // imageProvider returns null for an id that was not added to the engine.
    QVERIFY(m_engine->imageProvider(QStringLiteral("imageasset")));
    QVERIFY(m_engine->imageProvider(QStringLiteral("pdfpage")));
}

QTEST_MAIN(TestCoreAlone)
#include "tst_corealone.moc"
