// Child process of tst_storagepersistence: prepares an engine as the application does and
// runs one storage operation, reporting the outcome as one JSON line on stdout.
//
//   storageprobe set <databaseName> <key> <json value>
//   storageprobe setvalues <databaseName> "" <json map>
//   storageprobe setvaluesbackground <databaseName> "" <json map>  (waits for its end:
//                                        "result" is 1 when it ended on disk, "ended" is the
//                                        failure it ended with)
//   storageprobe get <databaseName> <key>
//   storageprobe highscore [<value>]    (Settings.maximumHighscore, set when given)
//   storageprobe where <databaseName>   (the path of the database's files, without suffix)
//   storageprobe churn <databaseName>   (writes without end, printing "confirmed <n>" once
//                                        write n is stored; the test kills it meanwhile)
//   storageprobe steps <databaseName> <step>...  (operations on one store object in turn, see
//                                        below)
//
// STORAGEPROBE_OFFLINE_PATH, when set, is the engine's offline storage path.
//
// Besides the outcome, each report holds where a damaged store was moved to ("reset"), why
// the last write failed ("writeFailure") and the writes in the background told as ended so
// far ("endedLog").
#include "sarvoapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
import SarvoInternal 4.0 as Internal

QtObject {
    id: probe
    property var errors: []
    // Every backgroundWriteEnded of the stores, in the order they came: [ticket, failure].
    property var endedLog: []

    property var stores: ({})

    function run(operation, name, key, valueText) {
        var store = stores[name]
        if (!store) {
            store = Qt.createQmlObject('import Sarvo 4.0\nStorage {}', probe)
            store.databaseName = name
            store.storageError.connect(function (errorData) { errors.push(errorData) })
            store.backgroundWriteEnded.connect(function (ticket, failure) {
                endedLog.push([ticket, failure])
            })
            stores[name] = store
        }
        errors = []
        var result = {}
        if (operation === "set")
            result.result = store.setValue(key, valueText === "undefined" ? undefined
                                                                        : JSON.parse(valueText))
        else if (operation === "setvalues")
            result.result = store.setValues(JSON.parse(valueText))
        else if (operation === "setvaluesbackground") {
            var ticket = store.setValuesInBackground(JSON.parse(valueText))
            store.backgroundWriteEnded.connect(function (ended, failure) {
                if (ended === ticket)
                    result.ended = failure
            })
            store.waitForBackgroundWrites()
            if (result.ended === "")
                result.result = 1
        }
        else if (operation === "background")
            result.ticket = store.setValuesInBackground(JSON.parse(valueText))
        else
            result.value = store.getValue(key)
        result.errors = errors
        result.endedLog = endedLog
        result.reset = store.storageResetPath
        result.writeFailure = store.writeFailure
        return JSON.stringify(result)
    }

    property var churnStore: null

    // Write n: a map of worklogs the size a user keeps, and a key of its own.
    function churn(name, n) {
        if (!churnStore) {
            churnStore = Qt.createQmlObject('import Sarvo 4.0\nStorage {}', probe)
            churnStore.databaseName = name
        }
        var worklogs = {}
        for (var i = 0; i < 300; ++i)
            worklogs["w" + i] = { id: "w" + i, comment: "written in round " + n, seconds: i }
        return churnStore.setValue("worklogs", { round: n, worklogs: worklogs }) === 1
                && churnStore.setValue("round" + n, n) === 1
    }

    // Returns once the writes in the background ended, their outcomes not yet taken.
    function awaitWrites() {
        Internal.StorageFiles.waitForBackgroundWrites()
    }

    function state(name) {
        return JSON.stringify({ writeFailure: stores[name].writeFailure, endedLog: endedLog })
    }

    function identifier() {
        return String(system.getConfigValue("identifier"))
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
    // A store placed outside the application's data folder, as a caller may place it.
    const QString offlinePath = qEnvironmentVariable("STORAGEPROBE_OFFLINE_PATH");
    if (!offlinePath.isEmpty())
        engine.setOfflineStoragePath(offlinePath);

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
    } else if (operation == QLatin1String("where") && args.size() >= 3) {
        QVariant identifier;
        QMetaObject::invokeMethod(probe.get(), "identifier", Q_RETURN_ARG(QVariant, identifier));
        const QString base = engine.offlineStorageDatabaseFilePath(identifier.toString()
                                                                   + QLatin1Char('-') + args.at(2));
        output = QString::fromUtf8(QJsonDocument(QJsonObject{ { "base", base } })
                                           .toJson(QJsonDocument::Compact));
    } else if (operation == QLatin1String("churn") && args.size() >= 3) {
        for (int n = 0;; ++n) {
            QVariant stored;
            QMetaObject::invokeMethod(probe.get(), "churn", Q_RETURN_ARG(QVariant, stored),
                                      Q_ARG(QVariant, args.at(2)), Q_ARG(QVariant, n));
            if (!stored.toBool())
                return 4;
            std::printf("confirmed %d\n", n);
            std::fflush(stdout);
        }
    } else if (operation == QLatin1String("steps") && args.size() >= 3) {
        // Operations on one store object in turn, each reported on a line of its own:
        // "set:<key>:<json value or undefined>", "get:<key>", "background::<json map>"
        // (setValuesInBackground, not waited for), "block" (a file takes the place of the
        // store's folder), "unblock" (the file is gone again), "await" (the writes in the
        // background ended, their outcomes not taken), "pause" (reports {"paused":1} and reads
        // a line from stdin before it goes on) or "events" (what was posted to the event loop
        // is delivered; reports the store's state).
        QVariant identifier;
        QMetaObject::invokeMethod(probe.get(), "identifier", Q_RETURN_ARG(QVariant, identifier));
        const QString folder = QFileInfo(engine.offlineStorageDatabaseFilePath(
                                                 identifier.toString() + QLatin1Char('-')
                                                 + args.at(2)))
                                       .absolutePath();
        for (const QString &step : args.mid(3)) {
            const QStringList parts = step.split(QLatin1Char(':'));
            QVariant line;
            if (parts.value(0) == QLatin1String("block")) {
                // A file where the store's folder has to be: nothing can be written there.
                QDir(folder).removeRecursively();
                QDir().mkpath(QFileInfo(folder).absolutePath());
                QFile blocker(folder);
                line = QStringLiteral("{\"blocked\":%1}")
                               .arg(blocker.open(QIODevice::WriteOnly) ? 1 : 0);
            } else if (parts.value(0) == QLatin1String("unblock")) {
                line = QStringLiteral("{\"unblocked\":%1}").arg(QFile::remove(folder) ? 1 : 0);
            } else if (parts.value(0) == QLatin1String("await")) {
                QMetaObject::invokeMethod(probe.get(), "awaitWrites");
                line = QStringLiteral("{\"awaited\":1}");
            } else if (parts.value(0) == QLatin1String("pause")) {
                std::printf("{\"paused\":1}\n");
                std::fflush(stdout);
                char answer[64];
                if (!std::fgets(answer, sizeof answer, stdin))
                    return 5;
                continue;
            } else if (parts.value(0) == QLatin1String("events")) {
                QCoreApplication::sendPostedEvents();
                QMetaObject::invokeMethod(probe.get(), "state", Q_RETURN_ARG(QVariant, line),
                                          Q_ARG(QVariant, args.at(2)));
            } else {
                QMetaObject::invokeMethod(probe.get(), "run", Q_RETURN_ARG(QVariant, line),
                                          Q_ARG(QVariant, parts.value(0)),
                                          Q_ARG(QVariant, args.at(2)),
                                          Q_ARG(QVariant, parts.value(1)),
                                          Q_ARG(QVariant, parts.mid(2).join(QLatin1Char(':'))));
            }
            std::printf("%s\n", qPrintable(line.toString()));
        }
        std::fflush(stdout);
        return 0;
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
