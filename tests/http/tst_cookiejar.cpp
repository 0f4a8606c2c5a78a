/*
 * Tests the cookie jar's file: how often it is written, with which permissions, and whether a new
 * jar reads back the same cookies. A CookieJar works on a path in a fresh temporary directory,
 * while WriteCounter watches that directory through inotify, so saves are counted from outside the
 * jar. Saves wait for the event loop, so the tests check the state before it runs and then use the
 * QTRY macros to let it run. Reloading is done by a second jar on the same path.
 */
#include "cookiejar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The jar with its list of cookies readable, to compare what was saved with what is loaded.
class CookieJar : public com::mossgrove::plumeagent::CookieJar
{
public:
    using com::mossgrove::plumeagent::CookieJar::CookieJar;
    using QNetworkCookieJar::allCookies;
};

// Counts the times a file was written and closed, as the kernel reports them.
class WriteCounter
{
public:
    explicit WriteCounter(const QString &directory)
    {
        // Non-blocking, so that writes() can read until nothing is left instead of waiting for the
        // next event.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(directory).constData(), IN_CLOSE_WRITE);
    }
    ~WriteCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }

    // Writes of the named file reported so far.
    int writes(const QString &fileName)
    {
        // The kernel fills this with inotify_event structures, so the buffer needs their alignment
        // for the cast below.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            // With no event waiting, read fails with -1 at once, which ends the loop. The total is
            // kept between calls.
            if (length <= 0)
                break;
            // One read may return several events of different size. The name follows the fixed
            // part and len counts its padding, so an event with len 16 takes 16 + 16 = 32 bytes.
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == fileName)
                    ++m_writes;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_writes;
    }

private:
    int m_fd = -1;
    int m_writes = 0;
};

// Without an expiration date these would be session cookies. The numbered names keep them apart,
// as a cookie of the same name, domain and path replaces the earlier one.
QList<QNetworkCookie> lasting(int count)
{
    QList<QNetworkCookie> cookies;
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addDays(30);
    for (int i = 0; i < count; ++i) {
        QNetworkCookie cookie("name" + QByteArray::number(i), "value" + QByteArray::number(i));
        cookie.setExpirationDate(expiry);
        cookies << cookie;
    }
    return cookies;
}

// Makes the comparison independent of the order of the cookies; domain, path and expiry are not
// compared. Of two cookies with one name the later would win.
QHash<QByteArray, QByteArray> values(const QList<QNetworkCookie> &cookies)
{
    QHash<QByteArray, QByteArray> result;
    for (const QNetworkCookie &cookie : cookies)
        result.insert(cookie.name(), cookie.value());
    return result;
}

} // namespace

// The persistent jar's file: written once per turn of the event loop, byte for byte.
class TestCookieJar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void manyCookiesAreSavedOnce();
    void changesOfSeveralTurns();
    void valuesSurviveByteForByte_data();
    void valuesSurviveByteForByte();
    void pendingSaveHappensWhenJarGoes();
    void clearAllEmptiesTheFile();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("cookies.txt")); }
    static void spinTurns(int turns);

    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and each data row, so no jar loads cookies left by
// an earlier one.
void TestCookieJar::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Gives a save that was scheduled once too often the chance to run and be counted.
void TestCookieJar::spinTurns(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

void TestCookieJar::manyCookiesAreSavedOnce()
{
    WriteCounter counter(m_dir->path());
    QVERIFY(counter.valid());
    const QList<QNetworkCookie> cookies = lasting(5000);
    {
        CookieJar jar(path());
        // What a response setting 5,000 cookies does: one insertion per cookie.
        QVERIFY(jar.setCookiesFromUrl(cookies, QUrl(QStringLiteral("http://127.0.0.1/"))));
        QCOMPARE(jar.allCookies().size(), 5000);
        // Control has not returned to the event loop yet, so all 5,000 insertions must still be
        // waiting for one common save.
        QCOMPARE(counter.writes(QStringLiteral("cookies.txt")), 0);
        QTRY_COMPARE(counter.writes(QStringLiteral("cookies.txt")), 1);
        spinTurns(5);
        QCOMPARE(counter.writes(QStringLiteral("cookies.txt")), 1);
        // Read and write for the owner, nothing for group and others.
        const int ownerGroupOther = 0x7077;
        // The mask takes the bits of owner, group and others and leaves out 0x0700, which Qt uses
        // for the current user. Read and write for the owner is 0x4000 + 0x2000 = 0x6000.
        QCOMPARE(int(QFileInfo(path()).permissions()) & ownerGroupOther,
                 int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    CookieJar reloaded(path());
    QCOMPARE(values(reloaded.allCookies()), values(cookies));
}

void TestCookieJar::changesOfSeveralTurns()
{
    WriteCounter counter(m_dir->path());
    QVERIFY(counter.valid());
    CookieJar jar(path());
    const QList<QNetworkCookie> cookies = lasting(3);
    for (int turn = 0; turn < 3; ++turn) {
        // Two changes in one turn share a save. Waiting for it before the next round puts the
        // rounds into separate turns, so three rounds make three writes and six cookies.
        jar.insertCookie(cookies.at(turn));
        jar.addCookie(QStringLiteral("script%1=1; Max-Age=3600").arg(turn));
        QTRY_COMPARE(counter.writes(QStringLiteral("cookies.txt")), turn + 1);
    }
    QCOMPARE(CookieJar(path()).allCookies().size(), 6);
}

void TestCookieJar::valuesSurviveByteForByte_data()
{
    QTest::addColumn<QByteArray>("value");
    // The rows hold bytes that a detour through text would change: line ends, invalid UTF-8,
    // characters beyond ASCII and quotes that belong to the value.
    QTest::newRow("carriage return") << QByteArray("a\rb");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("\xff\xfe-\xc3");
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa4\xe2\x82\xac");
    QTest::newRow("quoted") << QByteArray("\"x y\"");
}

void TestCookieJar::valuesSurviveByteForByte()
{
    QFETCH(QByteArray, value);
    {
        CookieJar jar(path());
        QNetworkCookie cookie("c", value);
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
        jar.insertCookie(cookie);
        // Waits while the jar is alive, so the save comes from the event loop and not from the
        // jar's end.
        QTRY_VERIFY(QFileInfo(path()).size() > 0);
    }
    const QList<QNetworkCookie> loaded = CookieJar(path()).allCookies();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().value(), value);
}

void TestCookieJar::pendingSaveHappensWhenJarGoes()
{
    {
        CookieJar jar(path());
        jar.insertCookie(lasting(1).first());
        // No event loop runs in this block, so only the destruction of the jar can write the file.
        QVERIFY(!QFile::exists(path()));
    }
    QCOMPARE(CookieJar(path()).allCookies().size(), 1);
}

void TestCookieJar::clearAllEmptiesTheFile()
{
    CookieJar jar(path());
    jar.setCookiesFromUrl(lasting(10), QUrl(QStringLiteral("http://127.0.0.1/")));
    // A missing file also has size 0; seeing content first makes the later 0 proof of clearing.
    QTRY_VERIFY(QFileInfo(path()).size() > 0);
    jar.clearAll();
    QTRY_COMPARE(QFileInfo(path()).size(), 0);
    QVERIFY(jar.allCookies().isEmpty());
}

QTEST_GUILESS_MAIN(TestCookieJar)

#include "tst_cookiejar.moc"
