#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// One HTTP/1.1 request as the tests' loopback servers read it off their sockets.
struct RawHttpRequest
{
    QByteArray method;
    QByteArray target; // as sent, path and query
    QByteArray path;   // the target without its query, still percent-encoded
    QByteArray query;  // the raw query text after '?'
    QVariantMap headers; // lower-case names
    QByteArray body;
};

// Takes the first request off the front of buffer once its headers and its Content-Length
// body have all arrived; answers false (and leaves buffer alone) until then.
inline bool takeHttpRequest(QByteArray &buffer, RawHttpRequest &request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    QVariantMap headers;
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QString name = QString::fromLatin1(line.left(colon).trimmed()).toLower();
        const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
        headers.insert(name, value);
        if (name == QLatin1String("content-length"))
            contentLength = value.toLongLong();
    }
    if (buffer.size() < headerEnd + 4 + contentLength)
        return false;

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype questionMark = request.target.indexOf('?');
    request.path = questionMark < 0 ? request.target : request.target.left(questionMark);
    request.query = questionMark < 0 ? QByteArray() : request.target.mid(questionMark + 1);
    request.headers = headers;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.remove(0, headerEnd + 4 + contentLength);
    return true;
}
