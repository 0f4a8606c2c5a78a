#include "nativeutils.h"
#include "sarvoapplication.h"

#include <QApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

// NativeUtils as the application publishes it: one object under three names, owned by the
// application object and not by any engine.
class TestNativeUtilsRegistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zeroConfIsTheContextObject();
    void edgeInsetMetaType();
    void statusBarHiddenFromTheStart();
    void outlivesTheEngine();
    void zeroConfWithoutNativeUtils();

private:
    QVariantList evaluate(QQmlEngine *engine, const QByteArray &expressions);

    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
};

void TestNativeUtilsRegistration::initTestCase()
{
    m_application = new SarvoApplication(this);
    m_engine = new QQmlEngine;
    // System puts Qt's default message handler back in the test stage; keep QTest's.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
}

QVariantList TestNativeUtilsRegistration::evaluate(QQmlEngine *engine,
                                                   const QByteArray &expressions)
{
    QQmlComponent component(engine);
    component.setData("import QtQml\nimport Sarvo 4.0\nQtObject { property var result\n"
                      "Component.onCompleted: result = ["
                          + expressions + "] }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errorString();
        return QVariantList();
    }
    return object->property("result").toList();
}

// Reached through ZeroConf alone, so that nothing but its provider decides who owns it when
// the engine goes (the QML tests check NativeUtils === ZeroConf === nativeUtils).
void TestNativeUtilsRegistration::zeroConfIsTheContextObject()
{
    const QVariantList names = evaluate(m_engine, "ZeroConf, nativeUtils");
    QCOMPARE(names.size(), 2);
    auto *nativeUtils = qobject_cast<NativeUtils *>(names.at(0).value<QObject *>());
    QVERIFY(nativeUtils);
    QCOMPARE(names.at(1).value<QObject *>(), nativeUtils);
    QCOMPARE(nativeUtils->parent(), m_application);
    QCOMPARE(m_application->findChildren<NativeUtils *>().size(), 1);
}

void TestNativeUtilsRegistration::edgeInsetMetaType()
{
    QCOMPARE(QMetaType::fromName("EdgeInset"), QMetaType::fromType<EdgeInset>());
    QCOMPARE(evaluate(m_engine, "nativeUtils.safeAreaInsets.top, nativeUtils.safeAreaInsets.right"),
             (QVariantList { 0.0, 0.0 }));
}

void TestNativeUtilsRegistration::statusBarHiddenFromTheStart()
{
    QCOMPARE(m_engine->rootContext()->contextProperty(QStringLiteral("platformStatusBarVisible")),
             QVariant(false));
}

void TestNativeUtilsRegistration::outlivesTheEngine()
{
    const QPointer<NativeUtils> nativeUtils = m_application->findChild<NativeUtils *>();
    QVERIFY(nativeUtils);
    delete m_engine;
    m_engine = nullptr;
    QVERIFY(nativeUtils);
    // No engine left to hold the status-bar property or a component cache.
    nativeUtils->setStatusBarStyle(NativeUtils::StatusBarStyleBlack);
    nativeUtils->clearComponentCache();
}

void TestNativeUtilsRegistration::zeroConfWithoutNativeUtils()
{
    QQmlEngine engine;
    QObject stranger;
    engine.rootContext()->setContextProperty(QStringLiteral("nativeUtils"), &stranger);
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("\"ZeroConf\" is not available")));
    const QVariantList result = evaluate(&engine, "ZeroConf");
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.at(0).value<QObject *>(), nullptr);
}

QTEST_MAIN(TestNativeUtilsRegistration)
#include "tst_nativeutilsregistration.moc"
