#pragma once

#include <QObject>
#include <QString>

// Random values for the OAuth state, drawn from the operating system's cryptographic source
// (QML's Math.random is not one). Published to QML as the context property `secureRandom`.
class SecureRandom : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `bytes` random bytes (at least 16) as lower-case hexadecimal text.
    Q_INVOKABLE QString hex(int bytes) const;
};
