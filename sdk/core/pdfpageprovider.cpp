/*
 * Turns an image id into a drawn PDF page: parseId splits the id, the document is opened anew for
 * each request, targetSize fits the page box to the requested size, and the rendering is converted
 * to a QImage. Whether PDF is supported is settled once, in the constructor; without it a request
 * logs a warning and yields one transparent pixel.
 */
#include "pdfpageprovider.h"

#include "linux/pdfpages.h"
#include "linux/tundolinux.h"

#include <QStringList>

#include <cmath>

namespace {

// The wording tools and users already search for; it names the Mac framework whose place
// Qt's PDF module takes here.
const char kNoPdfSupport[] = "Error: PDFKit framework not linked, cannot show PDF image preview. "
                             "(Add 'LIBS += -framework PDFKit' to your project file)";
const char kPageOutOfBounds[] = "Error: PDF page number out of bounds";

// A page box of zero extent would otherwise turn a one-sided request into NaN.
double finiteOrZero(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }

} // namespace

PdfPageProvider::PdfPageProvider()
    : PdfPageProvider(PdfPages::isAvailable())
{ }

PdfPageProvider::PdfPageProvider(bool pdfSupported)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_pdfSupported(pdfSupported)
{ }

PdfPageProvider::PageId PdfPageProvider::parseId(const QString &id)
{
    QString rest = id;
    rest.remove(QStringLiteral("file://"), Qt::CaseSensitive);
    const QStringList parts = rest.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return { rest, 0 };
    bool ok = false;
    const int page = parts.at(1).toInt(&ok, 10);
    return { parts.at(0), ok ? page : 0 };
}

QSizeF PdfPageProvider::targetSize(const QSizeF &box, const QSize &requested)
{
    // For a 200x100 box, a request of 400x0 gives 400x200 and 0x50 gives 100x50. Two positive
    // sides are taken as they are, even if that distorts the page.
    const double rw = requested.width();
    const double rh = requested.height();
    const double bw = box.width();
    const double bh = box.height();
    QSizeF target;
    if (rw > 0 && rh > 0)
        target = QSizeF(rw, rh);
    else if (rw > 0 && rh == 0)
        target = QSizeF(rw, rw / bw * bh);
    else if (rw == 0 && rh > 0)
        target = QSizeF(rh / bh * bw, rh);
    else
        target = QSizeF(bw, bh);
    return QSizeF(finiteOrZero(target.width()), finiteOrZero(target.height()));
}

QImage PdfPageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_pdfSupported) {
        qWarning("%s", kNoPdfSupport);
        if (size)
            *size = QSize(1, 1);
        // Not a pixmap: this may run on the image-loading thread, where pixmaps are unsafe.
        QImage placeholder(1, 1, QImage::Format_ARGB32_Premultiplied);
        placeholder.fill(Qt::transparent);
        return placeholder;
    }

    const PageId pageId = parseId(id);
    const PdfPages document(pageId.path);
    // As unsigned, a page of -1 becomes 4294967295, so one comparison refuses both ends of the
    // range, and a document without pages refuses every page.
    if (uint(pageId.page) >= uint(document.pageCount())) {
        qWarning("%s", kPageOutOfBounds);
        return QImage();
    }

    const QSizeF target = targetSize(document.pageBox(pageId.page), requestedSize);
    const QSize pixels(int(target.width()), int(target.height()));
    const QImage image = TundoLinux::fromPlatformImage(document.render(pageId.page, pixels));
    if (size)
        *size = pixels;
    return image;
}
