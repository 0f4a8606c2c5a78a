#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace com::mossgrove::plumeagent {

// An in-memory file part that a request's attach() accepts.
class AbstractMultipartSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AbstractMultipartSource() override;

    virtual QByteArray data() = 0;
    virtual QString mimeType() = 0;
};

} // namespace com::mossgrove::plumeagent
