/*
 * Counts paints and, once at least 500 ms have passed since the last sample, turns the count into
 * a rate, stores it in the history and redraws a cached pixmap. Paints in between only show that
 * pixmap. Each paint asks for the next while the item can be seen, and itemChange() starts this
 * loop again after it was hidden. Rates are stored as 256 units per frame per second, and graph
 * heights as 256 units per pixel row.
 */
#include "fpsmeterbaseitem.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace {
const int kMillisecondsPerDay = 24 * 60 * 60 * 1000;
const qint64 kDefaultScale = 25600; // 100 frames per second
} // namespace

struct FpsMeterBaseItem::Private
{
    QPixmap pixmap;
    QTime lastSampleTime;
    double fps = 0;
    int frameCount = 0;
    // Top of the graph's scale, in 1/256 frames per second. It only grows, so one fast sample
    // compresses the graph from then on.
    int maxValue = 256;
    // Newest sample first, in 1/256 frames per second; zero where nothing has been measured yet.
    std::array<int, HistorySize> history {};
    QColor backgroundColor = QColor::fromRgba(0xff111122);
    QColor targetColor = QColor::fromRgba(0xffff0000);
    QColor sampleColor = QColor::fromRgba(0xffffffff);
    Clock clock = [] { return QTime::currentTime(); };
};

FpsMeterBaseItem::FpsMeterBaseItem(QQuickItem *parent)
    : QQuickPaintedItem(parent), d(std::make_unique<Private>())
{
    d->lastSampleTime = d->clock();
}

FpsMeterBaseItem::~FpsMeterBaseItem() = default;

void FpsMeterBaseItem::setClock(Clock clock)
{
    d->clock = std::move(clock);
    // Times from two clocks cannot be compared, so the interval starts afresh on the new one.
    d->lastSampleTime = d->clock();
}

double FpsMeterBaseItem::fps() const
{
    // Drops the fraction: 59.9 reads as 59.
    return double(int(d->fps));
}

int FpsMeterBaseItem::historyValue(int index) const
{
    // at() throws std::out_of_range for an index outside 0 to HistorySize - 1; a negative one
    // becomes a huge size_t and throws too.
    return d->history.at(size_t(index));
}

int FpsMeterBaseItem::maxValue() const
{
    return d->maxValue;
}

QPixmap FpsMeterBaseItem::graph() const
{
    return d->pixmap;
}

QColor FpsMeterBaseItem::backgroundColor() const
{
    return d->backgroundColor;
}

void FpsMeterBaseItem::setBackgroundColor(const QColor &color)
{
    if (color == d->backgroundColor)
        return;
    d->backgroundColor = color;
    update();
    emit backgroundColorChanged();
}

QColor FpsMeterBaseItem::targetColor() const
{
    return d->targetColor;
}

void FpsMeterBaseItem::setTargetColor(const QColor &color)
{
    if (color == d->targetColor)
        return;
    d->targetColor = color;
    update();
    emit targetColorChanged();
}

QColor FpsMeterBaseItem::sampleColor() const
{
    return d->sampleColor;
}

void FpsMeterBaseItem::setSampleColor(const QColor &color)
{
    if (color == d->sampleColor)
        return;
    d->sampleColor = color;
    update();
    emit sampleColorChanged();
}

void FpsMeterBaseItem::paint(QPainter *painter)
{
    const int w = int(width());
    const int h = int(height());
    // Leaving here also skips the update() at the end, so a tiny item stops repainting itself.
    if (w < 16 || h < 16)
        return;

    ++d->frameCount;
    const QTime now = d->clock();
    int elapsed = d->lastSampleTime.msecsTo(now);
    // The time of day starts again at midnight; a sample spanning it counts the whole gap.
    if (elapsed < 0)
        elapsed += kMillisecondsPerDay;
    if (elapsed >= 500) {
        // Makes room at index 0 and drops the oldest sample; it has to run before the new value is
        // written there.
        std::move_backward(d->history.begin(), d->history.end() - 1, d->history.end());
        // 30 paints in 500 ms give 60, which is stored below as 15360.
        d->fps = d->frameCount / (elapsed / 1000.0);
        d->history[0] = int(256.0 * d->fps);
        // Keeps 1024 units, or 4 frames per second, of headroom above the newest sample.
        if (d->history[0] + 1024 > d->maxValue)
            d->maxValue = d->history[0] + 1024;
        d->lastSampleTime = now;
        d->frameCount = 0;
        renderGraph(w, h);
        emit fpsChanged();
    }
    if (!d->pixmap.isNull())
        painter->drawPixmap(0, 0, d->pixmap);
    if (isVisible() && opacity() > 0)
        update(QRect());
}

void FpsMeterBaseItem::renderGraph(int w, int h)
{
    if (d->pixmap.isNull() || d->pixmap.size() != QSize(w, h))
        d->pixmap = QPixmap(w, h);

    QImage image(w, h, QImage::Format_ARGB32);
    const QRgb bg = d->backgroundColor.rgba();
    const QRgb bgLight = d->backgroundColor.lighter(150).rgba();
    const QRgb target = d->targetColor.rgba();
    const QRgb sample = d->sampleColor.rgba();

    if (d->maxValue < kDefaultScale)
        d->maxValue = int(kDefaultScale);
    const qint64 maxValue = d->maxValue;
    // Scale units per pixel row. With h = 100 and maxValue = 25600 this is 256, one frame per
    // second a row, so the background bands change every 10 rows.
    const qint64 rowStep = maxValue / h;
    const auto clampRow = [h](qint64 y8) { return int(std::clamp<qint64>(y8 / 256, 0, h - 1)); };

    for (int i = 0; i < h; ++i) {
        const bool light = (((qint64(i) * rowStep) / 256) / 10) % 2 == 1;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(h - 1 - i));
        std::fill(line, line + w, light ? bgLight : bg);
    }

    // The height of 60 frames per second, by the same formula as y8 below: 3932160 is 60 * 256 *
    // 256. With h = 100 and maxValue = 25600 it gives 9984, which is row 39.
    const int targetRow = clampRow(256 * qint64(h) - (3932160 * qint64(h)) / maxValue - 256);
    auto *targetLine = reinterpret_cast<QRgb *>(image.scanLine(targetRow));
    std::fill(targetLine, targetLine + w, target);

    // Height of sample i from the top, in 1/256 rows: a value of 0 lands on the bottom row, h - 1,
    // and one equal to maxValue just above the image, which clampRow() brings back to row 0.
    const auto y8 = [&](int i) {
        const qint64 value = i < HistorySize ? d->history[size_t(i)] : 0;
        return 256 * qint64(h) - 256 - (value * 256 * h) / maxValue;
    };
    // Columns beyond the oldest sample have nothing to show and keep the background.
    const int columns = std::min(w, int(HistorySize));
    qint64 previous = y8(0);
    for (int i = 0; i < columns; ++i) {
        const qint64 current = y8(i);
        const int column = w - 1 - i;
        qint64 k = std::min(previous, current);
        const qint64 end = std::max(previous, current);
        // Joins the previous height to this one with a vertical run, so jumps leave no gaps. The
        // body runs at least once, so a level stretch still gets its pixel.
        do {
            reinterpret_cast<QRgb *>(image.scanLine(clampRow(k)))[column] = sample;
            k += 256;
        } while (k < end);
        previous = current;
    }
    d->pixmap.convertFromImage(image);
}

void FpsMeterBaseItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if ((change == ItemVisibleHasChanged || change == ItemOpacityHasChanged) && isVisible()
        && opacity() > 0)
        update(QRect());
    QQuickPaintedItem::itemChange(change, value);
}
