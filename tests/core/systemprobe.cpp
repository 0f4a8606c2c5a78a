// Child process of tst_system: constructs System in a fresh process (the configuration is
// read once per process) and reports what it saw as one JSON line on stdout.
#include "system.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

// Flags on the command line choose the optional steps: --messages, --reenable and --fatal. They
// can be combined, and the first two run before the report is printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    System system(nullptr, nullptr);
    int changes = 0;
    // Counts every change notification from here on. Changes made while System is being
    // constructed are not seen, because the connection does not exist yet.
    QObject::connect(&system, &System::logOutputEnabledChanged, [&changes] { ++changes; });

    QJsonObject report;
    report.insert("appIdentifier", system.appIdentifier());
    report.insert("appVersionCode", system.appVersionCode());
    report.insert("appVersionName", system.appVersionName());
    report.insert("screenOrientation", int(system.screenOrientation()));
    report.insert("publishBuild", system.publishBuild());
    report.insert("logOutputEnabled", system.logOutputEnabled());
    const QVariant title = system.getConfigValue("title");
    report.insert("titleDefined", title.isValid());
    report.insert("title", title.toString());
    report.insert("dottedKey", system.getConfigValue("a.b").toString());
    // A second lookup of every key must not read the document again.
    system.getConfigValue("title");
    system.getConfigValue("missing");
    const QVariantMap env = system.environment();
    QJsonObject probeEnv;
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        // The inherited environment differs between machines, so only variables with this prefix
        // reach the report.
        if (it.key().startsWith("SARVO_PROBE_"))
            probeEnv.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    report.insert("env", probeEnv);

    if (args.contains("--messages")) {
        qDebug("probe-debug");
        qInfo("probe-info");
        qWarning("probe-warning");
        qCritical("probe-critical");
    }
    if (args.contains("--reenable")) {
        // Writes back the current value, so the count shows whether a set without a change still
        // notifies. The counter is not reset, so signalsAfterEnable includes whatever was counted
        // here.
        system.setLogOutputEnabled(system.logOutputEnabled());
        report.insert("signalsAfterSameValue", changes);
        system.setLogOutputEnabled(true);
        report.insert("signalsAfterEnable", changes);
        qDebug("probe-debug-again");
    }
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    // qFatal aborts without flushing stdio buffers, so the report has to leave the process before
    // it is called.
    std::fflush(stdout);
    if (args.contains("--fatal"))
        qFatal("probe-fatal");
    return 0;
}
