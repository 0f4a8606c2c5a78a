// Storage writing a large map, as the application writes its saved worklogs: 20,000
// worklog-like objects (about 17 MB of JSON) under one key with setValue, and with setValues,
// once with ASCII text only and once with one character outside ASCII ("ü") in each comment.
// The text should cost the same either way (within 1.2x).
// Run: build/bench/bench_storage [--benchmark_filter=...]
// BENCH_STORAGE_WORKLOGS (default 20000) sets the number of worklogs.
#include "sarvoapplication.h"

#include <QGuiApplication>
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
    databaseName: "bench"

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
    function size() { return JSON.stringify(map).length }
    function writeOne() { return setValue("savedWorklogs", map) }
    function writeMany() { return setValues({ savedWorklogs: map, lastSync: "2026-03-04" }) }
}
)";

QObject *store()
{
    static QTemporaryDir dir;
    static QQmlEngine *engine = nullptr;
    static QObject *object = nullptr;
    if (!object) {
        engine = new QQmlEngine;
        engine->setOfflineStoragePath(dir.path());
        auto *application = new SarvoApplication(engine);
        application->setPreservePlatformFonts(true);
        application->initialize(engine);
        QQmlComponent component(engine);
        component.setData(kDocument, QUrl(QStringLiteral("qrc:/bench/Store.qml")));
        object = component.create();
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
    }
    return object;
}

void write(benchmark::State &state, const char *method)
{
    QObject *storage = store();
    const bool umlaut = state.range(0) != 0;
    const int count = qEnvironmentVariableIsSet("BENCH_STORAGE_WORKLOGS")
            ? qEnvironmentVariableIntValue("BENCH_STORAGE_WORKLOGS")
            : 20000;
    QMetaObject::invokeMethod(storage, "prepare", Q_ARG(QVariant, count), Q_ARG(QVariant, umlaut));
    QVariant size;
    QMetaObject::invokeMethod(storage, "size", Q_RETURN_ARG(QVariant, size));
    for (auto _ : state) {
        QVariant result;
        QMetaObject::invokeMethod(storage, method, Q_RETURN_ARG(QVariant, result));
        if (result.toInt() != 1)
            state.SkipWithError("the write failed");
    }
    state.counters["json_MB"] = size.toDouble() / 1e6;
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
