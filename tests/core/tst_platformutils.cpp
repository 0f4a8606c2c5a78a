/*
 * Launches a separate probe program with a chosen working directory, environment and command line,
 * and compares the JSON it prints with the expected facts about application, platform, screens,
 * language and device. The data functions supply what varies, runProbe() turns it into one
 * finished process, and the test functions read the returned ProbeRun. They check its finished
 * flag first, because a failed run can leave an empty report whose missing values read as empty
 * strings, which some cases expect. Cases that depend on outside tools or on network hardware skip
 * themselves when these are not available.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one run left behind. The facts are the object nested in the report under that key, and
// finished means more than an ended process: it ended in time, without a crash and with exit code
// 0.
struct ProbeRun
{
    QJsonObject report;
    QJsonObject facts;
    QString stdErr;
    bool finished = false;
};

struct ProbeSetup
{
    QByteArray config; // qml/config.json of the working directory; none when null
    QStringList args;
    QStringList env; // NAME=value; a NAME without "=" is removed
    QStringList wrapper; // a command that runs the probe
};

ProbeRun runProbe(const ProbeSetup &setup)
{
    // Declared before the process and so destroyed after it: a probe that is still running after
    // the timeout is killed before its working directory is removed.
    QTemporaryDir dir;
    // Null and empty differ here: an empty but non-null array would still create the file.
    // applicationFacts() uses the same null test to decide whether the warning about a missing
    // file is due.
    if (!setup.config.isNull()) {
        QDir(dir.path()).mkpath("qml");
        QFile file(dir.filePath("qml/config.json"));
        file.open(QIODevice::WriteOnly);
        file.write(setup.config);
    }
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Entries change the inherited environment in list order, so a later one overrides an earlier
    // one. Splitting at the first "=" leaves any others in the value:
    // "QT_QPA_PLATFORM=offscreen:configfile=/a" sets "offscreen:configfile=/a".
    for (const QString &entry : setup.env) {
        const int eq = entry.indexOf('=');
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    // The wrapper's words come first, so it gets the probe and its arguments as its own: {
    // "unshare", "-rn" } with "--core" runs unshare with -rn, the probe's path and --core. Without
    // a wrapper the probe's path is the first word and becomes the program.
    QStringList command = setup.wrapper;
    command.append(PLATFORMUTILSPROBE_PATH);
    command.append(setup.args);
    // The argument list is passed by reference, so start() sees it after takeFirst() has removed
    // the program, whichever of the two is evaluated first.
    process.start(command.takeFirst(), command);
    ProbeRun run;
    // A program that could not start, or that still runs after 60 seconds, fails the wait, and the
    // exit checks are then not reached.
    run.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    run.report = QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
    run.facts = run.report.value("facts").toObject();
    run.stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Returns the address of the first interface, in Qt's listing order, that is neither loopback nor
// without a hardware address, or an empty string. deviceUuidIsStable() hashes it, so that test
// relies on the probe settling on the same interface.
QString firstHardwareAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack)
            && !interface.hardwareAddress().isEmpty())
            return interface.hardwareAddress();
    }
    return QString();
}

// Asks the system's own tool, which gives platformAndUserAgent() a value that does not come from
// the probe. If uname cannot run the result is empty, and the caller rejects that.
QString machineName()
{
    QProcess uname;
    uname.start("uname", { "-m" });
    uname.waitForFinished();
    return QString::fromLocal8Bit(uname.readAllStandardOutput()).trimmed();
}

// The version code is a JSON number here, yet the facts are expected to give it back as the text
// "201".
const QByteArray kConfig = R"({"title":"Zolu","identifier":"net.example.zolu",
                               "versioncode":201,"versionname":"1.2.0","stage":"test"})";

} // namespace

// Each case runs the facts in a fresh process: the instance, the device identifier and the
// configuration are read once per process, and the locale and screens are fixed at start.
class TestPlatformUtils : public QObject
{
    Q_OBJECT

private slots:
    void interfaceAndInstance();
    void applicationFacts_data();
    void applicationFacts();
    void platformAndUserAgent();
    void screens_data();
    void screens();
    void userLanguage_data();
    void userLanguage();
    void deviceUuidIsStable();
    void deviceUuidWithOnlyLoopback();
};

void TestPlatformUtils::interfaceAndInstance()
{
    const ProbeRun run = runProbe({ QByteArray(), { "--threads" }, {}, {} });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QVERIFY(run.report.value("threadsSeeOneInstance").toBool());
    QVERIFY(run.report.value("sameInstance").toBool());
    QVERIFY(run.report.value("parentless").toBool());
    // The lists are compared element by element, so a method that is added, removed or merely
    // moved in the probe's report fails this case.
    const QStringList expected { "appId()",          "appTitle()",         "appVersionCode()",
                                 "appVersionName()", "platform()",         "userAgent()",
                                 "deviceUuid()",     "screenResolution()", "screenColors()",
                                 "userLanguage()" };
    QStringList methods;
    for (const QJsonValue &method : run.report.value("methods").toArray())
        methods.append(method.toString());
    QCOMPARE(methods, expected);
}

void TestPlatformUtils::applicationFacts_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected"); // appId, appTitle, versionCode, versionName

    QTest::newRow("prepared engine") << kConfig << QStringList { "--app" }
                                     << QStringList { "net.example.zolu", "Zolu", "201", "1.2.0" };
    // The same document as in the row above: without "--app" only the title changes to the
    // executable's name, while identifier and versions still come from the document.
    QTest::newRow("without the engine the executable names the application")
        << kConfig << QStringList()
        << QStringList { "net.example.zolu", "platformutilsprobe", "201", "1.2.0" };
    QTest::newRow("version code as text in the document")
        << QByteArray(R"({"identifier":"a.b","versioncode":"7","versionname":"7"})")
        << QStringList() << QStringList { "a.b", "platformutilsprobe", "7", "7" };
    // Qt names an application whose name is set empty after its executable.
    QTest::newRow("no version code")
        << QByteArray(R"({"identifier":"a.b","versionname":"1"})") << QStringList { "--app" }
        << QStringList { "a.b", "platformutilsprobe", "", "1" };
    // QByteArray() is null, so runProbe() writes no file at all.
    QTest::newRow("no document") << QByteArray() << QStringList { "--app" }
                                 << QStringList { "", "platformutilsprobe", "", "" };
}

void TestPlatformUtils::applicationFacts()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    const ProbeRun run = runProbe({ config, args, {}, {} });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QCOMPARE(run.facts.value("appId").toString(), expected.at(0));
    QCOMPARE(run.facts.value("appTitle").toString(), expected.at(1));
    QCOMPARE(run.facts.value("appVersionCode").toString(), expected.at(2));
    QCOMPARE(run.facts.value("appVersionName").toString(), expected.at(3));
    // Checked in both directions: the warning must appear when there is no document and must be
    // absent when there is one.
    QCOMPARE(run.stdErr.contains("Sarvo [WARNING]: Can't find config.json file"), config.isNull());
}

void TestPlatformUtils::platformAndUserAgent()
{
    const ProbeRun run = runProbe({ kConfig, {}, {}, {} });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QCOMPARE(run.facts.value("platform").toString(), QString("linux"));
    const QString machine = machineName();
    QVERIFY(!machine.isEmpty());
    QCOMPARE(run.facts.value("userAgent").toString(),
             QString("Mozilla/5.0 (X11; Linux %1)").arg(machine));
}

void TestPlatformUtils::screens_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("screens"); // offscreen screen configuration, if any
    // Holds two kinds of entries, which screens() sorts apart: those with "=" go to the
    // environment, the others to the probe's command line.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("wrapper");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("colors");

    QTest::newRow("offscreen 1366x768")
        << "offscreen"
        << QByteArray(R"({"screens":[{"name":"a","x":0,"y":0,"width":1366,"height":768,
                             "logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
        << QStringList() << QStringList() << "1366x768"
        << "32-bits";
    // The second screen is larger and lies to the right, so neither the largest screen nor the
    // joined width of 1024 + 1920 = 2944 would pass for the first one.
    QTest::newRow("first of two screens") << "offscreen" << QByteArray(R"({"screens":[
                  {"name":"a","x":0,"y":0,"width":1024,"height":600,"logicalDpi":96,
                   "logicalBaseDpi":96,"dpr":1},
                  {"name":"b","x":1024,"y":0,"width":1920,"height":1080,"logicalDpi":96,
                   "logicalBaseDpi":96,"dpr":1}]})")
                                          << QStringList() << QStringList() << "1024x600"
                                          << "32-bits";
    // The option -a lets xvfb-run look for a free server number, and -s hands the screen size and
    // depth to the server.
    QTest::newRow("X server of 24 bits")
        << "xcb" << QByteArray() << QStringList()
        << QStringList { "xvfb-run", "-a", "-s", "-screen 0 1280x800x24" } << "1280x800"
        << "24-bits";
    // 1280x800 divided by the factor 2 gives 640x400; the colour depth is not affected.
    QTest::newRow("logical size under a scale factor")
        << "xcb" << QByteArray() << QStringList { "QT_SCALE_FACTOR=2" }
        << QStringList { "xvfb-run", "-a", "-s", "-screen 0 1280x800x24" } << "640x400"
        << "24-bits";
    // With "--core" both screen facts have to be empty strings.
    QTest::newRow("console application")
        << "offscreen" << QByteArray() << QStringList { "--core" } << QStringList() << ""
        << "";
}

void TestPlatformUtils::screens()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, screens);
    QFETCH(QStringList, args);
    QFETCH(QStringList, wrapper);
    QFETCH(QString, resolution);
    QFETCH(QString, colors);

    // Only the rows on an X server name a wrapper, so the offscreen rows are not skipped here.
    if (!wrapper.isEmpty() && QStandardPaths::findExecutable(wrapper.first()).isEmpty())
        QSKIP("no X server to run");
    // Separate from the directory that runProbe() makes, and it has to outlive that call because
    // the probe's platform plugin reads the screen file from it.
    QTemporaryDir dir;
    QString qpa = platform;
    if (!screens.isNull()) {
        QFile file(dir.filePath("screens.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(screens);
        qpa += ":configfile=" + file.fileName();
    }
    QStringList env { "QT_QPA_PLATFORM=" + qpa };
    QStringList probeArgs;
    for (const QString &arg : args)
        (arg.contains('=') ? env : probeArgs).append(arg);
    const ProbeRun run = runProbe({ kConfig, probeArgs, env, wrapper });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QCOMPARE(run.facts.value("screenResolution").toString(), resolution);
    QCOMPARE(run.facts.value("screenColors").toString(), colors);
}

void TestPlatformUtils::userLanguage_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("expected");

    // Bare names remove what the machine itself has set. They must stand before a row's own
    // entries, since runProbe() applies the list in order and would otherwise remove those too.
    const QStringList clear { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };
    QTest::newRow("German") << clear + QStringList { "LC_ALL=de_DE.UTF-8" } << "de";
    // LANGUAGE outranks LC_ALL, and only the language part of its first entry remains: "pt_BR:en"
    // gives "pt", not "de".
    QTest::newRow("language list starting with pt-BR")
        << clear + QStringList { "LANGUAGE=pt_BR:en", "LC_ALL=de_DE.UTF-8" } << "pt";
    QTest::newRow("LANG alone") << clear + QStringList { "LANG=en_GB.UTF-8" } << "en";
    // The category's own variable outranks LANG, so the result is "fr" and not "en".
    QTest::newRow("messages category")
        << clear + QStringList { "LANG=en_US.UTF-8", "LC_MESSAGES=fr_FR.UTF-8" } << "fr";
    QTest::newRow("POSIX locale") << clear + QStringList { "LC_ALL=C.UTF-8" } << "C";
}

void TestPlatformUtils::userLanguage()
{
    QFETCH(QStringList, env);
    QFETCH(QString, expected);
    const ProbeRun run = runProbe({ kConfig, {}, env, {} });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QCOMPARE(run.facts.value("userLanguage").toString(), expected);
}

// The identifier does not reveal the address, and it is the same in every run.
void TestPlatformUtils::deviceUuidIsStable()
{
    const QString address = firstHardwareAddress();
    if (address.isEmpty())
        QSKIP("this machine has no network interface with a hardware address");
    // The identifier is expected to be the decimal text of Qt's hash of the address. The seed is
    // given as 0 because Qt's global hash seed normally differs from process to process, which
    // would change the result with each run.
    const QString expected = QString::number(quint64(qHash(QStringView(address), 0)));

    const ProbeRun first = runProbe({ kConfig, {}, {}, {} });
    // The second run also passes "--core", so the identifier must not depend on that mode either.
    const ProbeRun second = runProbe({ kConfig, { "--core" }, {}, {} });
    QVERIFY2(first.finished && second.finished, qPrintable(first.stdErr + second.stdErr));
    QCOMPARE(first.facts.value("deviceUuid").toString(), expected);
    QCOMPARE(first.report.value("deviceUuidAgain").toString(), expected);
    QCOMPARE(second.facts.value("deviceUuid").toString(), expected);
    QVERIFY(!expected.contains(address));
}

// A network namespace of its own holds nothing but the loopback interface.
void TestPlatformUtils::deviceUuidWithOnlyLoopback()
{
    QProcess check;
    // Tries the same options on a trivial command first, so that a system which does not permit
    // namespaces leads to a skip and not to a failure.
    check.start("unshare", { "-rn", "true" });
    if (!check.waitForFinished() || check.exitStatus() != QProcess::NormalExit
        || check.exitCode() != 0)
        QSKIP("cannot create a network namespace here");
    // With no hardware address to hash, the identifier has to be empty, also when it is asked for
    // again.
    const ProbeRun run = runProbe({ kConfig, { "--core" }, {}, { "unshare", "-rn" } });
    QVERIFY2(run.finished, qPrintable(run.stdErr));
    QCOMPARE(run.facts.value("deviceUuid").toString(), QString());
    QCOMPARE(run.report.value("deviceUuidAgain").toString(), QString());
}

// This process needs no GUI of its own, since the screens under test exist only for the probe.
QTEST_GUILESS_MAIN(TestPlatformUtils)
#include "tst_platformutils.moc"
