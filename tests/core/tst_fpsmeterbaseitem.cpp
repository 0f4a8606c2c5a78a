/*
 * Drives the frame meter by hand: the tests paint the item a set number of times, move a fake
 * clock and paint once more, then check the rate, the scale or single pixels of the drawn graph.
 * The item reads its time through a lambda over m_now, so nothing waits for real time. The paint
 * after the clock has moved completes the sample and counts as a frame itself, which is why it is
 * issued separately from the others.
 */
#include "fpsmeterbaseitem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

class TestFpsMeterBaseItem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sixtyFramesPerSecond();
    void tooSmallPaintsNothing();
    void fastFramesRaiseTheScale();
    void bandsEveryTenFrames();
    void newColourWaitsForNextSample();
    void midnightDoesNotStopMeasuring();
    void wideGraphStaysInside();

private:
    void paintTimes(int count);
    // Turned into an image because the checks read single pixels.
    QImage graph() const { return m_item->graph().toImage(); }

    FpsMeterBaseItem *m_item = nullptr;
    QTime m_now;
};

void TestFpsMeterBaseItem::init()
{
    m_now = QTime(12, 0);
    m_item = new FpsMeterBaseItem;
    // The lambda looks m_now up at each call, so assigning to m_now later is enough to move the
    // item's clock.
    m_item->setClock([this] { return m_now; });
    m_item->setSize(QSizeF(200, 100));
}

void TestFpsMeterBaseItem::cleanup()
{
    delete m_item;
}

void TestFpsMeterBaseItem::paintTimes(int count)
{
    // The target is never looked at; it only gives the painter a surface of the item's size.
    QImage target(int(m_item->width()), int(m_item->height()), QImage::Format_ARGB32);
    QPainter painter(&target);
    for (int i = 0; i < count; ++i)
        m_item->paint(&painter);
}

void TestFpsMeterBaseItem::sixtyFramesPerSecond()
{
    QSignalSpy fpsChanged(m_item, &FpsMeterBaseItem::fpsChanged);
    paintTimes(29);
    QCOMPARE(fpsChanged.size(), 0);
    // 29 + 1 frames in 500 ms make 60 fps. Values carry 8 fractional bits: 60 * 256 = 15360, and a
    // scale of 100 fps is 25600.
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    QCOMPARE(fpsChanged.size(), 1);
    QCOMPARE(m_item->fps(), 60.0);
    QCOMPARE(m_item->historyValue(0), 15360);
    QCOMPARE(m_item->maxValue(), 25600);

    // The newest sample sits on the red 60 fps line at the right edge.
    const QImage image = graph();
    // 3932160 is 60 * 256 * 256, so the row is (25600 - 15360 - 256) / 256 = 39.
    const int row = (256 * 100 - (3932160 * 100) / 25600 - 256) / 256;
    QCOMPARE(image.pixelColor(199, row), QColor(Qt::white));
    QCOMPARE(image.pixelColor(100, row), QColor(Qt::red));
}

void TestFpsMeterBaseItem::tooSmallPaintsNothing()
{
    // A width of 15 is too small, while the height of 16 used further down is already enough.
    m_item->setSize(QSizeF(15, 100));
    QSignalSpy fpsChanged(m_item, &FpsMeterBaseItem::fpsChanged);
    paintTimes(10);
    m_now = m_now.addMSecs(600);
    paintTimes(10);
    QCOMPARE(fpsChanged.size(), 0);
    QVERIFY(m_item->graph().isNull());

    m_item->setSize(QSizeF(100, 16));
    // The clock is not moved again: the 600 ms that passed while the item was too small still
    // count, so a single paint yields a sample.
    paintTimes(1);
    QCOMPARE(fpsChanged.size(), 1);
}

void TestFpsMeterBaseItem::fastFramesRaiseTheScale()
{
    paintTimes(59);
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    QCOMPARE(m_item->fps(), 120.0);
    // 60 frames in 500 ms are 120 fps, or 30720; the scale settles 1024, that is 4 fps, above it.
    QCOMPARE(m_item->maxValue(), 30720 + 1024);

    // A slower sample later never shrinks the scale again.
    paintTimes(9);
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    QCOMPARE(m_item->fps(), 20.0);
    QCOMPARE(m_item->maxValue(), 30720 + 1024);
    // With the scale at 31744 the 60 fps line drops from row 39 to (25600 - 12387 - 256) / 256 =
    // 50.
    const int lowered = (256 * 100 - (3932160 * 100) / (30720 + 1024) - 256) / 256;
    QCOMPARE(graph().pixelColor(0, lowered), QColor(Qt::red));
}

void TestFpsMeterBaseItem::bandsEveryTenFrames()
{
    paintTimes(4);
    // Five frames in one second are 5 fps, which leaves the scale at 100 fps and so one row per
    // frame per second.
    m_now = m_now.addMSecs(1000);
    paintTimes(1);
    const QImage image = graph();
    const QColor dark = QColor::fromRgba(0xff111122);
    const QColor light = dark.lighter(150);
    // 100 rows for 100 fps: the bottom ten rows are 0..9.99 fps, the next ten 10..19.99.
    QCOMPARE(image.pixel(0, 98), dark.rgba()); // row 99 carries the empty samples
    QCOMPARE(image.pixel(0, 90), dark.rgba());
    QCOMPARE(image.pixel(0, 89), light.rgba());
    QCOMPARE(image.pixel(0, 80), light.rgba());
    QCOMPARE(image.pixel(0, 79), dark.rgba());
}

void TestFpsMeterBaseItem::newColourWaitsForNextSample()
{
    paintTimes(29);
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    const int row = (256 * 100 - (3932160 * 100) / 25600 - 256) / 256;
    QSignalSpy changed(m_item, &FpsMeterBaseItem::sampleColorChanged);
    m_item->setSampleColor(Qt::green);
    // Setting the same colour again must not signal a second time.
    m_item->setSampleColor(Qt::green);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(graph().pixelColor(199, row), QColor(Qt::white));
    paintTimes(29);
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    QCOMPARE(graph().pixelColor(199, row), QColor(Qt::green));
}

void TestFpsMeterBaseItem::midnightDoesNotStopMeasuring()
{
    m_now = QTime(23, 59, 59, 800);
    m_item->setClock([this] { return m_now; });
    paintTimes(29);
    // 500 ms after the start, although the time of day is now smaller; a plain subtraction would
    // come out negative.
    m_now = QTime(0, 0, 0, 300);
    paintTimes(1);
    QCOMPARE(m_item->fps(), 60.0);
}

void TestFpsMeterBaseItem::wideGraphStaysInside()
{
    m_item->setSize(QSizeF(400, 20));
    paintTimes(200);
    m_now = m_now.addMSecs(500);
    paintTimes(1);
    const QImage image = graph();
    QCOMPARE(image.size(), QSize(400, 20));
    // Left of the oldest sample there is no history to draw.
    QVERIFY(image.pixelColor(0, 0) != QColor(Qt::white));
    QCOMPARE(image.pixelColor(399, 0), QColor(Qt::white)); // 400 fps runs off the top
}

QTEST_MAIN(TestFpsMeterBaseItem)
#include "tst_fpsmeterbaseitem.moc"
