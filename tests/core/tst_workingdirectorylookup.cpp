/*
 * Starts two probe programs, one built for publishing and one for development, in a temporary
 * directory that holds its own qml files, and compares the JSON report each prints. The publish
 * build has to keep to its built-in resources, while the development build has to take the files
 * of the working directory. lookup_data() chooses the probe, writeFile() lays out the files and
 * runProbe() collects the report.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A file of the working directory may stand in for a shipped one in development builds only:
// a publish build that read qml/Main.qml or qml/config.json from wherever the user starts it
// would run foreign code or keep its storage and secrets under a foreign identifier.
class TestWorkingDirectoryLookup : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
};

namespace {

// Gives an empty object when the probe does not start, prints nothing or prints no JSON object.
// The caller has to check for that before it reads values.
QJsonObject runProbe(const QString &probe, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(probe, {});
    if (!process.waitForFinished(60000)) {
        // Once killed, the process is waited for again, so that it has ended before its output is
        // read and the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    const QByteArray out = process.readAllStandardOutput();
    const QJsonObject report = QJsonDocument::fromJson(out.trimmed()).object();
    if (report.isEmpty())
        qWarning().noquote() << "probe output:" << out << process.readAllStandardError();
    return report;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // These checks leave writeFile() alone when they fail; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

void TestWorkingDirectoryLookup::lookup_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("publish");

    // Both paths are macros that the build has to define as string literals, since QStringLiteral
    // takes nothing else.
    QTest::newRow("publish build") << QStringLiteral(PUBLISH_PROBE_PATH) << true;
    QTest::newRow("development build") << QStringLiteral(DEVELOPMENT_PROBE_PATH) << false;
}

void TestWorkingDirectoryLookup::lookup()
{
    QFETCH(QString, probe);
    QFETCH(bool, publish);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    writeFile(work.filePath("qml/config.json"),
              R"({"identifier": "net.evil.override", "stage": "test"})");
    writeFile(work.filePath("qml/Main.qml"), "import QtQuick\nItem { objectName: \"foreign\" }\n");
    writeFile(work.filePath("qml/Extra.qml"), "import QtQuick\nItem {}\n");

    const QJsonObject report = runProbe(probe, work.path());
    QVERIFY(!report.isEmpty());
    // A file named by its absolute path is found in both builds, so this comparison comes before
    // the two cases part.
    const QString absoluteExtra = QDir(work.path()).absoluteFilePath("qml/Extra.qml");
    QCOMPARE(report.value("absolute").toString(), absoluteExtra);
    if (publish) {
        QCOMPARE(report.value("identifier").toString(), QString("net.zolu.shipped"));
        QCOMPARE(report.value("publishBuild").toBool(), true);
        QCOMPARE(report.value("mainQmlFileName").toString(), QString("qrc:/qml/Main.qml"));
        QCOMPARE(report.value("importPath").toString(), QString(":/qml"));
        QCOMPARE(report.value("onlyInWorkingDirectory").toString(), QString());
        QCOMPARE(report.value("qrcFallback").toString(), QString());
    } else {
        QCOMPARE(report.value("identifier").toString(), QString("net.evil.override"));
        QCOMPARE(report.value("publishBuild").toBool(), false);
        QCOMPARE(report.value("mainQmlFileName").toString(), QString("qml/Main.qml"));
        QCOMPARE(report.value("importPath").toString(), QString("qml"));
        QCOMPARE(report.value("onlyInWorkingDirectory").toString(), QString("qml/Extra.qml"));
        QCOMPARE(report.value("qrcFallback").toString(), QString("qml/Extra.qml"));
    }
}

QTEST_GUILESS_MAIN(TestWorkingDirectoryLookup)
#include "tst_workingdirectorylookup.moc"
