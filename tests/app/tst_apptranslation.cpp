// The application's texts in the user's language: the system language or the one chosen in
// the settings, kept across restarts. Each language check runs in a process of its own,
// since the language is chosen when the application object is created.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Runs a probe program as a child process under a given locale and compares the language and
// sample texts it reports as JSON with the expected ones. init() picks a fresh settings name that
// probe() hands to each child, so probes within one case see the same stored choice while separate
// cases start without one. The translation files are checked apart from this, by letting lupdate
// refresh a temporary copy and looking at what changed.
class TestAppTranslation : public QObject
{
    Q_OBJECT

private:
    // An answer that is not JSON comes back as an empty object, so "active" then reads as an empty
    // string and the caller's comparison fails.
    QJsonObject probe(const QString &locale, const QStringList &arguments = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZOLU_TEST_KEYCHAIN_NAME"), m_keychainName);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        // LANGUAGE takes precedence over LC_ALL and LANG for message languages; a value inherited
        // from the tester's shell would override the locale under test.
        environment.remove(QStringLiteral("LANGUAGE"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZOLUPROBE_PATH),
                      QStringList{ QStringLiteral(LANGUAGE_PROBE_PATH) } + arguments);
        if (!process.waitForFinished(90000))
            process.kill();
        const QByteArray log = process.readAllStandardError();
        if (process.exitCode() != 0)
            qWarning().noquote() << log;
        // Only the last line is parsed, so earlier output does no harm. Without trimmed(), a final
        // newline would make the last piece empty.
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last()).object();
    }

    // Keeps the order of the JSON array, which the callers rely on when they compare whole lists
    // or only the first text.
    static QStringList texts(const QJsonObject &result)
    {
        QStringList list;
        for (const QJsonValue &value : result.value(QStringLiteral("texts")).toArray())
            list << value.toString();
        return list;
    }

    QString m_keychainName;

private slots:
    // Qt Test calls this before each test function and again for each data row.
    void init()
    {
        // Each case starts as a first run: its own name in the platform settings store.
        m_keychainName = QStringLiteral("ZoluLanguage-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void followsTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("texts");

        const QStringList german{ "Suche", "Cache leeren", "Vorgang", "Aufgewendete Zeit:" };
        const QStringList english{ "Search", "Clear cache", "Issues", "Time Spent:" };
        QTest::newRow("German") << "de_DE.UTF-8" << "de_DE" << german;
        QTest::newRow("Austrian German") << "de_AT.UTF-8" << "de_DE" << german;
        QTest::newRow("English") << "en_US.UTF-8" << "en_EN" << english;
        QTest::newRow("British English") << "en_GB.UTF-8" << "en_EN" << english;
        QTest::newRow("neither: English") << "fr_FR.UTF-8" << "en_EN" << english;
    }

    void followsTheSystemLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, active);
        QFETCH(QStringList, texts);

        const QJsonObject result = probe(locale);
        QCOMPARE(result.value(QStringLiteral("active")).toString(), active);
        // The class name is needed because the fetched local variable "texts" hides the method.
        QCOMPARE(TestAppTranslation::texts(result), texts);
    }

    void chosenLanguageIsKeptAcrossRestarts()
    {
        const QJsonObject chosen = probe(QStringLiteral("en_US.UTF-8"),
                                         { QStringLiteral("choose"), QStringLiteral("de_DE") });
        QCOMPARE(chosen.value(QStringLiteral("active")).toString(), QStringLiteral("de_DE"));

        // The locale is English and no choice is passed, so German can only come from what the
        // previous process stored.
        const QJsonObject restarted = probe(QStringLiteral("en_US.UTF-8"));
        QCOMPARE(restarted.value(QStringLiteral("active")).toString(), QStringLiteral("de_DE"));
        QCOMPARE(texts(restarted).first(), QStringLiteral("Suche"));

        const QJsonObject back = probe(QStringLiteral("en_US.UTF-8"),
                                       { QStringLiteral("choose"), QStringLiteral("en_EN") });
        QCOMPARE(texts(back).first(), QStringLiteral("Search"));
        // Under an English locale "Search" would also appear with nothing stored; a German locale
        // shows that the English choice itself was kept.
        QCOMPARE(texts(probe(QStringLiteral("de_DE.UTF-8"))).first(), QStringLiteral("Search"));
    }

    // Every translatable text of the application's documents has a translation in both files:
    // updating copies of the files from the sources adds nothing unfinished and drops nothing.
    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("German") << "de_DE.ts";
        QTest::newRow("English") << "en_EN.ts";
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, file);
        const QString source = QStringLiteral(ZOLU_QML_DIR "/translations/") + file;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(file);
        QVERIFY(QFile::copy(source, copy));
        // QFile::copy takes over the source's permissions, and lupdate could not rewrite a copy of
        // a read-only file.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

        QProcess lupdate;
        lupdate.start(QStringLiteral(LUPDATE_PATH),
                      { QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                        QStringLiteral("none"), QStringLiteral(ZOLU_QML_DIR),
                        QStringLiteral("-ts"), copy });
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        QFile updated(copy);
        QVERIFY(updated.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(updated.readAll());
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QString committed = QString::fromUtf8(original.readAll());

        // Captures the source text, so a failure names it: an entry with source "Search" and type
        // "unfinished" puts "Search" in the list.
        const QRegularExpression unfinished(
                QStringLiteral("<source>([^<]*)</source>\\s*<translation type=\"(unfinished|vanished|obsolete)\""));
        QStringList missing;
        for (auto it = unfinished.globalMatch(text); it.hasNext();)
            missing << it.next().captured(1);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
        // With -no-obsolete, a text gone from the sources is removed rather than marked, so only
        // the count reveals it: 200 committed entries would become 199.
        QCOMPARE(text.count(QStringLiteral("<message>")),
                 committed.count(QStringLiteral("<message>")));
    }
};

// No display is needed, since the translated application object lives in the child process.
QTEST_GUILESS_MAIN(TestAppTranslation)
#include "tst_apptranslation.moc"
