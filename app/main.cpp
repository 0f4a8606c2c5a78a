#include "allocatorsettings.h"
#include "buildsettings.h"
#include "jiraimageaccess.h"
#include "sarvoapplication.h"
#include "securerandom.h"
#include "singleinstance.h"
#include "system.h"
#include "zolutranslations.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <QWindow>

namespace {

// How long a second start waits for the running one to answer: that one may still be
// loading its window, and answers once it has.
constexpr int kInstancePatienceMs = 10000;

void bringForward(QQmlApplicationEngine *engine)
{
    for (QObject *root : engine->rootObjects()) {
        auto *window = qobject_cast<QWindow *>(root);
        if (!window)
            continue;
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    AllocatorSettings::apply();

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The sign-in page's web view shares its OpenGL context with the window. With the graphics
    // API and the shared contexts chosen here, the browser engine needs nothing else before
    // the application object: it is loaded with the cloud sign-in page, the only page that
    // shows it, so a start with a stored session neither maps nor starts it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    auto *app = new QApplication(argc, argv);
    // The profile's folders are named after the application. A second start on the profile
    // ends here, before anything of it (store, settings, secure store) is read or written.
    QCoreApplication::setApplicationName(System::configValue(QStringLiteral("title")).toString());
    QCoreApplication::setOrganizationDomain(
            System::configValue(QStringLiteral("identifier")).toString());
    auto *instance = new SingleInstance(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    switch (instance->claim(kInstancePatienceMs)) {
    case SingleInstance::Claim::Owner:
        break;
    case SingleInstance::Claim::Forwarded:
        QTextStream(stderr) << QCoreApplication::applicationName()
                            << " is already running with this profile; its window is brought"
                               " to the front.\n";
        delete instance;
        delete app;
        return 0;
    case SingleInstance::Claim::Unanswered:
        QTextStream(stderr) << QCoreApplication::applicationName()
                            << " is already running with this profile, but does not answer.\n";
        delete instance;
        delete app;
        return 1;
    }

    auto *sarvo = new SarvoApplication;

    const QString icon = QCoreApplication::applicationDirPath()
            + QStringLiteral("/launcher-icon-appZolu.png");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    sarvo->setPreservePlatformFonts(true);
    auto *engine = new QQmlApplicationEngine;
    // Before the engine makes its first network access manager.
    JiraImageAccess jiraImageAccess;
    engine->setNetworkAccessManagerFactory(&jiraImageAccess);
    engine->rootContext()->setContextProperty(QStringLiteral("jiraImageAccess"), &jiraImageAccess);
    sarvo->initialize(engine);
    ZoluTranslations::use(sarvo);
    engine->rootContext()->setContextProperty(QStringLiteral("zoluBuildSettings"),
                                              BuildSettings::values());
    SecureRandom secureRandom;
    engine->rootContext()->setContextProperty(QStringLiteral("secureRandom"), &secureRandom);
    // The module's qmldir lies at the root of the resources.
    engine->addImportPath(QStringLiteral("qrc:/"));

    sarvo->setMainQmlFileName(QStringLiteral("qml/Main.qml"));
    engine->load(QUrl(sarvo->mainQmlFileName()));
    QObject::connect(instance, &SingleInstance::activationRequested, engine,
                     [engine] { bringForward(engine); });

    // A main document that failed to load leaves no window to close: end at once.
    const int exitCode = engine->rootObjects().isEmpty() ? 1 : QApplication::exec();
    delete engine;
    delete sarvo;
    delete instance;
    delete app;
    return exitCode;
}
