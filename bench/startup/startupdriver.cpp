// Starts a program under the X server it runs on, as a user would, and measures what the user
// sees: when its window is mapped and first drawn, how much memory it holds once idle, and
// (for the application) how long a sign-in takes until the first worklog rows are drawn.
// Prints one JSON object per command on standard output; tools/startup-bench.py runs it.
//
//   startupdriver bare <program>
//   startupdriver signin <application> <site> <user> <password>   (a first start, no session)
//   startupdriver signedin <application>                           (the session stored)
//   startupdriver screenshot <file.png>
//
// The children inherit the environment (home and XDG directories, D-Bus session, keyring).
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <xcb/xcb.h>

namespace {

constexpr int kBound = 60000;
const QColor kTint(0x00, 0x52, 0xcc);

// Watches the root window for windows being mapped, on a connection of its own.
class MapWatcher
{
public:
    MapWatcher()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }
    // True once a window of at least the given size was mapped since the last drain.
    bool mapped(int minimumWidth, int minimumHeight)
    {
        bool found = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                        m_connection, xcb_get_geometry(m_connection, map->window), nullptr);
                if (geometry && geometry->width >= minimumWidth
                    && geometry->height >= minimumHeight)
                    found = true;
                free(const_cast<xcb_get_geometry_reply_t *>(geometry));
            }
            free(event);
        }
        return found;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

QImage grab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
}

// The drawn extent on the black root window.
QRect drawnRect(const QImage &shot)
{
    QRect found;
    for (int y = 0; y < shot.height(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 2) {
            if ((line[x] & 0xffffff) != 0)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool click(const QPoint &point)
{
    return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QString::number(point.x()), QString::number(point.y()),
                     QStringLiteral("click"), QStringLiteral("1") });
}

// Memory of a process and of every process below it, from /proc (kB).
QList<qint64> descendants(qint64 pid)
{
    QList<qint64> all{ pid };
    for (int i = 0; i < all.size(); ++i) {
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(all[i]);
        QFile file(children);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList ids = QString::fromLatin1(file.readAll()).split(
                QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &id : ids)
            all << id.toLongLong();
    }
    return all;
}

qint64 rollupValue(qint64 pid, const char *key)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

bool mapsContain(qint64 pid, const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/%1/maps").arg(pid));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(name);
}

class Launch
{
public:
    explicit Launch(const QString &program) : m_program(program) { }
    ~Launch()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the program and waits for its window to be mapped and first drawn.
    bool start(QJsonObject &result)
    {
        if (!QTest::qWaitFor([] { return drawnRect(grab()).isEmpty(); }, 10000)) {
            result.insert("error", "a window of an earlier start is still on the screen");
            return false;
        }
        m_watcher.drain();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_clock.start();
        m_process.start(m_program, {});
        if (!m_process.waitForStarted()) {
            result.insert("error", "cannot start " + m_program);
            return false;
        }
        qint64 mapped = -1;
        while (m_clock.elapsed() < kBound && m_process.state() == QProcess::Running) {
            if (mapped < 0 && m_watcher.mapped(200, 200))
                mapped = m_clock.elapsed();
            const QImage shot = grab();
            const qint64 when = m_clock.elapsed();
            if (mapped < 0 && m_watcher.mapped(200, 200))
                mapped = when;
            const QRect rect = drawnRect(shot);
            if (rect.width() > 200 && rect.height() > 200) {
                result.insert("mappedMs", mapped < 0 ? when : mapped);
                result.insert("firstFrameMs", when);
                m_rect = rect;
                return true;
            }
            QThread::msleep(2);
        }
        result.insert("error", "no window was drawn");
        return false;
    }

    // Memory of the process tree once it has been idle for a while after its first frame.
    void measureIdleMemory(QJsonObject &result, int afterMs)
    {
        const qint64 at = result.value("firstFrameMs").toInteger() + afterMs;
        QTest::qWait(int(qMax<qint64>(0, at - m_clock.elapsed())));
        const QList<qint64> pids = descendants(m_process.processId());
        qint64 pss = 0;
        for (qint64 pid : pids)
            pss += rollupValue(pid, "Pss");
        result.insert("rssKiB", rollupValue(m_process.processId(), "Rss"));
        result.insert("pssKiB", pss);
        result.insert("processes", pids.size());
        bool webEngine = false;
        for (qint64 pid : pids)
            webEngine = webEngine || mapsContain(pid, "libQt6WebEngineCore");
        result.insert("browserEngineLoaded", webEngine);
    }

    QProcess &process() { return m_process; }
    QRect rect() const { return m_rect; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QString m_program;
    QProcess m_process;
    QElapsedTimer m_clock;
    MapWatcher m_watcher;
    QRect m_rect;
};

// The worklogs page shows rows once the navigation's drawer is drawn at the left and the list
// beside it holds several lines of dark text, one row after another.
bool rowsShown(const QImage &shot, const QRect &window)
{
    const double scale = window.width() / 480.0;
    const QColor drawer = shot.pixelColor(window.left() + int(10 * scale), window.center().y());
    if (!(drawer.blue() > 150 && drawer.red() < 60))
        return false;
    const QRect list(window.left() + int(60 * scale), window.top() + int(130 * scale),
                     int(340 * scale), window.height() - int(180 * scale));
    int lines = 0;
    bool inLine = false;
    for (int y = list.top(); y <= list.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        int dark = 0;
        for (int x = list.left(); x <= list.right(); ++x) {
            if (qGray(line[x]) < 110)
                ++dark;
        }
        const bool text = dark > 3;
        if (text && !inLine)
            ++lines;
        inLine = text;
    }
    return lines >= 6;
}

int bare(const QString &program)
{
    QJsonObject result;
    Launch launch(program);
    if (launch.start(result))
        launch.measureIdleMemory(result, 3000);
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << Qt::endl;
    return result.contains("error") ? 1 : 0;
}

// Polls until rows are drawn or `untilMs` after the launch; true once they are (their time in
// `result[key]`).
bool waitForRows(Launch &launch, QJsonObject &result, const char *key, qint64 untilMs)
{
    const QRect window = launch.rect();
    while (launch.elapsed() < untilMs && launch.process().state() == QProcess::Running) {
        const QImage shot = grab();
        const qint64 when = launch.elapsed();
        if (rowsShown(shot, window)) {
            result.insert(key, when);
            shot.copy(window).save(QDir::temp().filePath(QStringLiteral("startup-rows.png")));
            return true;
        }
        QThread::msleep(2);
    }
    return false;
}

int signIn(const QString &program, const QString &site, const QString &user,
           const QString &password)
{
    QJsonObject result;
    Launch launch(program);
    if (!launch.start(result)) {
        QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << Qt::endl;
        return 1;
    }
    const QRect window = launch.rect();
    const QPoint serverTab = window.topLeft() + QPoint(window.width() - 40, 20);
    // The sign-in page is drawn; the server tab takes the form.
    bool ok = QTest::qWaitFor(
            [&] { return grab().pixelColor(window.topLeft() + QPoint(60, 20)) == kTint; },
            kBound);
    ok = ok && click(serverTab)
            && QTest::qWaitFor([&] { return grab().pixelColor(serverTab) == kTint; }, kBound);
    // The site field, the first of the form; Return moves on to the next field. The keys
    // reach the window in order, so the last Return finds the form filled.
    const double scale = window.width() / 480.0;
    const QPoint siteField(window.center().x(), window.top() + int(qRound(218 * scale)));
    const auto type = [](const QString &text) {
        return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"),
                         text });
    };
    const auto enter = [] { return xdotool({ QStringLiteral("key"), QStringLiteral("Return") }); };
    ok = ok && click(siteField) && type(site) && enter() && type(user) && enter()
            && type(password);
    if (!ok) {
        result.insert("error", "the sign-in form could not be filled");
        grab().copy(window).save(QDir::temp().filePath(QStringLiteral("startup-form.png")));
    } else {
        const qint64 pressed = launch.elapsed();
        result.insert("pressedAtEpochMs", QDateTime::currentMSecsSinceEpoch());
        enter();
        QJsonObject rows;
        if (waitForRows(launch, rows, "rowsMs", pressed + kBound)) {
            result.insert("signInToRowsMs", rows.value("rowsMs").toInteger() - pressed);
            result.insert("rowsAtEpochMs", QDateTime::currentMSecsSinceEpoch()
                                  - (launch.elapsed() - rows.value("rowsMs").toInteger()));
        } else {
            result.insert("error", "no rows were drawn");
            grab().copy(window).save(QDir::temp().filePath(QStringLiteral("startup-norows.png")));
        }
    }
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << Qt::endl;
    return result.contains("error") ? 1 : 0;
}

int signedIn(const QString &program)
{
    QJsonObject result;
    Launch launch(program);
    if (launch.start(result)) {
        // The first rows of a start with a session come from the local store; the memory is
        // read 3 s after the first frame, rows or not.
        const qint64 memoryAt = result.value("firstFrameMs").toInteger() + 3000;
        QJsonObject rows;
        bool shown = waitForRows(launch, rows, "rowsMs", memoryAt);
        launch.measureIdleMemory(result, 3000);
        shown = shown || waitForRows(launch, rows, "rowsMs", memoryAt + kBound);
        if (shown) {
            result.insert("launchToRowsMs", rows.value("rowsMs"));
        } else {
            result.insert("error", "no rows were drawn");
            grab().copy(launch.rect()).save(
                    QDir::temp().filePath(QStringLiteral("startup-norows.png")));
        }
    }
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << Qt::endl;
    return result.contains("error") ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(1);
    if (command == QLatin1String("bare") && arguments.size() == 3)
        return bare(arguments[2]);
    if (command == QLatin1String("signin") && arguments.size() == 6)
        return signIn(arguments[2], arguments[3], arguments[4], arguments[5]);
    if (command == QLatin1String("signedin") && arguments.size() == 3)
        return signedIn(arguments[2]);
    // What the screen shows now, for looking at a run by hand.
    if (command == QLatin1String("screenshot") && arguments.size() == 3)
        return grab().save(arguments[2]) ? 0 : 1;
    QTextStream(stderr) << "usage: startupdriver bare PROGRAM | signin APP SITE USER PASSWORD"
                           " | signedin APP | screenshot FILE\n";
    return 2;
}
