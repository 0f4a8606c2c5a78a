// Child process of tst_storagepersistence: prepares an engine as the application does and
// runs one storage operation, reporting the outcome as one JSON line on stdout.
//
//   storageprobe set <databaseName> <key> <json value>
//   storageprobe get <databaseName> <key>
//   storageprobe highscore [<value>]    (Settings.maximumHighscore, set when given)
#include "sarvoapplication.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

#include <cstdio>

namespace {

const char kProbeDocument[] = R"(
import QtQml
import Sarvo 4.0

QtObject {
    id: probe
    property var errors: []

    function run(operation, name, key, valueText) {
        var store = Qt.createQmlObject('import Sarvo 4.0\nStorage {}', probe)
        store.databaseName = name
        store.storageError.connect(function (errorData) { errors.push(errorData) })
        var result = {}
        if (operation === "set")
            result.result = store.setValue(key, JSON.parse(valueText))
        else
            result.value = store.getValue(key)
        result.errors = errors
        return JSON.stringify(result)
    }

    function highscore(valueText) {
        var settings = Qt.createQmlObject('import Sarvo 4.0\nSettings {}', probe)
        if (valueText !== "")
            settings.maximumHighscore = Number(valueText)
        return JSON.stringify({ value: settings.maximumHighscore })
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;

    QQmlEngine engine;
    SarvoApplication application;
    application.setPreservePlatformFonts(true);
    application.initialize(&engine);

    QQmlComponent component(&engine);
    component.setData(kProbeDocument, QUrl(QStringLiteral("qrc:/storageprobe/Probe.qml")));
    QScopedPointer<QObject> probe(component.create());
    if (!probe) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 3;
    }

    QVariant output;
    const QString operation = args.at(1);
    if (operation == QLatin1String("highscore")) {
        QMetaObject::invokeMethod(probe.get(), "highscore", Q_RETURN_ARG(QVariant, output),
                                  Q_ARG(QVariant, args.value(2)));
    } else if (args.size() >= 4) {
        QMetaObject::invokeMethod(probe.get(), "run", Q_RETURN_ARG(QVariant, output),
                                  Q_ARG(QVariant, operation), Q_ARG(QVariant, args.at(2)),
                                  Q_ARG(QVariant, args.at(3)), Q_ARG(QVariant, args.value(4)));
    } else {
        return 2;
    }
    std::printf("%s\n", qPrintable(output.toString()));
    std::fflush(stdout);
    return 0;
}
