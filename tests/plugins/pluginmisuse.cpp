// Loads one misused plugin item named on the command line ("TwiceNamedPlugin" or
// "UnnamedPlugin"); the plugin base ends the process.
#include "probeplugins.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    registerProbePlugins();
    QQmlApplicationEngine engine;
    const QByteArray type = argc > 1 ? QByteArray(argv[1]) : QByteArray("UnnamedPlugin");
    engine.loadData("import QtQuick\nimport PluginTests 1.0\nItem { " + type + " {} }");
    return 0;
}
