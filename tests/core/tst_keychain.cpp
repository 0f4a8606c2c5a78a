/*
 * Stores, reads and removes keychain values through a small probe program and checks what comes
 * back. run() starts the probe with a scope and an operation and collects its exit code, output
 * and errors; set(), get() and clear() build on it and also demand that nothing was written to the
 * error stream. Values travel as hex in both directions. Each test has a temporary home directory
 * for its probes, which is searched afterwards for values written in plain form.
 */
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each operation runs in a process of its own, so a value read back has come from the
// desktop's secret service and not from anything the writing process held.
namespace {

// The three names that entries are kept apart by. The field order matters: scopedToApplication()
// fills it by position, and run() passes the names to the probe in this order.
struct Scope
{
    QString organization = QStringLiteral("Sarvo Tests");
    QString domain = QStringLiteral("org.sarvo.tests");
    QString application = QStringLiteral("keychain");
};

struct ProbeResult
{
    // Stays -1 if the probe did not end in time or crashed.
    int exitCode = -1;
    QString value;
    QByteArray errors;
};

} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripAcrossProcesses_data();
    void roundTripAcrossProcesses();
    void neverSetReadsEmpty();
    void overwriteKeepsOneEntry();
    void clearMissingIsQuiet();
    void scopedToApplication_data();
    void scopedToApplication();
    void nothingInTheClearWithoutSecretService();

private:
    ProbeResult run(const Scope &scope, const QStringList &operation,
                    const QString &busAddress = QString());
    void set(const Scope &scope, const QString &identifier, const QString &value);
    QString get(const Scope &scope, const QString &identifier);
    void clear(const Scope &scope, const QString &identifier);
    bool homeHolds(const QByteArray &bytes) const;

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_identifierPrefix;
};

void TestKeychain::initTestCase()
{
    // Skipping here skips all tests of the class, so none of them touches a user's own keyring.
    if (qEnvironmentVariableIsEmpty("SARVO_TEST_KEYRING"))
        QSKIP("needs the private keyring that tools/with-keyring.sh starts "
              "(run the tests through tools/run-tests.sh)");
    // Entries outlive the test process inside the keyring, so every run names its own.
    m_identifierPrefix = QStringLiteral("tst-%1-").arg(QCoreApplication::applicationPid());
}

void TestKeychain::init()
{
    // Runs before each test and each data row; replacing the old directory object also deletes
    // that directory with its contents.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

ProbeResult TestKeychain::run(const Scope &scope, const QStringList &operation,
                              const QString &busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A home of its own per probe, so that anything a probe writes to disk can be searched.
    const QString home = m_home->path();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Without an address the probe inherits the session bus of the test's own environment.
    if (!busAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);

    QProcess probe;
    probe.setProcessEnvironment(environment);
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    probe.start(QStringLiteral(KEYCHAINPROBE_PATH),
                QStringList { scope.organization, scope.domain, scope.application } + operation);
    ProbeResult result;
    // After a minute the empty result with exit code -1 is returned, which no caller takes for
    // success.
    if (!probe.waitForFinished(60000))
        return result;
    // The exit code means nothing after a crash, so that case is mapped to -1.
    result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    // Hex keeps line breaks and NUL characters intact on the way: "a", NUL, "b" arrives as 610062.
    // trimmed() drops whitespace around the digits, not from the value.
    result.value = QString::fromUtf8(QByteArray::fromHex(probe.readAllStandardOutput().trimmed()));
    result.errors = probe.readAllStandardError();
    return result;
}

void TestKeychain::set(const Scope &scope, const QString &identifier, const QString &value)
{
    // A command line argument cannot hold a NUL character, so the value is passed as hex.
    const ProbeResult result = run(
        scope, { QStringLiteral("set"), identifier, QString::fromLatin1(value.toUtf8().toHex()) });
    // A failed comparison leaves only this helper; the test is marked as failed, but the caller
    // carries on.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errors, QByteArray());
}

QString TestKeychain::get(const Scope &scope, const QString &identifier)
{
    const ProbeResult result = run(scope, { QStringLiteral("get"), identifier });
    // QCOMPARE cannot be used in a function that returns a value. The text returned instead
    // matches no expected value, so the caller's comparison fails and shows the probe's errors.
    if (result.exitCode != 0 || !result.errors.isEmpty())
        return QStringLiteral("<probe failed: %1>").arg(QString::fromUtf8(result.errors));
    return result.value;
}

void TestKeychain::clear(const Scope &scope, const QString &identifier)
{
    const ProbeResult result = run(scope, { QStringLiteral("clear"), identifier });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errors, QByteArray());
}

bool TestKeychain::homeHolds(const QByteArray &bytes) const
{
    // Hidden files are included, since settings and caches are often stored under names with a
    // leading dot.
    QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Finds the bytes only as they stand; an encoded or encrypted copy does not match. Files
        // that cannot be opened are passed over.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return true;
    }
    return false;
}

void TestKeychain::roundTripAcrossProcesses_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("value");

    QTest::newRow("token") << "oauth.refresh"
                           << "rt-5f1c2a9e0b7d4c3a";
    QTest::newRow("unicode") << "password" << QStringLiteral("Grüße, пароль 🙂");
    QTest::newRow("line breaks and quotes") << "multi"
                                            << "line 1\nline \"2\"\r\n\t'3';";
    // The explicit length of 3 is needed, or the string would end at the NUL.
    QTest::newRow("embedded NUL") << "nul" << QString::fromUtf8("a\0b", 3);
    // The different ending shows whether a long value was cut short.
    QTest::newRow("long") << "long" << QString(20000, QLatin1Char('x')) + QStringLiteral("end");
    QTest::newRow("identifier with separators") << "a/b:c d@e"
                                                << "v";
    QTest::newRow("empty identifier") << ""
                                      << "value-of-empty-identifier";
}

void TestKeychain::roundTripAcrossProcesses()
{
    QFETCH(QString, identifier);
    QFETCH(QString, value);
    const Scope scope;
    // The empty identifier has to stay empty to be tested, so it cannot carry the prefix of this
    // run.
    const QString name = identifier.isEmpty() ? identifier : m_identifierPrefix + identifier;
    // Without a prefix the entry is shared between runs, and one that broke off may have left a
    // value behind.
    if (identifier.isEmpty())
        clear(scope, name);

    set(scope, name, value);
    QCOMPARE(get(scope, name), value);
    // Checked after the reading probe too, so a copy made while reading is also found.
    QVERIFY2(!homeHolds(value.toUtf8()), "the value was written to disk in the clear");

    clear(scope, name);
    QCOMPARE(get(scope, name), QString());
}

void TestKeychain::neverSetReadsEmpty()
{
    QCOMPARE(get(Scope(), m_identifierPrefix + QStringLiteral("never-set")), QString());
}

void TestKeychain::overwriteKeepsOneEntry()
{
    const Scope scope;
    const QString name = m_identifierPrefix + QStringLiteral("overwrite");
    set(scope, name, QStringLiteral("first"));
    set(scope, name, QStringLiteral("second"));
    QCOMPARE(get(scope, name), QStringLiteral("second"));
    // One clear has to be enough: if the second set had added an entry instead of replacing the
    // first, "first" could turn up again.
    clear(scope, name);
    QCOMPARE(get(scope, name), QString());
}

void TestKeychain::clearMissingIsQuiet()
{
    // The checks are inside clear(): removing an absent entry exits with 0 and prints nothing.
    clear(Scope(), m_identifierPrefix + QStringLiteral("missing"));
}

void TestKeychain::scopedToApplication_data()
{
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("application");

    QTest::newRow("other application") << "Sarvo Tests"
                                       << "org.sarvo.tests"
                                       << "other";
    QTest::newRow("other organization") << "Other"
                                        << "org.sarvo.tests"
                                        << "keychain";
    QTest::newRow("other domain") << "Sarvo Tests"
                                  << "org.other"
                                  << "keychain";
    // Empty names form a scope of their own and must not act as a wildcard that matches the
    // others.
    QTest::newRow("no names") << ""
                              << ""
                              << "";
}

void TestKeychain::scopedToApplication()
{
    QFETCH(QString, organization);
    QFETCH(QString, domain);
    QFETCH(QString, application);
    const Scope mine;
    const Scope other { organization, domain, application };
    const QString name = m_identifierPrefix + QStringLiteral("scoped");

    set(mine, name, QStringLiteral("mine"));
    // Read before anything is stored under the other scope, so a value here could only be the one
    // of the first scope.
    QCOMPARE(get(other, name), QString());
    set(other, name, QStringLiteral("theirs"));
    clear(other, name);
    // Neither storing nor clearing under the other scope may have touched this entry, although the
    // identifier is the same.
    QCOMPARE(get(mine, name), QStringLiteral("mine"));
    clear(mine, name);
}

void TestKeychain::nothingInTheClearWithoutSecretService()
{
    const Scope scope;
    const QString name = m_identifierPrefix + QStringLiteral("no-service");
    const QString value = QStringLiteral("must-never-reach-a-file-7c41");
    // A socket path inside the fresh home directory where nothing listens, so connecting to the
    // bus fails.
    const QString noBus = QStringLiteral("unix:path=%1/no-bus").arg(m_home->path());

    // Calls run() directly, because set() would reject the warning that is expected here.
    ProbeResult result = run(
        scope, { QStringLiteral("set"), name, QString::fromLatin1(value.toUtf8().toHex()) }, noBus);
    // A missing service is reported as a warning and does not end the probe with an error code.
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.errors.contains("NativeUtils: the secure store did not keep a keychain value:"),
             result.errors.constData());
    // The warning itself must not give the value away either.
    QVERIFY(!result.errors.contains(value.toUtf8()));
    QVERIFY2(!homeHolds(value.toUtf8()), "the value was written to disk in the clear");

    result = run(scope, { QStringLiteral("get"), name }, noBus);
    QCOMPARE(result.exitCode, 0);
    // The unanswered read gives an empty value, the same as for an entry never set; only the
    // warning tells the two apart.
    QCOMPARE(result.value, QString());
    QVERIFY2(result.errors.contains("NativeUtils: the secure store did not answer:"),
             result.errors.constData());

    result = run(scope, { QStringLiteral("clear"), name }, noBus);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(
        result.errors.contains("NativeUtils: the secure store did not remove a keychain value:"));

    // Nor did the attempt reach the real secret service some other way.
    QCOMPARE(get(scope, name), QString());
}

// A core application is enough, as no window or image is involved and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
