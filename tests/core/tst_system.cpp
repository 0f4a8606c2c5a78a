/*
 * Checks System along two routes. Cases that depend on qml/config.json, the process environment or
 * a fatal message start a probe program through runProbe() and read its JSON report, standard
 * error and exit state. The others call System in this process, mostly on an object that
 * InProcessSystem builds. The probe gives a case its own process and working directory, so a stage
 * or message handler set there can't leak into the next case. Slots ending in _data fill the rows
 * for the slot with the same name without the suffix.
 */
#include "system.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

struct ProbeRun
{
    // Standard output parsed as a JSON object. It is empty when the output is not one, and then
    // value() yields undefined and the conversions give their defaults.
    QJsonObject report;
    QString stdErr;
    int exitCode = 0;
    // Tells a crash from a normal exit; exitCode has a meaning only after a normal one.
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
};

// Runs the probe in a working directory that holds `config` as qml/config.json (no file
// when `config` is null).
ProbeRun runProbe(const QByteArray &config, const QStringList &args = {},
                  const QStringList &extraEnv = {})
{
    // Declared before the process and so destroyed after it: the directory is removed only once
    // the QProcess destructor is done with the probe.
    QTemporaryDir dir;
    // The test is for null, not for empty: QByteArray() means no file, while QByteArray("") is not
    // null and writes an empty file, which the "empty file" row needs.
    if (!config.isNull()) {
        QDir(dir.path()).mkpath("qml");
        // Goes out of scope with this block, which flushes and closes the file before the probe
        // starts.
        QFile file(dir.filePath("qml/config.json"));
        file.open(QIODevice::WriteOnly);
        file.write(config);
    }
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : extraEnv) {
        // Splits at the first '=', so a value may hold more of them. In SARVO_PROBE_NUMBER=42 it
        // is at index 18: left(18) is the name and mid(19) gives 42.
        const int eq = entry.indexOf('=');
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.start(SYSTEMPROBE_PATH, args);
    // Blocks for up to 30 seconds. The output is read afterwards, because the report can be parsed
    // only as a whole.
    process.waitForFinished(30000);
    ProbeRun run;
    const QByteArray out = process.readAllStandardOutput();
    run.report = QJsonDocument::fromJson(out.trimmed()).object();
    run.stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    return run;
}

// System restores Qt's default message handler when it is built in the test stage; the
// in-process cases put QTest's handler back so that they can check their warnings.
struct InProcessSystem
{
    InProcessSystem()
    {
        // Qt hands out the current handler only in exchange for another one, so null is installed
        // to get QTest's handler and that one goes straight back. The third call, after System is
        // built, is the one that matters to the cases: without it QTest::ignoreMessage() would not
        // see their warnings.
        const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(testHandler);
        system = new System(nullptr, nullptr);
        qInstallMessageHandler(testHandler);
    }
    ~InProcessSystem() { delete system; }
    System *operator->() const { return system; }
    // Owned by the wrapper, which must therefore not be copied. Cases use it directly where they
    // need a plain QObject pointer.
    System *system = nullptr;
};

} // namespace

class TestSystem : public QObject
{
    Q_OBJECT

private slots:
    void missingConfigWarnsOnceAndUsesDefaults();
    void configValues_data();
    void configValues();
    void malformedConfig_data();
    void malformedConfig();
    void publishStageFiltersMessages();
    void reenablingOutputInPublishStage();
    void fatalInPublishStageAborts();
    void environmentValues_data();
    void environmentValues();
    void environmentInProcess();
    void typeOfValues_data();
    void typeOfValues();
    void stringify();
    void stringifyObjectListsClassProperties();
    void pointFromString_data();
    void pointFromString();
    void platformFacts();
};

void TestSystem::missingConfigWarnsOnceAndUsesDefaults()
{
    // The null array leaves the working directory without a config file. Counting to exactly 1
    // fails when the warning is missing and also when it is repeated, for example once per value
    // read.
    const ProbeRun run = runProbe(QByteArray());
    QCOMPARE(run.stdErr.count("Sarvo [WARNING]: Can't find config.json file"), 1);
    QCOMPARE(run.report.value("appIdentifier").toString(), QString());
    QCOMPARE(run.report.value("appVersionName").toString(), QString());
    QCOMPARE(run.report.value("appVersionCode").toInt(), -1);
    QCOMPARE(run.report.value("screenOrientation").toInt(), int(System::ScreenOrientationAuto));
    QCOMPARE(run.report.value("publishBuild").toBool(), false);
    QCOMPARE(run.report.value("logOutputEnabled").toBool(), true);
    QCOMPARE(run.report.value("titleDefined").toBool(), false);
}

void TestSystem::configValues_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("versionCode");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("publish");

    // The key "a.b" is one name with a dot in it, not a path into nested objects; its value is
    // expected back as dottedKey.
    QTest::newRow("application document")
            << QByteArray(R"({"title":"Zolu","identifier":"net.example.zolu","orientation":"portrait",
                          "versioncode":201,"versionname":"3.0","stage":"publish","a.b":"dotted"})")
            << 201 << int(System::ScreenOrientationPortrait) << true;
    QTest::newRow("no versioncode") << QByteArray(R"({"title":"Zolu"})") << -1
                                    << int(System::ScreenOrientationAuto) << false;
    // A version code that is present but not a number gives 0, unlike the -1 of a missing key.
    QTest::newRow("versioncode text") << QByteArray(R"({"versioncode":"abc"})") << 0
                                      << int(System::ScreenOrientationAuto) << false;
    // Values are matched with their case: Landscape falls back to the automatic orientation, just
    // as Publish further down falls back to the test stage.
    QTest::newRow("capital Landscape")
            << QByteArray(R"({"orientation":"Landscape"})") << -1
            << int(System::ScreenOrientationAuto) << false;
    QTest::newRow("sensorLandscape") << QByteArray(R"({"orientation":"sensorLandscape"})") << -1
                                     << int(System::ScreenOrientationSensorLandscape) << false;
    QTest::newRow("Publish is test stage") << QByteArray(R"({"stage":"Publish"})") << -1
                                           << int(System::ScreenOrientationAuto) << false;
}

void TestSystem::configValues()
{
    QFETCH(QByteArray, config);
    QFETCH(int, versionCode);
    QFETCH(int, orientation);
    QFETCH(bool, publish);

    const ProbeRun run = runProbe(config);
    // A file that could be read must not be mentioned in any message; on failure the whole
    // standard error is printed.
    QVERIFY2(!run.stdErr.contains("config.json"), qPrintable(run.stdErr));
    QCOMPARE(run.report.value("appVersionCode").toInt(), versionCode);
    QCOMPARE(run.report.value("screenOrientation").toInt(), orientation);
    QCOMPARE(run.report.value("publishBuild").toBool(), publish);
    // Log output is on except in the publish stage, so one column serves both checks.
    QCOMPARE(run.report.value("logOutputEnabled").toBool(), !publish);
    // Only this row sets all four keys. The tag is a C string, and wrapping the literal in a
    // QByteArray makes == compare the text and not two pointers.
    if (QTest::currentDataTag() == QByteArray("application document")) {
        QCOMPARE(run.report.value("title").toString(), QString("Zolu"));
        QCOMPARE(run.report.value("appIdentifier").toString(), QString("net.example.zolu"));
        QCOMPARE(run.report.value("appVersionName").toString(), QString("3.0"));
        QCOMPARE(run.report.value("dottedKey").toString(), QString("dotted"));
    }
}

void TestSystem::malformedConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("expectedMessage");
    QTest::addColumn<QString>("absentMessage");

    // An array is valid JSON, so no parse error may be reported, but it holds no keys at the top
    // level and the defaults apply.
    QTest::newRow("top-level array") << QByteArray(R"([{"title":"x"}])") << QString()
                                     << QString("Could not parse");
    // The text breaks off after the colon, which is a parse error; the message about a missing
    // file must not appear as well.
    QTest::newRow("not JSON") << QByteArray("{\"title\": ") << QString(
            "Sarvo [ERROR]: Could not parse JSON document:") << QString("Can't find");
    // An empty file is reported like a missing one, not as a parse error.
    QTest::newRow("empty file") << QByteArray("") << QString(
            "Sarvo [WARNING]: Can't find config.json file") << QString("Could not parse");
}

void TestSystem::malformedConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, expectedMessage);
    QFETCH(QString, absentMessage);

    const ProbeRun run = runProbe(config);
    // A bad file must not stop the program: the probe still ends normally and reports the
    // defaults.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.report.value("titleDefined").toBool(), false);
    QCOMPARE(run.report.value("appVersionCode").toInt(), -1);
    // The array row expects no message, and counting an empty string would tell nothing.
    if (!expectedMessage.isEmpty())
        QCOMPARE(run.stdErr.count(expectedMessage), 1);
    QVERIFY2(!run.stdErr.contains(absentMessage), qPrintable(run.stdErr));
}

void TestSystem::publishStageFiltersMessages()
{
    // Sends the same messages in both stages. The second run shows that debug and info do come
    // through in the test stage, so their absence in the first is the work of the filter.
    const ProbeRun run = runProbe(R"({"stage":"publish"})", { "--messages" });
    QVERIFY2(!run.stdErr.contains("probe-debug"), qPrintable(run.stdErr));
    QVERIFY2(!run.stdErr.contains("probe-info"), qPrintable(run.stdErr));
    // Matching up to the opening bracket pins the severity prefix and the bracket after the text,
    // but leaves open what stands inside.
    QVERIFY2(run.stdErr.contains("Warning: probe-warning ("), qPrintable(run.stdErr));
    QVERIFY2(run.stdErr.contains("Critical: probe-critical ("), qPrintable(run.stdErr));

    const ProbeRun test = runProbe(R"({"stage":"test"})", { "--messages" });
    QVERIFY2(test.stdErr.contains("probe-debug"), qPrintable(test.stdErr));
    QVERIFY2(test.stdErr.contains("probe-info"), qPrintable(test.stdErr));
}

void TestSystem::reenablingOutputInPublishStage()
{
    // Expects no signal for a repeated value and one for a real change. After that, debug output
    // has to get through although the stage is still publish.
    const ProbeRun run = runProbe(R"({"stage":"publish"})", { "--reenable" });
    QCOMPARE(run.report.value("signalsAfterSameValue").toInt(), 0);
    QCOMPARE(run.report.value("signalsAfterEnable").toInt(), 1);
    QVERIFY2(run.stdErr.contains("probe-debug-again"), qPrintable(run.stdErr));
}

void TestSystem::fatalInPublishStageAborts()
{
    // A fatal message aborts the process, so this case needs the probe: raised here, it would end
    // the whole test run.
    const ProbeRun run = runProbe(R"({"stage":"publish"})", { "--fatal" });
    QCOMPARE(run.exitStatus, QProcess::CrashExit);
    QVERIFY2(run.stdErr.contains("Fatal: probe-fatal ("), qPrintable(run.stdErr));
}

void TestSystem::environmentValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    // Numbers are expected as doubles even without a fraction, and blanks around them are
    // accepted: " -2.5e1 " gives -25.
    QTest::newRow("integer") << "1" << QVariant(1.0);
    QTest::newRow("negative fraction") << " -2.5e1 " << QVariant(-25.0);
    QTest::newRow("true") << "true" << QVariant(true);
    QTest::newRow("false") << "false" << QVariant(false);
    QTest::newRow("null") << "null" << QVariant::fromValue(nullptr);
    QTest::newRow("string") << "\"quoted\"" << QVariant(QString("quoted"));
    QTest::newRow("array") << "[1,2]" << QVariant(QVariantList { 1.0, 2.0 });
    QTest::newRow("object") << R"({"a":{"b":[true]}})"
                            << QVariant(QVariantMap {
                                       { "a", QVariantMap { { "b", QVariantList { true } } } } });
    // From this row on the text is not one complete JSON value, so the text itself is expected.
    // 007 belongs here because JSON allows no leading zeros.
    QTest::newRow("path") << "/home/a" << QVariant(QString("/home/a"));
    QTest::newRow("leading zero") << "007" << QVariant(QString("007"));
    QTest::newRow("empty") << "" << QVariant(QString(""));
    // Put between brackets to read a bare value, "1,2" would parse as an array of two and "1],[2"
    // would become [1],[2]. Neither may pass as one value.
    QTest::newRow("two values") << "1,2" << QVariant(QString("1,2"));
    QTest::newRow("closing bracket trick") << "1],[2" << QVariant(QString("1],[2"));
    QTest::newRow("script notation") << "{a: 1}" << QVariant(QString("{a: 1}"));
    QTest::newRow("bare word") << "hello" << QVariant(QString("hello"));
}

void TestSystem::environmentValues()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    bool ok = false;
    QVariant value = System::parseJsonValue(text, &ok);
    // This fallback is the test's own, since parseJsonValue() reports failure through ok.
    // environmentInProcess() checks the same rule in what the probe reports.
    if (!ok)
        value = text;
    QCOMPARE(value, expected);
}

void TestSystem::environmentInProcess()
{
    const ProbeRun run = runProbe(R"({})", {},
                                  { R"(SARVO_PROBE_OBJECT={"k":[1,"x"]})", "SARVO_PROBE_NUMBER=42",
                                    "SARVO_PROBE_TEXT=/usr/bin", "SARVO_PROBE_EMPTY=" });
    const QJsonObject env = run.report.value("env").toObject();
    QCOMPARE(env.value("SARVO_PROBE_OBJECT").toObject().value("k").toArray().size(), 2);
    QCOMPARE(env.value("SARVO_PROBE_NUMBER").toDouble(), 42.0);
    QCOMPARE(env.value("SARVO_PROBE_TEXT").toString(), QString("/usr/bin"));
    // isString() is needed here: toString() would give an empty string for a missing key or a null
    // as well.
    QVERIFY(env.value("SARVO_PROBE_EMPTY").isString());
}

void TestSystem::typeOfValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type");

    // An invalid variant and one that holds a nullptr share the name null.
    QTest::newRow("undefined") << QVariant() << "null";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "null";
    QTest::newRow("list") << QVariant(QVariantList { 1 }) << "list";
    QTest::newRow("stringlist") << QVariant(QStringList { "a" }) << "stringlist";
    QTest::newRow("hash") << QVariant(QVariantHash { { "a", 1 } }) << "hash";
    QTest::newRow("map") << QVariant(QVariantMap { { "a", 1 } }) << "map";
    QTest::newRow("string") << QVariant(QString("x")) << "string";
    QTest::newRow("bytes") << QVariant(QByteArray("x")) << "bytearray";
    // Floating point has its own name, double, while int and quint64 are both called number.
    QTest::newRow("double") << QVariant(1.5) << "double";
    QTest::newRow("bool") << QVariant(true) << "boolean";
    QTest::newRow("uint64") << QVariant(quint64(7)) << "number";
    QTest::newRow("int") << QVariant(1) << "number";
    QTest::newRow("point") << QVariant(QPointF(1, 2)) << "point";
    QTest::newRow("color") << QVariant(QColor(Qt::red)) << "color";
    QTest::newRow("url") << QVariant(QUrl("https://example.com")) << "url";
}

void TestSystem::typeOfValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, type);
    InProcessSystem system;
    QCOMPARE(system->typeOf(value), type);
}

void TestSystem::stringify()
{
    InProcessSystem system;
    // QVariantMap keeps its keys sorted, so the order in the expected text is fixed.
    QCOMPARE(system->stringify(QVariantMap { { "a", 1 }, { "b", 2.5 } }), QString(R"({"a":1,"b":2.5})"));
    QCOMPARE(system->stringify(QVariantList { 1, 2 }), QString("[1,2]"));

    // A bare number is not accepted as a document and gives an empty string. ignoreMessage() has
    // to come before the call, and the case fails if the warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, "Sarvo [ERROR]: serializeData can't load 5");
    QCOMPARE(system->stringify(5), QString());

    const QVariantMap data { { "a", QVariantMap { { "x", 1 } } }, { "c", 5 } };
    QTest::ignoreMessage(QtWarningMsg, "Sarvo [ERROR]: SerializeData can't load 5");
    QCOMPARE(system->stringify(data, { "a", "c" }), QString(R"({ "a" : {"x":1}, "c" :  })"));

    // Starts as true so that the failing call has to write false; the next call then has to set it
    // back.
    bool success = true;
    QVERIFY(system->serialize(QString("text"), success).isEmpty());
    QVERIFY(!success);
    QCOMPARE(system->serialize(QVariantList { "x" }, success), QByteArray(R"(["x"])"));
    QVERIFY(success);
}

void TestSystem::stringifyObjectListsClassProperties()
{
    InProcessSystem system;
    QObject object;
    object.setObjectName("named");
    // Even with an empty list of names the map has to hold objectName, a property that QObject
    // itself declares.
    const QVariantMap map = system->qobject2qvariant(&object, {}).toMap();
    QCOMPARE(map.value("objectName").toString(), QString("named"));
    QVERIFY(!system->qobject2qvariant(nullptr, {}).isValid());

    // A list of names narrows the map to exactly those. System serves as its own test object
    // because appVersionCode is a property beyond those of QObject.
    const QVariantMap own = system->qobject2qvariant(system.system, { "appVersionCode" }).toMap();
    QCOMPARE(own.keys(), QStringList { "appVersionCode" });
    // The entry "a" with the plain value 1 is expected to drop out although its name is listed.
    QVERIFY(system->jsonMapWithPropertiesResolved(QVariantMap { { "a", 1 } }, { "a" }).isEmpty());
}

void TestSystem::pointFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");

    // Exactly one comma with a number on each side is required, and a blank after the comma is
    // allowed. Other text gives (0, 0), the same result as the text "0,0".
    QTest::newRow("blank after comma") << "12.5, 3" << QPointF(12.5, 3);
    QTest::newRow("negative") << "-1,-2" << QPointF(-1, -2);
    QTest::newRow("two commas") << "1,2,3" << QPointF(0, 0);
    QTest::newRow("letter") << "a,2" << QPointF(0, 0);
    QTest::newRow("empty") << "" << QPointF(0, 0);
    QTest::newRow("no comma") << "12" << QPointF(0, 0);
}

void TestSystem::pointFromString()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    InProcessSystem system;
    QCOMPARE(system->pointFFromString(text), point);
}

void TestSystem::platformFacts()
{
    InProcessSystem system;
    // These facts hold for a Linux desktop build; on another platform this case is expected to
    // fail.
    QCOMPARE(system->platform(), System::Linux);
    QVERIFY(system->desktopPlatform());
    QVERIFY(system->isPlatform(System::Linux));
    QVERIFY(!system->isPlatform(System::IOS));
    QCOMPARE(system->sarvoVersion(), QString("4.0.1"));
    // 4.0.1 corresponds to 401, so the text and the number have to change together.
    QCOMPARE(system->sarvoVersionNumber(), 401);
    QCOMPARE(system->maxTextureSize(), 2048);
    QCOMPARE(system->runtimeQtVersion(), QString::fromLatin1(qVersion()));
    // The explicit seed 0 keeps the hash independent of the random seed that Qt picks for each
    // process.
    QCOMPARE(system->udid(), QString::number(quint64(qHash(system->macAddress(), 0))));
    QTest::ignoreMessage(QtWarningMsg,
                         "Sarvo [ERROR]: System::captureScreenshot() is not supported in Sarvo 4.0 yet");
    system->captureScreenshot("x.png", 0, 0, 1, 1);
}

// Creates only a QCoreApplication; the QColor and QPointF values used above need no GUI
// application.
QTEST_GUILESS_MAIN(TestSystem)
#include "tst_system.moc"
