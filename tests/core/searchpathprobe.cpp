// Child process of tst_searchpaths: looks up the name given as its argument with a fresh
// file utilities object, prints the search paths and the URL found as one JSON line, waits
// for a line on stdin and does the same again with another fresh object.
#include "tundofileutils.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void lookUp(const QString &name)
{
    TundoFileUtils files;
    const QUrl url = files.getMultiPathUrl(QUrl(name));
    QJsonObject report;
    report.insert("searchPaths", QJsonArray::fromStringList(files.searchPaths()));
    report.insert("url", url.toString());
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = app.arguments().value(1);
    lookUp(name);
    std::string line;
    std::getline(std::cin, line);
    lookUp(name);
    return 0;
}
