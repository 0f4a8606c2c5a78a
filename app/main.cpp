#include "buildsettings.h"
#include "jiraimageaccess.h"
#include "sarvoapplication.h"
#include "securerandom.h"
#include "zolutranslations.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // glibc gives each thread that allocates an arena of its own, up to eight per core; the
    // type loader's, the scene graph's and the workers' threads would each keep one, mostly
    // unused once the window is up. Two arenas serve them with less memory held idle.
    mallopt(M_ARENA_MAX, 2);

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The sign-in page's web view shares its OpenGL context with the window. With the graphics
    // API and the shared contexts chosen here, the browser engine needs nothing else before
    // the application object: it is loaded with the cloud sign-in page, the only page that
    // shows it, so a start with a stored session neither maps nor starts it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    auto *app = new QApplication(argc, argv);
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

    // A main document that failed to load leaves no window to close: end at once.
    const int exitCode = engine->rootObjects().isEmpty() ? 1 : QApplication::exec();
    delete engine;
    delete sarvo;
    delete app;
    return exitCode;
}
