#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QString>

class QFileSelector;

// Lets files in the application's resources directory on disk stand in for missing
// compiled-in resources, and picks file-selector variants of everything the engine loads.
class TundoUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    TundoUrlInterceptor() = default;
    ~TundoUrlInterceptor() override = default;

    QUrl intercept(const QUrl &url, QQmlAbstractUrlInterceptor::DataType type) override;

    void setFileSelector(QFileSelector *selector) { m_fileSelector = selector; }
    QFileSelector *fileSelector() const { return m_fileSelector; }
    void setBasePath(const QString &basePath) { m_basePath = basePath; }
    QString basePath() const { return m_basePath; }

private:
    QFileSelector *m_fileSelector = nullptr;
    QString m_basePath;
};
