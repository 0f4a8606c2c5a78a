// Decoding a JSON response body into script objects, at the sizes of a sign-in's largest Jira
// answers: a worklog list of 1,000 worklogs (authors and avatars in each) and a search page of
// 100 issues. Against the engine's own JSON.parse of the same text, and the deep copy a caller
// would make of a body (JSON.parse of JSON.stringify).
// Run: build/bench/bench_jsoncodec [--benchmark_filter=...]
#include "jsoncodec.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

#include <benchmark/benchmark.h>

namespace {

using com::mossgrove::plumeagent::JsonCodec;

// The result depends on `i` alone, so each run parses the same text and timings stay comparable.
QJsonObject user(int i)
{
    const QString name = QStringLiteral("user%1").arg(i);
    return QJsonObject{
        { "self", "http://127.0.0.1:8080/rest/api/2/user?username=" + name },
        { "name", name },
        { "key", name },
        { "displayName", "User " + QString::number(i) },
        { "emailAddress", name + "@example.com" },
        { "active", true },
        { "timeZone", "UTC" },
        { "avatarUrls",
          QJsonObject{ { "48x48", "http://127.0.0.1:8080/avatar/" + name + ".png" },
                       { "24x24", "http://127.0.0.1:8080/avatar/" + name + "-24.png" } } },
    };
}

// Each entry carries the full user object twice, as author and as updateAuthor, so nested objects
// make up much of the text.
QByteArray worklogList(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(20000 + i);
        // The worklogs are spread over 60 issues in turn: entries 0 and 60 both get issue 10000,
        // entry 61 gets 10001. With 1,000 entries, the first 40 issues have 17 worklogs and the
        // other 20 have 16.
        const QString issueId = QString::number(10000 + i % 60);
        list.append(QJsonObject{
                { "self", "http://127.0.0.1:8080/rest/api/2/issue/" + issueId + "/worklog/" + id },
                { "author", user(1) },
                { "updateAuthor", user(1) },
                { "created", "2026-12-01T09:00:00.000+0000" },
                { "updated", "2026-12-01T09:00:00.000+0000" },
                { "started", "2026-12-01T08:00:00.000+0000" },
                { "timeSpent", "1h 30m" },
                { "timeSpentSeconds", 5400 },
                { "id", id },
                { "issueId", issueId },
                { "comment", "Worked on item " + id },
        });
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Unlike the worklog list, whose top level is a bare array, this answer is an object with the
// array inside it, so the two kinds also differ in shape.
QByteArray searchPage(int count)
{
    QJsonArray issues;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(10000 + i);
        // For id 10000 the sentence is 28 characters with its trailing space, so the description
        // has 224. It goes into each issue twice, plain and as rendered HTML, which gives the
        // parser longer strings than the worklogs do.
        const QString description = QStringLiteral("Description of issue %1. ").arg(id)
                                            .repeated(8);
        issues.append(QJsonObject{
                { "expand", "renderedFields" },
                { "id", id },
                { "self", "http://127.0.0.1:8080/rest/api/2/issue/" + id },
                { "key", "PRJ-" + QString::number(i + 1) },
                { "fields",
                  QJsonObject{
                          { "summary", "Summary of issue " + id },
                          { "issuetype", QJsonObject{ { "name", "Task" },
                                                      { "iconUrl", "http://127.0.0.1/t.svg" },
                                                      { "subtask", false } } },
                          { "status", QJsonObject{ { "name", "To Do" },
                                                   { "statusCategory",
                                                     QJsonObject{ { "colorName", "blue-gray" } } } } },
                          { "project", QJsonObject{ { "name", "Project" } } },
                          { "priority", QJsonObject{ { "name", "Medium" } } },
                          { "assignee", user(2) },
                          { "reporter", user(3) },
                          { "description", description },
                          { "components", QJsonArray() },
                          { "timespent", 36000 },
                          { "timeestimate", QJsonValue::Null },
                  } },
                { "renderedFields", QJsonObject{ { "description", "<p>" + description + "</p>" } } },
        });
    }
    return QJsonDocument(QJsonObject{ { "startAt", 0 }, { "maxResults", count },
                                      { "total", count }, { "issues", issues } })
            .toJson(QJsonDocument::Compact);
}

// 0 selects the worklog list; any other value gives the search page.
QByteArray answer(int kind)
{
    return kind == 0 ? worklogList(1000) : searchPage(100);
}

// The engine and the bytes are made once, before the loop, so neither is part of the measured
// time.
void codecParse(benchmark::State &state)
{
    QQmlEngine engine;
    const QByteArray bytes = answer(int(state.range(0)));
    for (auto _ : state) {
        // The codec is constructed within the timed part, so its set-up cost counts towards each
        // parse.
        QJSValue body = JsonCodec(&engine).parse(bytes);
        benchmark::DoNotOptimize(body);
        state.PauseTiming();
        // The handle has to be dropped before the collection: while `body` refers to the object
        // tree, the collector must keep it, and each iteration would start with a fuller heap.
        body = QJSValue();
        engine.collectGarbage();
        state.ResumeTiming();
    }
    // Throughput is counted in bytes of the encoded JSON, not in characters or script objects.
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

// Calls a script function on one argument per iteration; the garbage each call leaves is
// collected outside the timed part.
void timeCalls(benchmark::State &state, QQmlEngine &engine, QJSValue function,
               const QJSValue &argument)
{
    for (auto _ : state) {
        QJSValue result = function.call({ argument });
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // Released first for the same reason as in codecParse: a result still referred to would
        // survive the collection.
        result = QJSValue();
        engine.collectGarbage();
        state.ResumeTiming();
    }
}

// The text is decoded from UTF-8 to a QString before timing starts, so this measures parsing
// alone, while codecParse starts from the raw bytes. Keep that in mind when comparing the two.
void engineParse(benchmark::State &state)
{
    QQmlEngine engine;
    const QString text = QString::fromUtf8(answer(int(state.range(0))));
    timeCalls(state, engine, engine.evaluate(QStringLiteral("JSON.parse")), QJSValue(text));
}

void deepCopy(benchmark::State &state)
{
    QQmlEngine engine;
    // Parsed once, outside the timed part; the script function only reads the body, so every
    // iteration copies the same one. The time covers both writing the intermediate text and
    // parsing it again.
    const QJSValue body = JsonCodec(&engine).parse(answer(int(state.range(0))));
    timeCalls(state, engine,
              engine.evaluate(QStringLiteral(
                      "(function (body) { return JSON.parse(JSON.stringify(body)) })")),
              body);
}

} // namespace

int main(int argc, char **argv)
{
    // A QQmlEngine needs an application object, so this one must exist before the benchmarks run
    // and create theirs.
    QCoreApplication app(argc, argv);
    // Argument 0: a worklog list of 1,000 worklogs; 1: a search page of 100 issues.
    for (auto [name, function] : { std::pair{ "JsonCodec/Parse", codecParse },
                                   std::pair{ "JsonCodec/EngineJsonParse", engineParse },
                                   std::pair{ "JsonCodec/DeepCopyOfBody", deepCopy } }) {
        // Each Arg becomes state.range(0), which answer() takes as the kind; three functions with
        // two arguments each make six benchmarks.
        benchmark::RegisterBenchmark(name, function)
                ->Arg(0)
                ->Arg(1)
                ->Unit(benchmark::kMillisecond);
    }
    // Reads the benchmark options from the command line, so it has to come before the run for a
    // filter to take effect.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
