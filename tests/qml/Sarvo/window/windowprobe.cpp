// Child process of tst_appwindow: starts like the application (widget application object,
// SarvoApplication, application engine) with a scenario document whose root is an App, and
// optionally types one key into the window once it is exposed. The scenario reports what it
// sees on standard error, in lines beginning with "RESULT ", and ends the process itself.
//
//   windowprobe <scenario.qml> [escape|back|<key sequence such as Ctrl+4>]
//
// A probe that is still running after 20 seconds exits with code 3.
#include "sarvoapplication.h"

#include <QApplication>
#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QUrl>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;

    int exitCode = 0;
    {
        SarvoApplication sarvo;
        sarvo.setPreservePlatformFonts(true);
        QQmlApplicationEngine engine;
        sarvo.initialize(&engine);
        engine.load(QUrl::fromLocalFile(args.at(1)));
        if (engine.rootObjects().isEmpty())
            return 2;

        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 2;

        if (args.size() > 2) {
            QKeyCombination key(Qt::Key_Back);
            if (args.at(2) == QLatin1String("escape"))
                key = QKeyCombination(Qt::Key_Escape);
            else if (args.at(2) != QLatin1String("back"))
                key = QKeySequence(args.at(2))[0];
            QTimer::singleShot(0, window, [window, key] {
                if (!QTest::qWaitForWindowExposed(window))
                    qFatal("the window was never exposed");
                // Shortcut handling and delivery both need an active window.
                window->requestActivate();
                if (!QTest::qWaitForWindowActive(window, 2000))
                    qWarning("the window did not become active");
                QTest::keyClick(window, key.key(), key.keyboardModifiers());
            });
        }

        QTimer::singleShot(20000, &app, [] {
            qWarning("PROBE TIMEOUT");
            QCoreApplication::exit(3);
        });
        exitCode = QApplication::exec();
    }
    return exitCode;
}
