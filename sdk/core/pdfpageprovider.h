#pragma once

#include <QQuickImageProvider>
#include <QSizeF>
#include <QString>

// Serves "image://pdfpage/file://<absolute path>[:<page>]": one page of a PDF file drawn at
// the size the Image asks for. Holds nothing between requests, so Qt may call it from its
// image-loading thread and the GUI thread alike.
class PdfPageProvider : public QQuickImageProvider
{
public:
    PdfPageProvider();
    // For builds and tests that must behave as if PDF support were missing.
    explicit PdfPageProvider(bool pdfSupported);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    struct PageId
    {
        QString path;
        int page = 0;
    };
    static PageId parseId(const QString &id);

    // The size to draw a page whose box is `box` at, for an Image asking for `requested`.
    // Either requested side may be 0 to keep the page's aspect ratio from the other one.
    static QSizeF targetSize(const QSizeF &box, const QSize &requested);

private:
    const bool m_pdfSupported;
};
