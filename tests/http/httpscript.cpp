// Runs one QML script with the HTTP client registered, as a separate process: the client's
// options, cache and cookie jar are set up once per process, so what survives a restart can
// only be seen from a second process. The script gets the test server's address as
// "baseUrl", prints its findings and ends with Qt.exit().
#include "registertundotypes.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Sarvo Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("httpscript"));
    if (argc < 3) {
        qCritical("usage: httpscript <script.qml> <base url>");
        return 2;
    }

    com::mossgrove::plumeagent::registerTundoTypes("Sarvo", 4, 0);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("baseUrl"),
                                             QString::fromLocal8Bit(argv[2]));
    QObject::connect(&engine, &QQmlEngine::exit, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    QObject *root = component.create();
    if (!root) {
        qCritical("%s", qPrintable(component.errorString()));
        return 2;
    }
    const int status = app.exec();
    delete root;
    return status;
}
