// The persistent cookie jar taking a response that sets many cookies: the insertions plus the
// file write they cause, until the file is on disk.
// Run: build/bench/bench_cookiejar [--benchmark_filter=...]
#include "cookiejar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using com::mossgrove::plumeagent::CookieJar;

void setCookies(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cookies.txt"));
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addDays(30);
    QList<QNetworkCookie> cookies;
    for (int i = 0; i < state.range(0); ++i) {
        QNetworkCookie cookie("name" + QByteArray::number(i), "value" + QByteArray::number(i));
        cookie.setExpirationDate(expiry);
        cookies << cookie;
    }
    const QUrl url(QStringLiteral("http://127.0.0.1/"));
    for (auto _ : state) {
        CookieJar jar(path);
        jar.setCookiesFromUrl(cookies, url);
        // The write happens on the next turn of the event loop.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(QFileInfo(path).size());
        state.PauseTiming();
        jar.clearAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("CookieJar/SetCookies", setCookies)
            ->Arg(100)
            ->Arg(5000)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
