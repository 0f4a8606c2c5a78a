// The application's window in a process of its own, started by the worklog benchmark for what
// only a whole process shows: a start with the stored worklogs until its first rows, and a
// close until the process ended. It starts and ends as the application does (app/main.cpp:
// the same memory arenas, graphics and engine set-up, the window loaded as the main document,
// the engine deleted after the event loop), on the store and secure store of the benchmark
// that started it, and hands the window to a driver document that acts as the user and
// reports what it sees.
//
//   bench_worklogs_app <offline storage path> <driver.qml> [driver arguments...]
//
// The driver gets `host.args`, `host.window` and `host.report(name)`, which writes
// {"event": name, "at": ms since the epoch} as one line on standard output; the environment's
// ZOLU_TEST_KEYCHAIN_NAME names the secure store to share.
#include "zoluquicktest.h"
#include "zolutranslations.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

class Host : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList args MEMBER m_args CONSTANT)
    Q_PROPERTY(QObject *window MEMBER m_window CONSTANT)

public:
    Host(const QStringList &args, QObject *window)
        : m_args(args)
        , m_window(window)
    { }

    Q_INVOKABLE void report(const QString &event, const QVariant &value = QVariant())
    {
        QJsonObject line { { "event", event },
                           { "at", double(QDateTime::currentMSecsSinceEpoch()) } };
        if (value.isValid())
            line.insert("value", QJsonValue::fromVariant(value));
        std::fprintf(stdout, "%s\n",
                     QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }

    // The window's object of that name, among its objects and items.
    Q_INVOKABLE QObject *find(const QString &objectName) const
    {
        QList<QObject *> pending { m_window };
        if (auto *window = qobject_cast<QQuickWindow *>(m_window))
            pending << window->contentItem();
        QSet<QObject *> seen;
        for (int i = 0; i < pending.size(); ++i) {
            QObject *object = pending.at(i);
            if (!object || seen.contains(object))
                continue;
            seen.insert(object);
            if (object->objectName() == objectName)
                return object;
            pending << object->children();
            if (auto *item = qobject_cast<QQuickItem *>(object)) {
                for (QQuickItem *child : item->childItems())
                    pending << child;
            }
        }
        return nullptr;
    }

    // Ends the process as a failure (a step that went wrong).
    Q_INVOKABLE void fail(const QString &why)
    {
        report(QStringLiteral("failed"), why);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(5); });
    }

private:
    QStringList m_args;
    QObject *m_window = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    ZoluQuickTest::isolateSecureStore();
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 2);
#endif
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    auto *app = new QApplication(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_worklogs_app STORAGE_PATH DRIVER.qml [ARGS...]\n");
        return 2;
    }
    auto *engine = new QQmlApplicationEngine;
    // The benchmark's stores: their path follows the program's name, which differs.
    engine->setOfflineStoragePath(arguments.at(0));
    ZoluTranslations::use(ZoluQuickTest::prepareEngine(engine));
    engine->load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine->rootObjects().isEmpty())
        return 1;

    Host host(arguments.mid(2), engine->rootObjects().first());
    QQmlComponent component(engine, QUrl::fromLocalFile(arguments.at(1)));
    QQmlContext context(engine->rootContext());
    context.setContextProperty(QStringLiteral("host"), &host);
    QObject *driver = component.create(&context);
    if (!driver) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 3;
    }

    const int exitCode = QApplication::exec();
    delete driver;
    delete engine;
    delete app;
    return exitCode;
}

#include "apphost.moc"
