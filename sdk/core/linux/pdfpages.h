#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPdfDocument;

// One PDF document opened for drawing its pages, over Qt's PDF module where the build has
// it. Opened on, used on and released on the caller's thread; the module serialises its
// own access to the PDF engine, so documents on different threads do not meet.
class PdfPages
{
public:
    // Whether this build can draw PDF pages at all.
    static bool isAvailable();

    explicit PdfPages(const QString &path);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // 0 for a document that could not be opened.
    int pageCount() const;
    // The visible page area in points; empty for a page the document does not have.
    QSizeF pageBox(int page) const;
    // The page drawn to fill exactly the given size (stretched when the aspect ratio differs),
    // transparent where the page draws nothing; null for an empty size or a missing page.
    QImage render(int page, const QSize &size) const;

private:
    std::unique_ptr<QPdfDocument> m_document;
};
