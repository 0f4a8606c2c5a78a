// The application window as the application runs it: each scenario runs in a process of its
// own (the configuration and its stage are read once per process), started like the
// application under the test's X server. Runs that share a home directory share the
// window-geometry record.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cmath>

#include "storedamage.h"

namespace {

// What one probe process left behind: its exit code, its whole standard error and each report it
// printed there, in order of printing.
struct ProbeRun
{
    int exitCode = -1;
    QByteArray errorOutput;
    QList<QJsonObject> results;

    // The last report counts. Without a report the object is empty, so lookups give default values
    // and the comparisons fail instead of reading past the end of the list.
    QJsonObject result() const { return results.isEmpty() ? QJsonObject() : results.last(); }
};

} // namespace

// Drives the probe executable from outside and judges it by the JSON it reports. Most tests chain
// runs: one scenario writes a record, the next starts from it and reports the window it got. The
// test's own GUI application serves to look up the screen and, in pauseAndResume(), to take the
// focus away.
class TestAppWindow : public QObject
{
    Q_OBJECT

private:
    // Owned here; set by init() and deleted by cleanup(). It is null while the _data functions
    // run, so environment() and run() can only be used from the test functions themselves.
    QTemporaryDir *m_home = nullptr;

    // One home directory per test function: its runs see one another's records. The cache
    // directory stays the test's own, so that the font cache is built once.
    QProcessEnvironment environment() const
    {
        // Starts from the test's own environment so that the probe inherits the X display, then
        // redirects only the places where records are kept.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = m_home->path();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_HOME", root + "/data");
        return env;
    }

    // Runs one scenario to its end and collects its reports. It does not fail the test itself, so
    // callers have to check the exit code. A caller that passes its own environment must build it
    // on environment(); otherwise the run would leave the temporary home and miss the records of
    // the other runs.
    ProbeRun run(const QString &scenario, const QStringList &extra = {},
                 const QString &workingDirectory = QString(),
                 const QProcessEnvironment &env = QProcessEnvironment()) const
    {
        QProcess process;
        process.setProcessEnvironment(env.isEmpty() ? environment() : env);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(WINDOWPROBE_PATH),
                      QStringList { QStringLiteral(SCENARIO_DIR "/") + scenario } + extra);
        ProbeRun result;
        // A probe that hangs is killed after a minute. The second wait lets the process really
        // end, so that the output read below is complete.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        result.errorOutput = process.readAllStandardError();
        for (const QByteArray &line : result.errorOutput.split('\n')) {
            // The publish stage's message handler adds the source location after the text.
            const int at = line.indexOf("RESULT ");
            // For the line RESULT {"a":1} END, "at" is 0 and "end" is 14, so the 7 bytes from
            // offset 7 are taken, which is the JSON alone. The last " END" is searched because the
            // JSON text may contain one itself.
            const int end = line.lastIndexOf(" END");
            if (at >= 0 && end > at)
                result.results.append(
                        QJsonDocument::fromJson(line.mid(at + 7, end - at - 7)).object());
        }
        // Only a hint for the log. A scenario that is meant to quit without a report, as in
        // escapeQuitsDuringDevelopment(), prints this warning as well.
        if (result.exitCode != 0 || result.results.isEmpty())
            qWarning().noquote() << scenario << "exit code" << result.exitCode << "\n"
                                 << result.errorOutput;
        return result;
    }

    // Absolute tolerance, suited to the scales compared here, which are of the order of 0.1 to 10.
    // It also absorbs the rounding of factors such as 720 / 2960.
    static bool fuzzyEqual(double a, double b) { return std::abs(a - b) < 1e-4; }

private slots:
    // Runs before every test function and before each of its data rows, so each row starts with an
    // empty home. Skipping here skips the test that would have followed.
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the test command runs under xvfb-run)");
        m_home = new QTemporaryDir;
        QVERIFY(m_home->isValid());
        // A missing home directory slows every start-up down by seconds.
        for (const char *directory : { "home", "config", "data" })
            QVERIFY(QDir(m_home->path()).mkpath(QLatin1String(directory)));
    }

    void cleanup()
    {
        // Deleting null does nothing, so a home that was never created needs no check. Removing
        // the object also removes the directory with all records of the test.
        delete m_home;
        m_home = nullptr;
    }

    // Runs the scenario that normally comes second on an empty home, so nothing is there to
    // restore. The window has to report the defaults, and the record stored in the same run has to
    // agree with them.
    void firstRunStoresTheDefaults()
    {
        const ProbeRun first = run("persist_second.qml");
        QCOMPARE(first.exitCode, 0);
        const QJsonObject report = first.result();
        QCOMPARE(report.value("width").toInt(), 480);
        QCOMPARE(report.value("height").toInt(), 854);
        QCOMPARE(report.value("uiScale").toDouble(), 2.0);
        QCOMPARE(report.value("platform").toString(), QString("linux"));
        const QJsonObject record = report.value("record").toObject();
        QCOMPARE(record.value("width").toInt(), 480);
        QCOMPARE(record.value("height").toInt(), 854);
        QCOMPARE(record.value("uiScale").toDouble(), 2.0);
        // No fixed start position is expected, so the stored one is compared with the one the
        // window itself reported.
        QCOMPARE(record.value("x").toInt(), report.value("x").toInt());
        QCOMPARE(record.value("y").toInt(), report.value("y").toInt());
        // Showing the window at start-up is not stored as a visibility.
        QVERIFY(!record.contains("visibility"));
    }

    // The first scenario leaves a window of 600 x 700 at 30, 40 with scale 1.5 and the platform
    // "android". These all differ from the defaults that firstRunStoresTheDefaults() checks, so a
    // value that was not restored shows up.
    void geometryScaleAndThemePersist()
    {
        const ProbeRun first = run("persist_first.qml");
        QCOMPARE(first.exitCode, 0);
        const QJsonObject stored = first.result().value("record").toObject();
        QCOMPARE(stored.value("platform").toString(), QString("android"));

        const ProbeRun second = run("persist_second.qml");
        QCOMPARE(second.exitCode, 0);
        const QJsonObject report = second.result();
        QCOMPARE(report.value("width").toInt(), 600);
        QCOMPARE(report.value("height").toInt(), 700);
        QCOMPARE(report.value("x").toInt(), 30);
        QCOMPARE(report.value("y").toInt(), 40);
        QCOMPARE(report.value("uiScale").toDouble(), 1.5);
        QCOMPARE(report.value("platform").toString(), QString("android"));
        // The stored theme is in force before the application's initTheme handler runs, and
        // the window is still hidden then.
        const QJsonObject atInitTheme = report.value("atInitTheme").toObject();
        QCOMPARE(atInitTheme.value("platform").toString(), QString("android"));
        QCOMPARE(atInitTheme.value("uiScale").toDouble(), 1.5);
        // A missing key would read as false too; the two comparisons above make sure that the
        // snapshot was really reported.
        QCOMPARE(atInitTheme.value("visible").toBool(), false);
    }

    // Chooses a simulated device in one run and expects the next run to restore the choice and
    // everything derived from it.
    void resolutionChoicePersists()
    {
        const ProbeRun first = run("resolution_first.qml");
        QCOMPARE(first.exitCode, 0);
        const QJsonObject chosen = first.result();
        QCOMPARE(chosen.value("text").toString(), QString("2436 x 1125 (iPhone X/XS/11 Pro)"));
        QVERIFY(chosen.value("checked").toBool());
        // 14 is the zero-based place of this device in the list, the same index that
        // resolutionTable_data() gives it. Inserting an entry before it changes the number.
        QCOMPARE(chosen.value("record").toObject().value("activeResolutionItem").toInt(), 14);

        const ProbeRun second = run("resolution_second.qml");
        QCOMPARE(second.exitCode, 0);
        const QJsonObject restored = second.result();
        QVERIFY(restored.value("checked").toBool());
        // Compared with the first run and not with fixed numbers, because the window's size
        // depends on the screen it is fitted to.
        QCOMPARE(restored.value("width").toDouble(), chosen.value("width").toDouble());
        QCOMPARE(restored.value("height").toDouble(), chosen.value("height").toDouble());
        QVERIFY(fuzzyEqual(restored.value("uiScale").toDouble(),
                           chosen.value("uiScale").toDouble()));
        // Compared as a whole value, so two nulls count as equal where the build reports no
        // insets.
        QCOMPARE(restored.value("insets"), chosen.value("insets"));
        QCOMPARE(restored.value("record").toObject().value("activeResolutionItem").toInt(), 14);
    }

    // The first text breaks off and cannot be parsed. The other two are valid JSON but hold no
    // object, which leads to the second warning.
    void unusableRecordIsIgnored_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("warning");

        QTest::newRow("not JSON") << "{\"width\": 600," << "not valid JSON";
        QTest::newRow("an array") << "[600, 700]" << "not an object";
        QTest::newRow("a number") << "42" << "not an object";
    }

    // Three runs on one home: the first stores the bad text, the second has to warn and use the
    // defaults, the third has to find the good record the second one left.
    void unusableRecordIsIgnored()
    {
        QFETCH(QString, record);
        QFETCH(QString, warning);

        QProcessEnvironment env = environment();
        // The scenario takes the text to store from this variable. Only this run gets it; the
        // later runs use the plain environment and see just what was stored.
        env.insert("PROBE_RECORD", record);
        const ProbeRun damage = run("store_record.qml", {}, QString(), env);
        QCOMPARE(damage.exitCode, 0);

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        QVERIFY2(next.errorOutput.contains(
                         "AppItem: ignoring the stored window geometry, it is " + warning.toUtf8()),
                 next.errorOutput.constData());
        const QJsonObject report = next.result();
        QCOMPARE(report.value("width").toInt(), 480);
        QCOMPARE(report.value("height").toInt(), 854);
        QCOMPARE(report.value("uiScale").toDouble(), 2.0);
        // The damaged record is replaced by a sound one.
        const ProbeRun after = run("persist_second.qml");
        QVERIFY(!after.errorOutput.contains("ignoring the stored window geometry"));
        QCOMPARE(after.result().value("record").toObject().value("width").toInt(), 480);
    }

    // A record cut short in the database itself, not only in its content: the window still
    // shows itself, with its defaults, and the next store replaces the record.
    void damagedStoredRecordStartsWithDefaults()
    {
        const ProbeRun damage = run("store_damaged_record.qml");
        QCOMPARE(damage.exitCode, 0);
        // Makes sure the damage is in place, since otherwise a failed write would only show later
        // as a missing warning.
        QVERIFY(damage.result().value("written").toBool());

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        // This warning comes from the storage layer, before the window code sees the record,
        // unlike the "AppItem" warning in unusableRecordIsIgnored().
        QVERIFY2(next.errorOutput.contains("Storage: ignoring the stored value of key "
                                           "'__tnd_debug_window_geometry_Window Probe', it is "
                                           "not valid JSON"),
                 next.errorOutput.constData());
        const QJsonObject report = next.result();
        QVERIFY(report.value("visible").toBool());
        QCOMPARE(report.value("width").toInt(), 480);
        QCOMPARE(report.value("height").toInt(), 854);
        QCOMPARE(report.value("uiScale").toDouble(), 2.0);
        QCOMPARE(report.value("platform").toString(), QString("linux"));
        QCOMPARE(report.value("record").toObject().value("width").toInt(), 480);
    }

    // The settings store itself damaged between two runs: the window still shows itself, with
    // its defaults where the record could not be read, the store is moved aside and a fresh
    // one takes the next record.
    void damagedSettingsStoreStillShowsTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        // One row for each kind the helper knows, so a kind added there is tested here as well.
        // leavesRowsReadable() then has to give the right answer for it.
        for (const QString &kind : StoreDamage::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void damagedSettingsStoreStillShowsTheWindow()
    {
        QFETCH(QString, kind);
        const ProbeRun first = run("persist_first.qml");
        QCOMPARE(first.exitCode, 0);
        // The settings store lies below the data directory that environment() gives to the probe.
        // It exists only after a first run, and it is damaged while no probe process is running.
        const QString base = StoreDamage::findBase(m_home->path() + "/data",
                                                   "net.sarvo.windowprobe-settings");
        QVERIFY(!base.isEmpty());
        QVERIFY(StoreDamage::apply(kind, base));

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        QVERIFY2(next.errorOutput.contains("could not be read; it was moved"),
                 next.errorOutput.constData());
        // Exactly one copy is set aside for one damaged store.
        QCOMPARE(StoreDamage::movedAside(base).size(), 1);
        const QJsonObject report = next.result();
        QVERIFY(report.value("visible").toBool());
        // Where the damage leaves the rows readable, the values of persist_first.qml survive: 600
        // x 700 and "android". For the other kinds the window falls back to 480 x 854 and "linux".
        const bool kept = StoreDamage::leavesRowsReadable(kind);
        QCOMPARE(report.value("width").toInt(), kept ? 600 : 480);
        QCOMPARE(report.value("height").toInt(), kept ? 700 : 854);
        QCOMPARE(report.value("platform").toString(), QString(kept ? "android" : "linux"));
        QCOMPARE(report.value("record").toObject().value("width").toInt(), kept ? 600 : 480);

        // The third run shows that the new store can be read without a warning and holds what the
        // second run wrote.
        const ProbeRun after = run("persist_second.qml");
        QCOMPARE(after.exitCode, 0);
        QVERIFY(!after.errorOutput.contains("could not be read"));
        QCOMPARE(after.result().value("width").toInt(), kept ? 600 : 480);
    }

    // Values no window can live with are replaced by the defaults, each on its own.
    void absurdRecordValuesFallBackToDefaults_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("uiScale");
        QTest::addColumn<QString>("platform");

        // Both sizes are out of range and become 480 x 854, while the sound scale 1.5 and the
        // platform "ios" in the same record are kept.
        QTest::newRow("1 x 100000000")
                << R"({"width": 1, "height": 100000000, "uiScale": 1.5, "platform": "ios"})"
                << 480 << 854 << 1.5 << "ios";
        QTest::newRow("100000000 x 0")
                << R"({"width": 100000000, "height": 0, "uiScale": 1.5})" << 480 << 854 << 1.5
                << "linux";
        QTest::newRow("negative scale")
                << R"({"width": 600, "height": 700, "uiScale": -2})" << 600 << 700 << 2.0
                << "linux";
        // The type counts, not only the value: the text "600" is refused although it could be
        // converted, and the height 700, a real number, stays. The result is 480 x 700.
        QTest::newRow("scale as text")
                << R"({"width": "600", "height": 700, "uiScale": "3"})" << 480 << 700 << 2.0
                << "linux";
        QTest::newRow("unknown platform")
                << R"({"width": 600, "height": 700, "platform": "beos"})" << 600 << 700 << 2.0
                << "linux";
        // Names are matched with their exact case. The keys this record lacks get their defaults,
        // just like refused ones.
        QTest::newRow("platform of another case")
                << R"({"platform": "Android"})" << 480 << 854 << 2.0 << "linux";
    }

    void absurdRecordValuesFallBackToDefaults()
    {
        QFETCH(QString, record);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, uiScale);
        QFETCH(QString, platform);

        QProcessEnvironment env = environment();
        env.insert("PROBE_RECORD", record);
        // A run whose report is not needed; its exit code alone tells whether the record was
        // stored.
        QCOMPARE(run("store_record.qml", {}, QString(), env).exitCode, 0);

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        const QJsonObject report = next.result();
        QVERIFY(report.value("visible").toBool());
        QCOMPARE(report.value("width").toInt(), width);
        QCOMPARE(report.value("height").toInt(), height);
        QCOMPARE(report.value("uiScale").toDouble(), uiScale);
        QCOMPARE(report.value("platform").toString(), platform);
    }

    // A record that places the window where no screen is (one was unplugged) brings it back
    // onto the nearest screen, whole where it fits; a place on the screen is kept.
    void restoredWindowLandsOnAScreen_data()
    {
        // The stored position as the record's JSON holds it.
        QTest::addColumn<QString>("storedX");
        QTest::addColumn<QString>("storedY");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");

        // QRect::bottom() and right() name the last pixel inside, hence the + 1. On a screen of
        // 1440 x 900 at 0, 0 they are 899 and 1439, so a window of 600 x 700 has its lowest place
        // at y = 200 and its rightmost at x = 840. The size must match the record written in
        // restoredWindowLandsOnAScreen().
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int lowest = screen.bottom() + 1 - 700;
        const int rightmost = screen.right() + 1 - 600;
        QTest::newRow("on the screen") << "30" << "40" << 30 << 40;
        QTest::newRow("far left and below") << "-50000" << "70000" << screen.left() << lowest;
        QTest::newRow("far right") << "90000" << "40" << rightmost << 40;
        QTest::newRow("above") << "30" << "-5000" << 30 << screen.top();
        // The window would be almost wholly visible at -20, but without its upper edge it could
        // not be grabbed and moved, so it is brought down to the top of the screen.
        QTest::newRow("title bar above the screen") << "30" << "-20" << 30 << screen.top();
        // From right() - 10 up to right() only 11 columns of the window would be visible. That is
        // too little to keep the place, so the window moves left until it fits whole.
        QTest::newRow("just a sliver left")
                << QString::number(screen.right() - 10) << "40" << rightmost << 40;
        // Distances that overflow when squared.
        QTest::newRow("y 1e300") << "30" << "1e300" << 30 << lowest;
        QTest::newRow("x -1e300") << "-1e300" << "40" << screen.left() << 40;
        QTest::newRow("both 1e300") << "1e300" << "1e300" << rightmost << lowest;
        // Near the largest finite double, where even adding a distance or a size to the coordinate
        // can lose all meaning.
        QTest::newRow("largest number") << "30" << "-1.7976931348623157e308" << 30 << screen.top();
        // Its square still fits into a double, but the value itself is beyond 2147483647, the
        // largest 32-bit int.
        QTest::newRow("past the window system's range") << "30" << "3000000000" << 30 << lowest;
    }

    void restoredWindowLandsOnAScreen()
    {
        QFETCH(QString, storedX);
        QFETCH(QString, storedY);
        QFETCH(int, x);
        QFETCH(int, y);

        // The expected places are computed from the primary screen; with a second screen the
        // nearest one could be another.
        if (QGuiApplication::screens().size() != 1)
            QSKIP("expects the single screen of the test's X server");
        QProcessEnvironment env = environment();
        // The texts are inserted without quotes, so they become JSON numbers: "1e300" gives "y":
        // 1e300. Passing them as text keeps values that no int could hold.
        env.insert("PROBE_RECORD",
                   QString(R"({"width": 600, "height": 700, "x": %1, "y": %2})")
                           .arg(storedX, storedY));
        QCOMPARE(run("store_record.qml", {}, QString(), env).exitCode, 0);

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        // An error in a QML handler is only printed and does not change the exit code, so the
        // output has to be searched for it.
        QVERIFY2(!next.errorOutput.contains("TypeError"), next.errorOutput.constData());
        const QJsonObject report = next.result();
        QCOMPARE(report.value("width").toInt(), 600);
        QCOMPARE(report.value("height").toInt(), 700);
        QCOMPARE(report.value("x").toInt(), x);
        QCOMPARE(report.value("y").toInt(), y);
    }

    // Visibility 4 is QWindow::Maximized. Such a record restores only that state; its position and
    // its simulated device are left alone.
    void maximizedRecordSkipsPositionAndResolution()
    {
        QProcessEnvironment env = environment();
        env.insert("PROBE_RECORD",
                   "{\"visibility\":4,\"x\":77,\"y\":66,\"activeResolutionItem\":14}");
        QCOMPARE(run("store_record.qml", {}, QString(), env).exitCode, 0);

        const ProbeRun next = run("persist_second.qml");
        QCOMPARE(next.exitCode, 0);
        const QJsonObject report = next.result();
        QCOMPARE(report.value("visibility").toInt(), 4);
        // The place of a maximized window is not fixed here, so the test only rules out the odd
        // coordinates from the record.
        QVERIFY(report.value("x").toInt() != 77);
        QVERIFY(report.value("y").toInt() != 66);
        QVERIFY(!report.value("resolutionChecked").toBool());
    }

    void escapeQuitsDuringDevelopment()
    {
        const ProbeRun keys = run("keys.qml", { "escape" });
        QCOMPARE(keys.exitCode, 0);
        // The process ended before the scenario could report: the debug menu's "Quit" (its
        // shortcut is Escape) or the content item's Escape rule, whichever sees it first.
        QVERIFY(keys.results.isEmpty());
        // A probe that gave up waiting would have no report either; this tells a real quit from a
        // timeout.
        QVERIFY(!keys.errorOutput.contains("PROBE TIMEOUT"));
    }

    // The back key has to arrive twice, first as the "back" signal and then as a general key
    // signal. The second entry shows that leaving the first unaccepted lets the key go on. Whole
    // objects are compared, so an additional field would fail the test.
    void backKeyReachesQml()
    {
        const ProbeRun keys = run("keys.qml", { "back" });
        QCOMPARE(keys.exitCode, 0);
        const QJsonArray seen = keys.result().value("seen").toArray();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0).toObject(),
                 QJsonObject({ { "signal", "back" }, { "key", int(Qt::Key_Back) },
                               { "accepted", false } }));
        QCOMPARE(seen.at(1).toObject(),
                 QJsonObject({ { "signal", "key" }, { "key", int(Qt::Key_Back) },
                               { "accepted", false } }));
    }

    // The digit shortcuts choose a device and leave the platform at "linux"; the letter shortcuts
    // switch the platform and leave the device text empty.
    void menuShortcuts_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("platform");

        QTest::newRow("Ctrl+4") << "Ctrl+4" << "1334 x 750 (iPhone 6/6S/7/8)" << "linux";
        QTest::newRow("Ctrl+1") << "Ctrl+1" << "960 x 640 (iPhone 4/4S)" << "linux";
        QTest::newRow("Ctrl+A") << "Ctrl+A" << "" << "android";
        QTest::newRow("Ctrl+I") << "Ctrl+I" << "" << "ios";
    }

    void menuShortcuts()
    {
        QFETCH(QString, keys);
        QFETCH(QString, resolution);
        QFETCH(QString, platform);

        // The local variable hides the method of the same name, hence this->.
        const ProbeRun run = this->run("shortcut.qml", { keys });
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = run.result();
        QCOMPARE(report.value("resolution").toString(), resolution);
        QCOMPARE(report.value("platform").toString(), platform);
        const QJsonObject record = report.value("record").toObject();
        // Checks that the effect was stored too: a platform row finds its platform in the record,
        // a device row finds the index of the chosen device.
        if (platform != QLatin1String("linux"))
            QCOMPARE(record.value("platform").toString(), platform);
        else
            QVERIFY(record.contains("activeResolutionItem"));
    }

    // Sends the same key as escapeQuitsDuringDevelopment(), but with the stage "publish". Here the
    // process must live on, so that it can report the key and the switched-off development
    // features.
    void publishBuildHasNoDebugMenu()
    {
        // The configuration in the working directory comes before the one in the resources.
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("qml"));
        QFile config(work.filePath("qml/config.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"title": "Window Probe Publish", "identifier": "net.sarvo.windowprobe",
                         "orientation": "auto", "versioncode": 1, "versionname": "1.0",
                         "stage": "publish"})");
        // Closing flushes the text to disk, which has to happen before the probe starts and reads
        // it.
        config.close();

        const ProbeRun keys = run("keys.qml", { "escape" }, work.path());
        QCOMPARE(keys.exitCode, 0);
        const QJsonObject report = keys.result();
        // The title differs from the probe's usual one and so proves that this configuration was
        // read. The checks for false below could not show that, because a missing key reads as
        // false as well.
        QCOMPARE(report.value("title").toString(), QString("Window Probe Publish"));
        QCOMPARE(report.value("menuBar").toBool(), false);
        QCOMPARE(report.value("menuBarSarvoEnabled").toBool(), false);
        QCOMPARE(report.value("storeWindowGeometry").toBool(), false);
        QCOMPARE(report.value("shutdownAppWithEscapeKeyEnabled").toBool(), false);
        // Escape only reaches QML as a global key; nothing is stored.
        const QJsonArray seen = report.value("seen").toArray();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).toObject().value("key").toInt(), int(Qt::Key_Escape));
        // A key missing from the report would be undefined and not null, so this also requires the
        // scenario to have looked for the record.
        QVERIFY(report.value("record").isNull());
    }

    // Handles the process itself because run() waits for the end, while this test has to act on
    // the focus as the probe is running.
    void pauseAndResume()
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(WINDOWPROBE_PATH),
                      { QStringLiteral(SCENARIO_DIR "/pause.qml") });
        QByteArray output;
        // The macro evaluates this again and again until it is true. The comma expression first
        // appends what has arrived since the last try and then searches all of it, so a "READY"
        // split over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((output += process.readAllStandardError(),
                                  output.contains("READY")),
                                 20000);

        // A window of another application takes the focus, then the probe takes it back.
        QWindow other;
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // A window must be on the screen before the X server can give it the focus, hence the wait
        // for its exposure first.
        other.requestActivate();
        QVERIFY(process.waitForFinished(30000));
        // Adds what came after "READY", including the report, to the text collected so far.
        output += process.readAllStandardError();
        QVERIFY2(process.exitCode() == 0, output.constData());
        const int at = output.indexOf("RESULT ");
        QVERIFY2(at >= 0, output.constData());
        const int end = output.indexOf(" END", at);
        const QJsonObject report =
                QJsonDocument::fromJson(output.mid(at + 7, end - at - 7)).object();
        // Getting the focus at start-up must not count as a resume. After that each change of
        // focus gives one event, in this order.
        QCOMPARE(report.value("eventsAtStart").toArray(), QJsonArray());
        QCOMPARE(report.value("events").toArray(), QJsonArray({ "paused", "resumed" }));
    }

    // Needs a screen of 1440 x 900 pixels (its own test registration provides one).
    void resolutionTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("windowScale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("notch");

        // Width and height are those of the window in portrait, so the device's longer side
        // becomes the height. For "2960 x 1440" the factor 720 / 2960 gives 2960 -> 720 and 1440
        // -> 350.27, rounded to 350. The device of 480 x 320 fits as it is and keeps the factor 1.
        struct Row { const char *text; double scale; int width; int height; int dpi; };
        const Row rows[] = {
            { "2048 x 1536 (iPad 3, Nexus 9)", 0.3515625, 540, 720, 281 },
            { "1280 x 800 (Nexus 7, Galaxy Tab 4)", 0.5625, 450, 720, 216 },
            { "1024 x 768 (iPad 1, iPad 2)", 0.703125, 540, 720, 132 },
            { "2960 x 1440 (Galaxy Note/S 9, Pixel 3 XL)", 720.0 / 2960, 350, 720, 440 },
            { "2560 x 1440 (Galaxy S8, Pixel 1/2 XL, Nexus 6P)", 0.28125, 405, 720, 518 },
            { "1920 x 1080 (Nexus 5, Galaxy S5)", 0.375, 405, 720, 445 },
            { "3120 x 1440 (Pixel 6 Pro)", 720.0 / 3120, 332, 720, 512 },
            { "2400 x 1080 (Pixel 6)", 0.3, 324, 720, 411 },
            { "1280 x 720 (HTC One Mini, Galaxy S3)", 0.5625, 405, 720, 306 },
            { "2778 x 1284 (iPhone 12 Pro Max/13 Pro Max)", 720.0 / 2778, 333, 720, 458 },
            { "2688 x 1242 (iPhone XS Max/11 Pro Max)", 720.0 / 2688, 333, 720, 458 },
            { "1792 x 828 (iPhone XR/11)", 720.0 / 1792, 333, 720, 326 },
            { "2532 x 1170 (iPhone 12/12 Pro/13/13 Pro)", 720.0 / 2532, 333, 720, 460 },
            { "2340 x 1080 (iPhone 12 mini/13 mini)", 720.0 / 2340, 332, 720, 476 },
            { "2436 x 1125 (iPhone X/XS/11 Pro)", 720.0 / 2436, 333, 720, 458 },
            { "1334 x 750 (iPhone 6/6S/7/8)", 720.0 / 1334, 405, 720, 326 },
            { "1136 x 640 (iPhone 5/5S)", 720.0 / 1136, 406, 720, 326 },
            { "480 x 320 (iPhone 3GS)", 1.0, 320, 480, 163 },
            { "960 x 640 (iPhone 4/4S)", 0.75, 480, 720, 326 },
        };
        // The bound is the number of entries above and has to grow with them. The index also
        // selects the row in the probe's report, so the order must be that of the application's
        // list.
        for (int i = 0; i < 19; ++i) {
            const QString text = QString::fromLatin1(rows[i].text);
            // The index in front keeps the row names distinct and shows the place in the list. The
            // last column is true for the three texts containing "iPhone X", which are the rows
            // 10, 11 and 14; the others expect insets of zero.
            QTest::addRow("%d %s", i, rows[i].text)
                    << i << text << rows[i].scale << rows[i].width << rows[i].height
                    << rows[i].dpi << text.contains("iPhone X");
        }
    }

    void resolutionTable()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(double, windowScale);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpi);
        QFETCH(bool, notch);

        if (QGuiApplication::primaryScreen()->availableSize() != QSize(1440, 900))
            QSKIP("needs a screen of 1440 x 900 pixels (tst_appwindow_resolutions)");

        // All rows are chosen in one run, once.
        static ProbeRun table;
        // The static result outlives the single rows, so the first row that runs starts the probe
        // and the others reuse its report, even though cleanup() has removed that home by then. It
        // works from whichever row comes first.
        if (table.results.isEmpty()) {
            table = run("resolution_table.qml");
            QCOMPARE(table.exitCode, 0);
        }
        const QJsonObject report = table.result();
        const QJsonObject screen = report.value("screen").toObject();
        QCOMPARE(screen.value("availableWidth").toInt(), 1440);
        QCOMPARE(screen.value("availableHeight").toInt(), 900);
        // Read from the probe and not assumed, because the density of the test's X server enters
        // the expected scale below.
        const double screenDpi = screen.value("screenDpi").toDouble();
        const double ratio = screen.value("devicePixelRatio").toDouble();
        QVERIFY(screenDpi > 0);

        const QJsonObject result = report.value("rows").toArray().at(row).toObject();
        QCOMPARE(result.value("text").toString(), text);
        QVERIFY(fuzzyEqual(result.value("windowScale").toDouble(), windowScale));
        // The window was in portrait and stays so.
        QCOMPARE(result.value("width").toInt(), width);
        QCOMPARE(result.value("height").toInt(), height);
        // dp() matches the simulated device's density, shrunk to fit.
        const double uiScale = double(dpi) / screenDpi * ratio * windowScale;
        QVERIFY(fuzzyEqual(result.value("uiScale").toDouble(), uiScale));

        const QJsonValue insets = result.value("insets");
        // The checks above have passed by then, so only the comparison of the insets is left out.
        if (insets.isNull())
            QSKIP("the native utilities are not part of this build yet");
        // Size of one dp in window coordinates. Density and ratio of the screen cancel out, which
        // leaves dpi / 160 * windowScale. For row 14 that is 458 / 160 * 720 / 2436, about 0.846,
        // so the top inset of 44 dp is about 37.2 and the bottom one of 34 dp about 28.8.
        const double dp = screenDpi / 160 * uiScale / ratio;
        const QJsonObject expected { { "top", notch ? 44 * dp : 0.0 }, { "left", 0.0 },
                                     { "bottom", notch ? 34 * dp : 0.0 }, { "right", 0.0 } };
        for (const QString &edge : expected.keys()) {
            QVERIFY2(std::abs(insets.toObject().value(edge).toDouble()
                              - expected.value(edge).toDouble()) < 1e-3,
                     qPrintable(edge));
        }
    }
};

// The generated main() creates the GUI application before any test runs; init() asks it for its
// platform, and restoredWindowLandsOnAScreen_data() needs its screen.
QTEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
