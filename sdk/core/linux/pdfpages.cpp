/*
 * Implements the same interface twice: over QPdfDocument where the build has it, and otherwise as
 * a document without pages.
 */
#include "pdfpages.h"

#ifdef SARVO_HAVE_QTPDF
#include <QPdfDocument>
#endif

#ifdef SARVO_HAVE_QTPDF

bool PdfPages::isAvailable() { return true; }

PdfPages::PdfPages(const QString &path)
{
    if (path.isEmpty())
        return;
    m_document = std::make_unique<QPdfDocument>(nullptr);
    // Dropping a document that failed to load makes pageCount() 0.
    if (m_document->load(path) != QPdfDocument::Error::None)
        m_document.reset();
}

PdfPages::~PdfPages() = default;

int PdfPages::pageCount() const { return m_document ? m_document->pageCount() : 0; }

QSizeF PdfPages::pageBox(int page) const
{
    // With no document the count is 0, so this check also keeps the null pointer from being used.
    if (page < 0 || page >= pageCount())
        return QSizeF(0, 0);
    const QSizeF box = m_document->pagePointSize(page);
    return box.isValid() ? box : QSizeF(0, 0);
}

QImage PdfPages::render(int page, const QSize &size) const
{
    if (size.isEmpty() || page < 0 || page >= pageCount())
        return QImage();
    return m_document->render(page, size);
}

#else

// The header only declares this class, but unique_ptr needs a complete type to destroy it.
class QPdfDocument
{
};

bool PdfPages::isAvailable() { return false; }

PdfPages::PdfPages(const QString &path) { Q_UNUSED(path) }

PdfPages::~PdfPages() = default;

int PdfPages::pageCount() const { return 0; }

QSizeF PdfPages::pageBox(int page) const
{
    Q_UNUSED(page)
    return QSizeF(0, 0);
}

QImage PdfPages::render(int page, const QSize &size) const
{
    Q_UNUSED(page)
    Q_UNUSED(size)
    return QImage();
}

#endif
