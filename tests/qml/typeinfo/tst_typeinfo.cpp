#include "sarvoapplication.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/private/qqmlmetatype_p.h>

// The type information the resources hold beside the Sarvo module's qmldir describes exactly
// what the application registers: every C++ type the engine knows under `Sarvo` 4.0 is
// described, nothing else is, and each is as creatable and as singular as registered.
class TestTypeInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qmldirNamesTheFile();
    void describedTypesAreRegistered();
    void registeredTypesAreDescribed();

private:
    struct Described
    {
        bool singleton = false;
        bool creatable = true;
    };

    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
    QHash<QString, Described> m_described;
};

void TestTypeInfo::initTestCase()
{
    m_application = new SarvoApplication(this);
    m_engine = new QQmlEngine(this);
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);

    QFile file(QStringLiteral(":/qml/Sarvo/sarvo.qmltypes"));
    QVERIFY2(file.open(QIODevice::ReadOnly), "sarvo.qmltypes is not in the resources");
    const QString text = QString::fromUtf8(file.readAll());
    // Components sit at the first level of the module, their members deeper.
    const QStringList components = text.split(QStringLiteral("\n    Component {"));
    static const QRegularExpression exports(QStringLiteral("\n        exports: \\[([^\\]]*)\\]"));
    static const QRegularExpression name(QStringLiteral("\"Sarvo/(\\w+) 4\\.0\""));
    for (const QString &component : components) {
        const QRegularExpressionMatch match = exports.match(component);
        if (!match.hasMatch())
            continue;
        Described described;
        described.singleton = component.contains(QLatin1String("\n        isSingleton: true"));
        described.creatable = !component.contains(QLatin1String("\n        isCreatable: false"));
        auto names = name.globalMatch(match.captured(1));
        while (names.hasNext())
            m_described.insert(names.next().captured(1), described);
    }
    QVERIFY(!m_described.isEmpty());
}

void TestTypeInfo::qmldirNamesTheFile()
{
    QFile qmldir(QStringLiteral(":/qml/Sarvo/qmldir"));
    QVERIFY(qmldir.open(QIODevice::ReadOnly));
    QVERIFY(qmldir.readAll().split('\n').contains("typeinfo sarvo.qmltypes"));
}

void TestTypeInfo::describedTypesAreRegistered()
{
    for (auto it = m_described.cbegin(); it != m_described.cend(); ++it) {
        const QQmlType type = QQmlMetaType::qmlType(it.key(), QStringLiteral("Sarvo"),
                                                    QTypeRevision::fromVersion(4, 0));
        QVERIFY2(type.isValid(), qPrintable(it.key()));
        QCOMPARE(type.isSingleton(), it->singleton);
        // A singleton is never created by a document, whatever the description says.
        if (!type.isSingleton())
            QVERIFY2(type.isCreatable() == it->creatable, qPrintable(it.key()));
    }
}

void TestTypeInfo::registeredTypesAreDescribed()
{
    // The same class registered a second time under another name: a .qmltypes file
    // describes a class once.
    const QStringList undescribed { QStringLiteral("ZeroConf") };
    int registered = 0;
    const QList<QQmlType> types = QQmlMetaType::qmlAllTypes();
    for (const QQmlType &type : types) {
        if (type.module() != QLatin1String("Sarvo") || type.isComposite()
            || type.elementName().isEmpty() || undescribed.contains(type.elementName()))
            continue;
        ++registered;
        QVERIFY2(m_described.contains(type.elementName()), qPrintable(type.elementName()));
    }
    QCOMPARE(registered, m_described.size());
}

QTEST_MAIN(TestTypeInfo)
#include "tst_typeinfo.moc"
