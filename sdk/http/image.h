#pragma once

#include "abstractmultipartsource.h"

#include <QJSValue>
#include <memory>

class QBuffer;
class QImageReader;
class QQmlEngine;

namespace com::mossgrove::plumeagent {

// An image read from a file or a data URI, optionally clipped, scaled and re-encoded, that
// serves as a multipart file part or serialises itself as a data URI.
class Image : public AbstractMultipartSource
{
    Q_OBJECT

public:
    Image(QQmlEngine *engine, const QString &path);
    ~Image() override;

    QByteArray data() override { return m_data; }
    QString mimeType() override { return m_mimeType; }
    // The script object; held by nothing here, so that the garbage collector frees the object
    // once no script refers to it.
    QJSValue self();

    Q_INVOKABLE QJSValue size();
    Q_INVOKABLE int fileSize();
    Q_INVOKABLE QJSValue setScaledSize(int width, int height, const QJSValue &mode = QJSValue());
    Q_INVOKABLE QJSValue setClipRect(int x, int y, int width, int height);
    Q_INVOKABLE QJSValue setScaledClipRect(int x, int y, int width, int height);
    Q_INVOKABLE QJSValue setAutoTransform(bool enabled);
    Q_INVOKABLE QString toJSON();
    Q_INVOKABLE QJSValue read(const QJSValue &options = QJSValue());

private:
    QQmlEngine *m_engine;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QImageReader> m_reader;
    QByteArray m_data;
    QString m_mimeType;
};

} // namespace com::mossgrove::plumeagent
