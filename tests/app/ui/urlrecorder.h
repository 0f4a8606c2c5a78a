#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the place of the desktop's URL handlers for the schemes the application may hand
// over (and for file URLs, which it must not): what reaches QDesktopServices::openUrl is
// recorded here instead of starting a browser or mail program.
class UrlRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)

public:
    explicit UrlRecorder(QObject *parent = nullptr);
    ~UrlRecorder() override;

    QStringList opened() const { return m_opened; }
    Q_INVOKABLE void clear();

signals:
    void openedChanged();

public slots:
    void record(const QUrl &url);

private:
    QStringList m_opened;
};
