// Child process of tst_workingdirectorylookup: starts as the application does, with a
// configuration and main document compiled in, in a working directory that the test fills,
// and reports on stdout, as one JSON line, which files it would use.
#include "sarvoapplication.h"
#include "system.h"
#include "tundofileutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SarvoApplication sarvo(nullptr);
    System system(nullptr, nullptr);
    sarvo.setMainQmlFileName(QStringLiteral("qml/Main.qml"));
    const TundoFileUtils files;

    QJsonObject report;
    report.insert("identifier", system.appIdentifier());
    report.insert("publishBuild", system.publishBuild());
    report.insert("mainQmlFileName", sarvo.mainQmlFileName());
    report.insert("importPath", files.findFileOrDirectoryIncludingResources("qml"));
    report.insert("onlyInWorkingDirectory",
                  files.findFileOrDirectoryIncludingResources("qml/Extra.qml"));
    report.insert("qrcFallback", files.findFileOrDirectoryIncludingResources("qrc:/qml/Extra.qml"));
    report.insert("absolute",
                  files.findFileOrDirectoryIncludingResources(
                          QDir::current().absoluteFilePath("qml/Extra.qml")));
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}
