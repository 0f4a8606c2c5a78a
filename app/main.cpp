#include "sarvoapplication.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    int exitCode = 0;
    {
        SarvoApplication sarvo;

        const QString icon = QDir(QCoreApplication::applicationDirPath()).filePath("zolu.png");
        if (QFileInfo::exists(icon))
            QApplication::setWindowIcon(QIcon(icon));

        sarvo.setPreservePlatformFonts(true);
        QQmlApplicationEngine engine;
        sarvo.initialize(&engine);
        sarvo.setMainQmlFileName(QStringLiteral("qml/Main.qml"));
        engine.load(QUrl(sarvo.mainQmlFileName()));
        if (engine.rootObjects().isEmpty())
            return 1;
        exitCode = QApplication::exec();
    }
    return exitCode;
}
