// Storage writing a large map, as the application writes its saved worklogs: 20,000
// worklog-like objects (about 17 MB of JSON) under one key with setValue, and with setValues,
// once with ASCII text only and once with one character outside ASCII ("ü") in each comment.
// The text should cost the same either way (within 1.2x).
// memberChangeOfLargeMap changes one worklog of the stored map in place per write, as a stop
// does, 20 times: it prints the bytes SQLite wrote per write (every file: database and
// journal) and the database file's size before and after, each also as a multiple of the
// value's size. A write should cost at most about twice the value, and the file stay near its
// size.
// Run: build/bench/bench_storage [--benchmark_filter=...]
// BENCH_STORAGE_WORKLOGS (default 20000) sets the number of worklogs.
#include "sarvoapplication.h"
#include "storecommits.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char kDocument[] = R"(
import QtQuick
import Sarvo 4.0

Storage {

    function worklogs(count, umlaut) {
        var map = {}
        for (var i = 0; i < count; ++i) {
            var id = String(100000 + i)
            map[id] = {
                self: "https://jira.example.net/rest/api/2/issue/" + (10000 + i % 300)
                      + "/worklog/" + id,
                id: id, issueId: String(10000 + i % 300), issueKey: "PRJ-" + (i % 300),
                started: "2026-03-04T08:15:00.000+0100", timeSpentSeconds: 1800 + i % 7200,
                created: "2026-03-04T09:00:00.000+0100", updated: "2026-03-04T09:00:00.000+0100",
                comment: "Reviewed the " + (umlaut ? "Übergabe" : "handover") + " notes of "
                         + "item " + id + " with the team and wrote down the next steps for the "
                         + "release planning and the reviews of next week",
                author: { accountId: "5b10a2844c20165700ede21g", displayName: "Alice Example",
                          emailAddress: "alice@example.com", timeZone: "Europe/Berlin",
                          avatar: "https://avatars.example.net/5b10a2844c20165700ede21g/48" },
                updateAuthor: { accountId: "5b10a2844c20165700ede21g",
                                displayName: "Alice Example" },
                issue: { key: "PRJ-" + (i % 300), summary: "Release planning for the spring "
                         + "version, part " + (i % 300), project: "PRJ" },
                outbox: null, visibility: null
            }
        }
        return map
    }

    property var map
    function prepare(count, umlaut) { map = worklogs(count, umlaut) }
    function identifier() { return String(system.getConfigValue("identifier")) }
    // Worklog n % count edited, as a stop changes one, with the sync point in the same write.
    function changeOne(n) {
        var ids = Object.keys(map)
        var id = ids[n % ids.length]
        var edited = JSON.parse(JSON.stringify(map[id]))
        // The value's length changes, as an edited comment changes it: SQLite then cannot
        // write the row over itself in place.
        edited.timeSpentSeconds += 60
        edited.updated = "2026-03-05T10:00:00.000+0100"
        edited.comment += " [edited " + new Array(n % 7 + 2).join("x") + "]"
        map[id] = edited
        var set = {}
        set[id] = edited
        return setValues({ lastSync: "2026-03-05T10:00:" + n }, { savedWorklogs: { set: set } })
    }
    function size() { return JSON.stringify(map).length }
    function writeOne() { return setValue("savedWorklogs", map) }
    function writeMany() { return setValues({ savedWorklogs: map, lastSync: "2026-03-04" }) }
}
)";

// The store object of the database `name` ("bench" unless given), each in a file of its own.
QObject *store(const QString &name = QStringLiteral("bench"))
{
    static QTemporaryDir dir;
    static QQmlEngine *engine = nullptr;
    static QHash<QString, QObject *> objects;
    if (!engine) {
        engine = new QQmlEngine;
        engine->setOfflineStoragePath(dir.path());
        auto *application = new SarvoApplication(engine);
        application->setPreservePlatformFonts(true);
        application->initialize(engine);
    }
    QObject *&object = objects[name];
    if (!object) {
        QQmlComponent component(engine);
        component.setData(kDocument, QUrl(QStringLiteral("qrc:/bench/Store.qml")));
        object = component.createWithInitialProperties({ { "databaseName", name } });
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
    }
    return object;
}

// Makes the store's map of worklogs (BENCH_STORAGE_WORKLOGS of them, 20,000 by default);
// returns the size of its JSON text.
QVariant prepareWorklogs(QObject *storage, bool umlaut)
{
    const int count = qEnvironmentVariableIsSet("BENCH_STORAGE_WORKLOGS")
            ? qEnvironmentVariableIntValue("BENCH_STORAGE_WORKLOGS")
            : 20000;
    QMetaObject::invokeMethod(storage, "prepare", Q_ARG(QVariant, count), Q_ARG(QVariant, umlaut));
    QVariant size;
    QMetaObject::invokeMethod(storage, "size", Q_RETURN_ARG(QVariant, size));
    return size;
}

void write(benchmark::State &state, const char *method)
{
    QObject *storage = store();
    const bool umlaut = state.range(0) != 0;
    const QVariant size = prepareWorklogs(storage, umlaut);
    for (auto _ : state) {
        QVariant result;
        QMetaObject::invokeMethod(storage, method, Q_RETURN_ARG(QVariant, result));
        if (result.toInt() != 1)
            state.SkipWithError("the write failed");
    }
    state.counters["json_MB"] = size.toDouble() / 1e6;
    state.SetLabel(umlaut ? "one non-ASCII character per comment" : "ASCII");
}

qint64 databaseFileSize(QObject *storage)
{
    QVariant identifier;
    QMetaObject::invokeMethod(storage, "identifier", Q_RETURN_ARG(QVariant, identifier));
    const QString base = qmlEngine(storage)->offlineStorageDatabaseFilePath(
            identifier.toString() + QLatin1Char('-')
            + storage->property("databaseName").toString());
    return QFileInfo(base + QLatin1String(".sqlite")).size();
}

void memberChangeOfLargeMap(benchmark::State &state)
{
    // A database of its own, holding the map written whole, as a sign-in leaves it.
    const bool umlaut = state.range(0) != 0;
    QObject *storage = store(umlaut ? QStringLiteral("changes-umlaut")
                                    : QStringLiteral("changes-ascii"));
    const QVariant size = prepareWorklogs(storage, umlaut);
    QVariant stored;
    QMetaObject::invokeMethod(storage, "writeMany", Q_RETURN_ARG(QVariant, stored));
    if (stored.toInt() != 1)
        state.SkipWithError("the first write failed");
    const double value = size.toDouble();
    const double fileBefore = double(databaseFileSize(storage));
    const qint64 bytesBefore = StoreCommits::layerBytesWritten();
    int writes = 0;
    for (auto _ : state) {
        QVariant result;
        QMetaObject::invokeMethod(storage, "changeOne", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, writes));
        ++writes;
        if (result.toInt() != 1)
            state.SkipWithError("the write failed");
    }
    const double perWrite
            = double(StoreCommits::layerBytesWritten() - bytesBefore) / qMax(writes, 1);
    const double fileAfter = double(databaseFileSize(storage));
    state.counters["json_MB"] = value / 1e6;
    state.counters["written_MB_per_write"] = perWrite / 1e6;
    state.counters["written_per_value"] = perWrite / value;
    state.counters["file_MB_before"] = fileBefore / 1e6;
    state.counters["file_MB_after"] = fileAfter / 1e6;
    state.counters["file_per_value"] = fileAfter / value;
    state.SetLabel(umlaut ? "one non-ASCII character per comment" : "ASCII");
}

void setValueLargeMap(benchmark::State &state)
{
    write(state, "writeOne");
}
void setValuesLargeMap(benchmark::State &state)
{
    write(state, "writeMany");
}

BENCHMARK(setValueLargeMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(setValuesLargeMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(memberChangeOfLargeMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Counts what SQLite writes; before any database opens.
    StoreCommits::installFileLayer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
