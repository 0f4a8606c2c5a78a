// The whole IconType table, read from the singleton's properties in declaration order: what
// FontAwesome 4.7.0's published map gives for the glyphs U+F000 to U+F23A.
#include "sarvoapplication.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest>

class TestIconTypeTable : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    SarvoApplication m_application;
    QObject *m_iconType = nullptr;
    QStringList m_names;

private slots:
    void initTestCase()
    {
        m_application.setPreservePlatformFonts(true);
        m_application.initialize(&m_engine);
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQml\nimport Sarvo 4.0\nQtObject { property var icons: IconType }",
            QUrl("qrc:/tst_icontypetable/Holder.qml"));
        QObject *holder = component.create();
        QVERIFY2(holder, qPrintable(component.errorString()));
        holder->setParent(this);
        m_iconType = holder->property("icons").value<QObject *>();
        QVERIFY(m_iconType);
        const QMetaObject *meta = m_iconType->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            m_names.append(QString::fromLatin1(meta->property(i).name()));
    }

    void table()
    {
        QCOMPARE(m_names.size(), 598);
        QCOMPARE(m_names.first(), QStringLiteral("adjust"));
        QCOMPARE(m_names.last(), QStringLiteral("youtubesquare"));

        const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9]*_?$"));
        QHash<int, int> namesPerGlyph;
        for (const QString &name : std::as_const(m_names)) {
            QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
            const QString value = m_iconType->property(name.toLatin1()).toString();
            QCOMPARE(value.size(), 1);
            const int code = value.at(0).unicode();
            QVERIFY2(code >= 0xF000 && code <= 0xF23A, qPrintable(name));
            ++namesPerGlyph[code];
        }
        QCOMPARE(namesPerGlyph.size(), 520);
        int shared = 0;
        int most = 0;
        for (int count : std::as_const(namesPerGlyph)) {
            shared += count > 1 ? 1 : 0;
            most = std::max(most, count);
        }
        QCOMPARE(shared, 63);
        QCOMPARE(most, 5);
    }

    void orderOfPublishedNames_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("arrow-up, arrows") << "arrowup"
                                          << "arrows";
        QTest::newRow("eye-slash, eyedropper") << "eyeslash"
                                               << "eyedropper";
        QTest::newRow("paper-plane, paperclip") << "paperplane"
                                                << "paperclip";
    }

    void orderOfPublishedNames()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(m_names.contains(before));
        QVERIFY(m_names.indexOf(before) < m_names.indexOf(after));
    }

    void namesOfThePublishedMap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        // 4.7.0 publishes these aliases for glyphs of the range.
        QTest::newRow("feed") << "feed" << true;
        QTest::newRow("intersex") << "intersex" << true;
        QTest::newRow("resistance") << "resistance" << true;
        QTest::newRow("ycsquare") << "ycsquare" << true;
        QTest::newRow("ycombinatorsquare") << "ycombinatorsquare" << true;
        // U+F1A7 is pied-piper-pp there; pied-piper moved to U+F2AE, outside the range.
        QTest::newRow("piedpiperpp") << "piedpiperpp" << true;
        QTest::newRow("piedpiper") << "piedpiper" << false;
        QTest::newRow("print") << "print" << false;
        QTest::newRow("try") << "try" << false;
        QTest::newRow("addressbook") << "addressbook" << false;
    }

    void namesOfThePublishedMap()
    {
        QFETCH(QString, name);
        QFETCH(bool, present);
        QCOMPARE(m_names.contains(name), present);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestIconTypeTable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_icontypetable.moc"
