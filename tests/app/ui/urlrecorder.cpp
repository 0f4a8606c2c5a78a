/*
 * Registers itself as the QDesktopServices handler for a fixed list of schemes and collects the
 * URLs as strings until cleared.
 */
#include "urlrecorder.h"

#include <QDesktopServices>

namespace {

const char *const schemes[] = { "http", "https", "mailto", "file", "ftp", "javascript" };

} // namespace

UrlRecorder::UrlRecorder(QObject *parent) : QObject(parent)
{
    // The slot is looked up by name at run time, so renaming record() means changing this string.
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "record");
}

UrlRecorder::~UrlRecorder()
{
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::clear()
{
    m_opened.clear();
    emit openedChanged();
}

void UrlRecorder::record(const QUrl &url)
{
    m_opened.append(url.toString());
    emit openedChanged();
}
