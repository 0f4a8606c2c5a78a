#pragma once

#include "sorters/rolesorter.h"

#include <QList>
#include <QLocale>

#include <vector>

namespace qqsfpm {

// Orders rows by the text of one role in natural order: texts are cut into number and text
// chunks; numbers compare by value as the locale reads them, text by case and diacritics rules.
class LocaleAwareSorter : public RoleSorter
{
    Q_OBJECT
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)
    Q_PROPERTY(bool ignoreDiacritics READ ignoreDiacritics WRITE setIgnoreDiacritics NOTIFY
                   ignoreDiacriticsChanged)
    Q_PROPERTY(bool naturalSort READ naturalSort WRITE setNaturalSort NOTIFY naturalSortChanged)
    Q_PROPERTY(bool numericMode READ numericMode WRITE setNumericMode NOTIFY numericModeChanged)
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale NOTIFY localeChanged)

public:
    struct StringChunk
    {
        bool isNumber = false;
        double number = 0;
        QString text;
        QString foldedText;
    };

    explicit LocaleAwareSorter(QObject *parent = nullptr);
    ~LocaleAwareSorter() override;

    Qt::CaseSensitivity caseSensitivity() const;
    void setCaseSensitivity(Qt::CaseSensitivity caseSensitivity);

    bool ignoreDiacritics() const;
    void setIgnoreDiacritics(bool ignoreDiacritics);

    bool naturalSort() const;
    void setNaturalSort(bool naturalSort);

    bool numericMode() const;
    void setNumericMode(bool numericMode);

    QLocale locale() const;
    void setLocale(const QLocale &locale);

    void sortStarted(const QQmlSortFilterProxyModel &proxyModel) override;
    void sortFinished(const QQmlSortFilterProxyModel &proxyModel) override;

    void chunkify(const QString &text, QList<StringChunk> &chunks) const;
    int alphanum(const QList<StringChunk> &left, const QList<StringChunk> &right) const;

signals:
    void caseSensitivityChanged();
    void ignoreDiacriticsChanged();
    void naturalSortChanged();
    void numericModeChanged();
    void localeChanged();

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    void sortCleanup();
    int compareTexts(const StringChunk &left, const StringChunk &right) const;

    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    bool m_ignoreDiacritics = false;
    bool m_numericMode = false;
    bool m_naturalSort = true;
    QLocale m_locale;
    struct CacheEntry
    {
        QString text;
        QList<StringChunk> chunks;
        // The pass that last checked the entry against its row; within a pass rows cannot
        // change, so a checked entry needs no further reading of the row.
        quint64 pass = 0;
    };

    const QList<StringChunk> &cachedChunks(int row, const QString &text) const;
    const QList<StringChunk> &passChunks(const QModelIndex &sourceIndex,
                                         const QQmlSortFilterProxyModel &proxyModel) const;

    // Chunks of each source row, filled at its first comparison in a pass and kept until the
    // event loop runs again, so that a pass cuts every text at most once. Each entry keeps the
    // text it was cut from: rows inserted, moved or changed before the cleanup must not be
    // ordered by another row's chunks.
    mutable std::vector<CacheEntry> m_chunkCache;
    quint64 m_pass = 0;
};

} // namespace qqsfpm
