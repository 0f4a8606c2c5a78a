// Drives the real application on the test's own X server as a person would: what is drawn on
// the screen, clicks and keys through xdotool, and the sign-in through the server form.
#pragma once

#include "fakejira.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTest>

namespace AppScreen {

// How long a step may take before the test gives up: a bound for failure, not a pace.
constexpr int kBound = 90000;

// The sign-in page's selected tab.
inline const QColor kTint(0x00, 0x52, 0xcc);

inline QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The extent of what is drawn on the black root window of the X server.
inline QRect drawnRect(const QImage &shot)
{
    QRect found;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (shot.pixelColor(x, y) != QColor(Qt::black))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

inline bool click(const QPoint &point)
{
    return xdotool({ "mousemove", "--sync", QString::number(point.x()),
                     QString::number(point.y()), "click", "1" });
}

// The navigation's drawer lies at the left of the application's window while signed in.
inline bool navigationShown(const QRect &window)
{
    const QColor drawer = screenShot().pixelColor(window.left() + 10, window.center().y());
    return drawer.blue() > 150 && drawer.red() < 60;
}

// On the sign-in page of a new user (opened on the cloud tab), signs in to `jira` through the
// server form and waits until the navigation shows.
inline bool signInThroughServerForm(const FakeJira &jira, const QRect &window,
                                    const QString &user, const QString &password)
{
    if (!QTest::qWaitFor(
                [&] { return screenShot().pixelColor(window.topLeft() + QPoint(60, 20)) == kTint; },
                kBound))
        return false;
    const QPoint serverTab = window.topLeft() + QPoint(window.width() - 40, 20);
    if (!click(serverTab)
        || !QTest::qWaitFor([&] { return screenShot().pixelColor(serverTab) == kTint; }, kBound))
        return false;
    // The site field, the form's first; Return moves on to the next field and, in the
    // password field, signs in.
    if (!click(window.topLeft() + QPoint(window.width() / 2, 218)))
        return false;
    for (const QString &text : { jira.baseUrl(), user, password }) {
        if (!xdotool({ "type", "--delay", "1", text }) || !xdotool({ "key", "Return" }))
            return false;
    }
    return QTest::qWaitFor([&] { return navigationShown(window); }, kBound);
}

} // namespace AppScreen
