/*
 * Checks that TundoLinux::fromPlatformImage() gives an image of the same size in Format_RGB32,
 * with transparent pixels blended over white, and that a null image stays null. Qt Test runs
 * fromPlatformImage() once for each row its _data() slot adds.
 */
#include "linux/tundolinux.h"

#include <QColor>
#include <QImage>
#include <QTest>

class TestTundoLinux : public QObject
{
    Q_OBJECT

private slots:
    void fromPlatformImage_data();
    void fromPlatformImage();
    void nullImageStaysNull();
};

void TestTundoLinux::fromPlatformImage_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("opaque") << QImage::Format_ARGB32 << QColor(10, 20, 30) << QColor(10, 20, 30);
    QTest::newRow("transparent shows paper")
        << QImage::Format_ARGB32 << QColor(0, 0, 0, 0) << QColor(Qt::white);
    QTest::newRow("transparent colour shows paper")
        << QImage::Format_ARGB32 << QColor(255, 0, 0, 0) << QColor(Qt::white);
    // Alpha 128 of 255 leaves 127/255 of the white paper: red and green become 127, while blue is
    // 255 in both layers and stays 255.
    QTest::newRow("half transparent blends")
        << QImage::Format_ARGB32_Premultiplied << QColor(0, 0, 255, 128) << QColor(127, 127, 255);
    QTest::newRow("already RGB") << QImage::Format_RGB32 << QColor(1, 2, 3) << QColor(1, 2, 3);
    QTest::newRow("grayscale") << QImage::Format_Grayscale8 << QColor(50, 50, 50)
                               << QColor(50, 50, 50);
}

void TestTundoLinux::fromPlatformImage()
{
    QFETCH(QImage::Format, format);
    QFETCH(QColor, pixel);
    QFETCH(QColor, expected);

    QImage image(7, 3, format);
    image.fill(pixel);
    const QImage converted = TundoLinux::fromPlatformImage(image);
    QCOMPARE(converted.size(), QSize(7, 3));
    QCOMPARE(converted.format(), QImage::Format_RGB32);
    const QColor actual = converted.pixelColor(6, 2);
    // One step of difference per channel is accepted, because premultiplied storage and the blend
    // itself both round to whole numbers.
    QVERIFY2(qAbs(actual.red() - expected.red()) <= 1
                 && qAbs(actual.green() - expected.green()) <= 1
                 && qAbs(actual.blue() - expected.blue()) <= 1,
             qPrintable(actual.name()));
}

void TestTundoLinux::nullImageStaysNull()
{
    QVERIFY(TundoLinux::fromPlatformImage(QImage()).isNull());
}

QTEST_GUILESS_MAIN(TestTundoLinux)
#include "tst_tundolinux.moc"
