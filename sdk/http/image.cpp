/*
 * Lets scripts load an image, adjust it and get it back encoded. The constructor picks the source,
 * the setters configure the QImageReader, and read decodes with those settings and fills m_data
 * and m_mimeType, which data, mimeType and toJSON hand out. Settings must therefore come before
 * read, and until it succeeds the results are empty. The setters and read return the script object
 * so that calls can be chained.
 */
#include "image.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QQmlEngine>
#include <QUrl>

namespace com::mossgrove::plumeagent {

Image::Image(QQmlEngine *engine, const QString &path) : m_engine(engine)
{
    if (path.startsWith(QLatin1String("data:"))) {
        // Only the part after the first comma is decoded: "data:image/png;base64,QUJD" leaves
        // "QUJD". The type named before the comma is not used.
        const int comma = path.indexOf(QLatin1Char(','));
        const QString encoded = comma >= 0 ? path.mid(comma + 1) : path;
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(QByteArray::fromBase64(encoded.toLatin1()));
        m_buffer->open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(m_buffer.get());
    } else {
        const QUrl url(path);
        const QString fileName = url.isLocalFile() ? url.toLocalFile() : path;
        m_reader = std::make_unique<QImageReader>(fileName);
    }
    // The file extension is ignored: a PNG named a.jpg is read as PNG, and read then writes PNG
    // unless told otherwise.
    m_reader->setDecideFormatFromContent(true);

    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    // Wrapped now, so that the garbage collector decides when the object goes.
    engine->newQObject(this);
}

Image::~Image()
{
    // The reader reads from the buffer, so it goes first.
    m_reader.reset();
    m_buffer.reset();
}

QJSValue Image::size()
{
    // An image that cannot be read, or whose format does not tell its size, is reported as -1 by
    // -1.
    const QSize imageSize = m_reader->size();
    QJSValue result = m_engine->newObject();
    result.setProperty(QStringLiteral("width"), imageSize.isValid() ? imageSize.width() : -1);
    result.setProperty(QStringLiteral("height"), imageSize.isValid() ? imageSize.height() : -1);
    return result;
}

int Image::fileSize()
{
    // Size in bytes: of the file on disk for a path, of the decoded buffer for a data URI.
    if (!m_reader->fileName().isEmpty())
        return int(QFile(m_reader->fileName()).size());
    return m_reader->device() ? int(m_reader->device()->size()) : 0;
}

QJSValue Image::setScaledSize(int width, int height, const QJSValue &mode)
{
    QSize scaled(width, height);
    if (mode.isNumber()) {
        const int m = mode.toInt();
        // 0 ignores the aspect ratio, 1 fits inside the box, 2 covers it. A 4000x2000 image in a
        // 400x400 box becomes 400x200 with mode 1 and 800x400 with mode 2. For other numbers the
        // box is used as given.
        if (m >= 0 && m <= 2)
            scaled = m_reader->size().scaled(scaled, Qt::AspectRatioMode(m));
        else
            qWarning("Invalid scale mode");
    }
    m_reader->setScaledSize(scaled);
    return self();
}

QJSValue Image::setClipRect(int x, int y, int width, int height)
{
    m_reader->setClipRect(QRect(x, y, width, height));
    return self();
}

QJSValue Image::setScaledClipRect(int x, int y, int width, int height)
{
    m_reader->setClipRect(QRect(x, y, width, height));
    return self();
}

QJSValue Image::setAutoTransform(bool enabled)
{
    m_reader->setAutoTransform(enabled);
    return self();
}

QString Image::toJSON()
{
    // The body codecs call a method of this name on nested objects, so an Image used as a member
    // is sent as this text.
    return QStringLiteral("data:%1;base64,%2")
            .arg(m_mimeType, QString::fromLatin1(m_data.toBase64()));
}

QJSValue Image::read(const QJSValue &options)
{
    QByteArray format = m_reader->format();
    // -1 leaves the quality to the encoder's default. Options look like { transcode: { format:
    // "png", quality: 80 } }, and both members may be left out.
    int quality = -1;
    if (options.isObject()) {
        const QJSValue transcode = options.property(QStringLiteral("transcode"));
        if (!transcode.isUndefined()) {
            const QJSValue requestedFormat = transcode.property(QStringLiteral("format"));
            if (!requestedFormat.isUndefined())
                format = requestedFormat.toString().toUtf8();
            const QJSValue requestedQuality = transcode.property(QStringLiteral("quality"));
            quality = requestedQuality.isUndefined() ? -1 : requestedQuality.toInt();
        }
    }

    const QImage image = m_reader->read();
    // Returns before m_data and m_mimeType are touched, so they keep the result of an earlier
    // read.
    if (image.isNull()) {
        qWarning("Error reading image: %s", qPrintable(m_reader->errorString()));
        return self();
    }

    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    image.save(&output, format.constData(), quality);
    m_data = encoded;
    m_mimeType = QStringLiteral("image/%1").arg(QString::fromUtf8(format));
    return self();
}

QJSValue Image::self()
{
    return m_engine->newQObject(this);
}

} // namespace com::mossgrove::plumeagent
