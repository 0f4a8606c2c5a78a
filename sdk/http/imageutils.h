#pragma once

#include <QJSValue>
#include <QObject>

class QQmlEngine;

namespace com::mossgrove::plumeagent {

// The QML singleton HttpImageUtils: makes image readers for uploads.
class ImageUtils : public QObject
{
    Q_OBJECT

public:
    explicit ImageUtils(QQmlEngine *engine, QObject *parent = nullptr);
    ~ImageUtils() override;

    Q_INVOKABLE QJSValue createReader(const QString &path);

private:
    QQmlEngine *m_engine;
};

} // namespace com::mossgrove::plumeagent
