#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QTime>

#include <functional>
#include <memory>

// A painted item that measures how often it is painted and draws a scrolling graph of
// frames per second. While visible it keeps asking for the next paint, so its paint rate
// is the window's frame rate.
class FpsMeterBaseItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double fps READ fps NOTIFY fpsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                       backgroundColorChanged)
    Q_PROPERTY(QColor targetColor READ targetColor WRITE setTargetColor NOTIFY targetColorChanged)
    Q_PROPERTY(QColor sampleColor READ sampleColor WRITE setSampleColor NOTIFY sampleColorChanged)

public:
    using Clock = std::function<QTime()>;
    static constexpr int HistorySize = 256;

    explicit FpsMeterBaseItem(QQuickItem *parent = nullptr);
    ~FpsMeterBaseItem() override;

    double fps() const;
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    QColor targetColor() const;
    void setTargetColor(const QColor &color);
    QColor sampleColor() const;
    void setSampleColor(const QColor &color);

    void paint(QPainter *painter) override;

    // The time source of the measurement; the time of day unless replaced.
    void setClock(Clock clock);
    int historyValue(int index) const;
    int maxValue() const;
    QPixmap graph() const;

signals:
    void fpsChanged();
    void backgroundColorChanged();
    void targetColorChanged();
    void sampleColorChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Private;
    void renderGraph(int width, int height);

    std::unique_ptr<Private> d;
};
