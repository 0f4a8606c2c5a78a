// Child process of tst_platformutils: reports the platform facts of a fresh process as one
// JSON line. The locale, the screens and qml/config.json (in the working directory) come
// from the environment the test gives it.
//   --core     a console application (no screens)
//   --app      prepare an engine as the application does (which names the application)
//   --threads  the first calls of instance() come from several threads at once
#include "platformutils.h"
#include "sarvoapplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool allThreadsSeeOneInstance()
{
    constexpr int kThreads = 8;
    std::vector<PlatformUtils *> seen(kThreads, nullptr);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(QThread::create([&seen, i] { seen[i] = PlatformUtils::instance(); }));
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        thread->wait();
    for (PlatformUtils *instance : seen) {
        if (!instance || instance != PlatformUtils::instance())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bool core = false;
    for (int i = 1; i < argc; ++i)
        core = core || qstrcmp(argv[i], "--core") == 0;
    std::unique_ptr<QCoreApplication> app(core ? new QCoreApplication(argc, argv)
                                               : new QGuiApplication(argc, argv));
    const QStringList args = app->arguments();

    QJsonObject report;
    if (args.contains("--threads"))
        report.insert("threadsSeeOneInstance", allThreadsSeeOneInstance());

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<SarvoApplication> application;
    if (args.contains("--app")) {
        engine = std::make_unique<QQmlEngine>();
        application = std::make_unique<SarvoApplication>();
        application->initialize(engine.get());
    }

    PlatformUtils *utils = PlatformUtils::instance();
    report.insert("sameInstance", utils == PlatformUtils::instance());
    report.insert("parentless", utils->parent() == nullptr);
    QJsonArray methods;
    const QMetaObject *meta = utils->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        methods.append(QString::fromLatin1(meta->method(i).methodSignature()));
    report.insert("methods", methods);
    // Every fact through the meta-object, as a script or plug-in would ask for it.
    QJsonObject facts;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QString value;
        method.invoke(utils, Qt::DirectConnection, Q_RETURN_ARG(QString, value));
        facts.insert(QString::fromLatin1(method.name()), value);
    }
    report.insert("facts", facts);
    report.insert("deviceUuidAgain", utils->deviceUuid());
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}
