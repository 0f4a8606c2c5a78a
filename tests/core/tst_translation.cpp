/*
 * Checks which translation TundoTranslation picks for an asked language, what it stores, and how
 * changes reach its nested instance. Most cases use objects in this process. Those about a later
 * start or the system locale run a probe program and compare the one line it prints, because a new
 * process reads settings and locale afresh.
 */
#include "tundotranslation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

QString runProbe(const QStringList &args, const QString &locale = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty locale leaves the environment as it is. LC_ALL takes precedence over LANG and the
    // single LC_ variables, so setting it is enough.
    if (!locale.isEmpty())
        env.insert("LC_ALL", locale);
    process.setProcessEnvironment(env);
    process.start(TRANSLATIONPROBE_PATH, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The two folders differ in the English fallback: kFull has it and kGermanOnly does not.
const QString kFull = QStringLiteral(TRANSLATIONS_DIR "/full");
const QString kGermanOnly = QStringLiteral(TRANSLATIONS_DIR "/germanonly");

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fallbackChain_data();
    void fallbackChain();
    void nestedInstanceFollows();
    void nestedInstanceGoesWithItsOwner();
    void useSystemLanguageUnchangedEmitsNothing();
    void choicePersistsAcrossProcesses();
    void systemLanguageWins();
};

void TestTranslation::initTestCase()
{
    // A QSettings object made without arguments stores its values under these names, so they have
    // to be set before the first one is used.
    QCoreApplication::setOrganizationDomain("net.zolu.test");
    QCoreApplication::setApplicationName("TranslationTest");
}

void TestTranslation::fallbackChain_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("active");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("text");

    // The rows follow the order of the search: the exact name, then the same language (de_AT finds
    // de_DE), then English (fr_FR ends at en_EN). If that fails too, the source text "Hello"
    // stays.
    QTest::newRow("exact") << kFull << "de_DE" << "de_DE" << true << "Guten Tag";
    QTest::newRow("same prefix") << kFull << "de_AT" << "de_DE" << true << "Guten Tag";
    QTest::newRow("language only") << kFull << "de" << "de_DE" << true << "Guten Tag";
    QTest::newRow("english fallback") << kFull << "fr_FR" << "en_EN" << true << "Good day";
    QTest::newRow("nothing fits") << kGermanOnly << "fr_FR" << "" << false << "Hello";
    QTest::newRow("missing folder") << QString(TRANSLATIONS_DIR "/none") << "de_DE" << ""
                                    << false << "Hello";
}

void TestTranslation::fallbackChain()
{
    QFETCH(QString, folder);
    QFETCH(QString, asked);
    QFETCH(QString, active);
    QFETCH(bool, loaded);
    QFETCH(QString, text);

    TundoTranslation translation(nullptr, false);
    translation.setTranslationFolder(folder);
    QSignalSpy activeChanged(&translation, &TundoTranslation::activeLanguageChanged);
    QSignalSpy languageChanged(&translation, &TundoTranslation::languageChanged);
    QCOMPARE(translation.selectLanguage(asked), loaded);
    QCOMPARE(translation.activeLanguage(), active);
    // The request is stored, not the result: de_AT stays de_AT while de_DE is active.
    QCOMPARE(QSettings().value("currentLanguage").toString(), asked);
    QCOMPARE(QCoreApplication::translate("Probe", "Hello"), text);
    // One signal each is expected even in the rows where nothing could be loaded.
    QCOMPARE(activeChanged.size(), 1);
    QCOMPARE(languageChanged.size(), 1);
    QCOMPARE(translation.language(), QString());
}

void TestTranslation::nestedInstanceFollows()
{
    TundoTranslation translation(nullptr, false);
    TundoTranslation *sdk = translation.nested();
    QVERIFY(sdk);
    QVERIFY(!sdk->nested());
    QCOMPARE(sdk->translationFolder(), QString("qml/Sarvo/translations"));
    QCOMPARE(translation.translationFolder(), QString("i18n"));
    // The two instances start with different folders, so the nested one gets its own before the
    // outer one selects a language.
    sdk->setTranslationFolder(kFull);
    translation.selectLanguage("de_DE");
    QCOMPARE(sdk->activeLanguage(), QString("de_DE"));
}

void TestTranslation::nestedInstanceGoesWithItsOwner()
{
    // Without an application object nobody else would delete the SDK's translations.
    auto *translation = new TundoTranslation(nullptr, false);
    // QPointer becomes null when its object is deleted, so the check after the delete never
    // touches freed memory.
    QPointer<TundoTranslation> sdk = translation->nested();
    QVERIFY(sdk);
    QCOMPARE(sdk->parent(), translation);
    delete translation;
    QVERIFY(sdk.isNull());
}

void TestTranslation::useSystemLanguageUnchangedEmitsNothing()
{
    TundoTranslation translation(nullptr, false);
    QSignalSpy own(&translation, &TundoTranslation::useSystemLanguageChanged);
    QSignalSpy nested(translation.nested(), &TundoTranslation::useSystemLanguageChanged);
    // Passing the current value must stay silent on both instances. The second call flips it, and
    // then each has to emit once.
    translation.setUseSystemLanguage(translation.useSystemLanguage());
    QCOMPARE(own.size(), 0);
    QCOMPARE(nested.size(), 0);
    translation.setUseSystemLanguage(!translation.useSystemLanguage());
    QCOMPARE(own.size(), 1);
    QCOMPARE(nested.size(), 1);
    translation.setUseSystemLanguage(false);
}

void TestTranslation::choicePersistsAcrossProcesses()
{
    QCOMPARE(runProbe({ kFull, "select", "de_AT" }),
             QString("active=de_DE ok=1 stored=de_AT text=Guten Tag"));
    // This second process is given no language: it has to find de_AT in the settings and resolve
    // it to de_DE again.
    QCOMPARE(runProbe({ kFull, "report" }), QString("active=de_DE ok=1 stored=de_AT text=Guten Tag"));
}

// The locale de_CH leads to de_DE by the shared language; fr_FR would have led to English.
void TestTranslation::systemLanguageWins()
{
    // With the system language followed, the argument only decides what is stored.
    QCOMPARE(runProbe({ kFull, "system", "fr_FR" }, "de_CH.UTF-8"),
             QString("active=de_DE ok=1 stored=fr_FR text=Guten Tag"));
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
