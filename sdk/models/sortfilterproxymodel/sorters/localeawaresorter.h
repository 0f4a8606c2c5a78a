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
    void readLocaleCharacters();
    bool readDigits(QStringView text, double &number) const;
    int compareTexts(const StringChunk &left, const StringChunk &right) const;

    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    bool m_ignoreDiacritics = false;
    bool m_numericMode = false;
    bool m_naturalSort = true;
    QLocale m_locale;
    QChar m_positiveSign;
    QChar m_negativeSign;
    QChar m_decimalPoint;
    QChar m_exponential;
    QChar m_groupSeparator;
    bool m_asciiDigits = true;
    struct CacheEntry
    {
        QString text;
        QList<StringChunk> chunks;
        // The pass that last checked the entry against its row; within a pass rows cannot
        // change, so a checked entry needs no further reading of the row.
        quint64 pass = 0;
    };

    const QList<StringChunk> &cachedChunks(int row, const QString &text) const;

    // Within a pass the chunks of all rows lie side by side in flat arrays, their characters
    // in one pool, so that a comparison follows no pointers and the pass allocates only when
    // an array grows. Each chunk also carries its texts case-folded, where folding keeps every
    // character within one UTF-16 unit, so that case-insensitive comparisons become plain ones.
    struct PassChunk
    {
        double number = 0;
        quint32 text = 0;
        quint32 textLength = 0;
        quint32 folded = 0;
        quint32 foldedLength = 0;
        quint32 caseFoldedText = 0;
        quint32 caseFoldedFolded = 0;
        bool isNumber = false;
        bool simpleCaseFolding = false;
    };
    struct PassRow
    {
        QString text;
        quint32 firstChunk = 0;
        quint32 chunkCount = 0;
        quint64 pass = 0;
        bool cut = false;
    };
    const PassRow &passRow(const QModelIndex &sourceIndex,
                           const QQmlSortFilterProxyModel &proxyModel) const;
    void cutIntoPool(PassRow &row) const;
    static QString decomposed(const QString &text);
    bool isLeftOut(QChar character, bool inNumberRun) const;
    template<typename ChunkFunction>
    void cutChunks(const QString &decomposed, ChunkFunction chunk) const;
    bool readNumber(QStringView folded, double &number) const;
    quint32 addToPool(QStringView text) const;
    int comparePassRows(const PassRow &left, const PassRow &right) const;
    int comparePassTexts(const PassChunk &left, const PassChunk &right) const;
    QStringView poolText(quint32 offset, quint32 length) const
    {
        return QStringView(m_pool.data() + offset, qsizetype(length));
    }

    // Chunks of each source row, filled at its first comparison in a pass and kept until the
    // event loop runs again, so that a pass cuts every text at most once. Each entry keeps the
    // text it was cut from: rows inserted, moved or changed before the cleanup must not be
    // ordered by another row's chunks.
    mutable std::vector<CacheEntry> m_chunkCache;
    // The same for comparisons made by a sort pass, in the flat form.
    mutable std::vector<PassRow> m_passRows;
    mutable std::vector<PassChunk> m_passChunks;
    mutable std::vector<char16_t> m_pool;
    quint64 m_pass = 0;
};

} // namespace qqsfpm
