#include "sorters/localeawaresorter.h"

#include "qqmlsortfilterproxymodel.h"

#include <QTimer>

#include <algorithm>

namespace qqsfpm {

namespace {

    // The locale's sign and separator texts take part only when they are one character long.
    QChar singleChar(const QString &text) { return text.size() == 1 ? text.at(0) : QChar(); }

    bool isCombiningMark(QChar character)
    {
        switch (character.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
        }
    }

} // namespace

LocaleAwareSorter::LocaleAwareSorter(QObject *parent)
    : RoleSorter(parent)
{ }

LocaleAwareSorter::~LocaleAwareSorter() = default;

Qt::CaseSensitivity LocaleAwareSorter::caseSensitivity() const { return m_caseSensitivity; }

void LocaleAwareSorter::setCaseSensitivity(Qt::CaseSensitivity caseSensitivity)
{
    if (m_caseSensitivity == caseSensitivity)
        return;
    m_caseSensitivity = caseSensitivity;
    emit caseSensitivityChanged();
    invalidate();
}

bool LocaleAwareSorter::ignoreDiacritics() const { return m_ignoreDiacritics; }

void LocaleAwareSorter::setIgnoreDiacritics(bool ignoreDiacritics)
{
    if (m_ignoreDiacritics == ignoreDiacritics)
        return;
    m_ignoreDiacritics = ignoreDiacritics;
    emit ignoreDiacriticsChanged();
    invalidate();
}

bool LocaleAwareSorter::naturalSort() const { return m_naturalSort; }

void LocaleAwareSorter::setNaturalSort(bool naturalSort)
{
    if (m_naturalSort == naturalSort)
        return;
    m_naturalSort = naturalSort;
    emit naturalSortChanged();
    invalidate();
}

bool LocaleAwareSorter::numericMode() const { return m_numericMode; }

void LocaleAwareSorter::setNumericMode(bool numericMode)
{
    if (m_numericMode == numericMode)
        return;
    m_numericMode = numericMode;
    // Chunks cut under the old settings would decide the next pass of this turn.
    sortCleanup();
    emit numericModeChanged();
    invalidate();
}

QLocale LocaleAwareSorter::locale() const { return m_locale; }

void LocaleAwareSorter::setLocale(const QLocale &locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    sortCleanup();
    emit localeChanged();
    invalidate();
}

void LocaleAwareSorter::sortStarted(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortStarted(proxyModel);
    ++m_pass;
    const int rows = std::max(proxyModel.count(), 0);
    m_chunkCache.resize(m_chunkCache.size() + std::size_t(rows));
}

void LocaleAwareSorter::sortFinished(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortFinished(proxyModel);
    QTimer::singleShot(0, this, &LocaleAwareSorter::sortCleanup);
}

void LocaleAwareSorter::sortCleanup() { m_chunkCache.clear(); }

void LocaleAwareSorter::chunkify(const QString &text, QList<StringChunk> &chunks) const
{
    chunks.clear();

    // No character below U+00C0 has a canonical decomposition, so most texts are their own
    // decomposed form and need no copy.
    const bool decomposable = std::any_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c.unicode() >= 0xC0; });
    const QString decomposed
        = decomposable ? text.normalized(QString::NormalizationForm_D) : text;
    if (decomposed.isEmpty())
        return;

    const QChar positiveSign = singleChar(m_locale.positiveSign());
    const QChar negativeSign = singleChar(m_locale.negativeSign());
    const QChar decimalPoint = singleChar(m_locale.decimalPoint());
    const QChar exponential = singleChar(m_locale.exponential());
    const QChar groupSeparator = singleChar(m_locale.groupSeparator());

    auto isSet = [](QChar c) { return !c.isNull(); };
    auto isNumberCharacter = [&](QChar c, bool inNumberRun) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
        if ((isSet(positiveSign) && c == positiveSign)
            || (isSet(negativeSign) && c == negativeSign))
            return true;
        return inNumberRun
            && ((isSet(decimalPoint) && c == decimalPoint)
                || (isSet(exponential) && c == exponential)
                || (isSet(groupSeparator) && c == groupSeparator));
    };
    auto isLeftOut = [&](QChar c, bool inNumberRun) {
        return isCombiningMark(c) || (inNumberRun && isSet(groupSeparator) && c == groupSeparator);
    };

    // A chunk is a slice of the decomposed text; its folded text is the same slice unless a
    // character of it is left out.
    bool numberRun = false;
    qsizetype start = 0;
    bool foldsDiffer = false;
    auto closeChunk = [&](qsizetype end) {
        StringChunk chunk;
        chunk.text = decomposed.mid(start, end - start);
        if (foldsDiffer) {
            for (const QChar character : std::as_const(chunk.text)) {
                if (!isLeftOut(character, numberRun))
                    chunk.foldedText.append(character);
            }
        } else {
            chunk.foldedText = chunk.text;
        }
        if (numberRun) {
            bool ok = false;
            chunk.number = m_locale.toDouble(chunk.foldedText, &ok);
            chunk.isNumber = ok;
        }
        chunks.append(chunk);
    };

    const qsizetype length = decomposed.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar character = decomposed.at(i);
        if (m_numericMode) {
            const bool numberCharacter = isNumberCharacter(character, numberRun);
            if (numberCharacter != numberRun) {
                if (i > start)
                    closeChunk(i);
                start = i;
                foldsDiffer = false;
                numberRun = numberCharacter;
            }
        }
        foldsDiffer = foldsDiffer || isLeftOut(character, numberRun);
    }
    if (length > start)
        closeChunk(length);
}

int LocaleAwareSorter::compareTexts(const StringChunk &left, const StringChunk &right) const
{
    const QString &leftText = m_ignoreDiacritics ? left.foldedText : left.text;
    const QString &rightText = m_ignoreDiacritics ? right.foldedText : right.text;

    if (m_naturalSort && m_caseSensitivity == Qt::CaseSensitive) {
        int result = QString::compare(left.foldedText, right.foldedText, Qt::CaseInsensitive);
        if (result != 0)
            return result;
        if (!m_ignoreDiacritics) {
            result = QString::compare(left.text, right.text, Qt::CaseInsensitive);
            if (result != 0)
                return result;
        }
        // Of two chunks that differ only in case, the lower-case one goes first.
        return -QString::compare(leftText, rightText, Qt::CaseSensitive);
    }
    return QString::compare(leftText, rightText, m_caseSensitivity);
}

int LocaleAwareSorter::alphanum(const QList<StringChunk> &left,
                                const QList<StringChunk> &right) const
{
    const int leftCount = int(left.size());
    const int rightCount = int(right.size());
    if (leftCount == 0 || rightCount == 0)
        return leftCount - rightCount;

    const int common = std::min(leftCount, rightCount);
    for (int i = 0; i < common; ++i) {
        const StringChunk &leftChunk = left.at(i);
        const StringChunk &rightChunk = right.at(i);
        if (m_numericMode && leftChunk.isNumber && rightChunk.isNumber) {
            if (leftChunk.number != rightChunk.number)
                return leftChunk.number > rightChunk.number ? 1 : -1;
            continue;
        }
        const int result = compareTexts(leftChunk, rightChunk);
        if (result != 0)
            return result;
    }
    return leftCount - rightCount;
}

const QList<LocaleAwareSorter::StringChunk> &
LocaleAwareSorter::cachedChunks(int row, const QString &text) const
{
    CacheEntry &entry = m_chunkCache[std::size_t(row)];
    if (entry.chunks.isEmpty() || entry.text != text) {
        entry.text = text;
        chunkify(text, entry.chunks);
    }
    return entry.chunks;
}

const QList<LocaleAwareSorter::StringChunk> &
LocaleAwareSorter::passChunks(const QModelIndex &sourceIndex,
                              const QQmlSortFilterProxyModel &proxyModel) const
{
    const int row = std::max(sourceIndex.row(), 0);
    CacheEntry &entry = m_chunkCache[std::size_t(row)];
    if (entry.pass != m_pass) {
        cachedChunks(row, passValue(sourceIndex, proxyModel).toString());
        entry.pass = m_pass;
    }
    return entry.chunks;
}

int LocaleAwareSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                               const QQmlSortFilterProxyModel &proxyModel) const
{
    if (inSortPass(proxyModel)) {
        growPassCache(m_chunkCache, sourceLeft, sourceRight, proxyModel);
        return alphanum(passChunks(sourceLeft, proxyModel), passChunks(sourceRight, proxyModel));
    }

    const QPair<QVariant, QVariant> values = sourceData(sourceLeft, sourceRight, proxyModel);

    const int leftRow = std::max(sourceLeft.row(), 0);
    const int rightRow = std::max(sourceRight.row(), 0);
    const std::size_t highestRow = std::size_t(std::max(leftRow, rightRow));
    if (m_chunkCache.size() <= highestRow)
        m_chunkCache.resize(highestRow + 1);

    // Both entries exist now; the references stay valid as nothing resizes the cache below.
    const QList<StringChunk> &leftChunks = cachedChunks(leftRow, values.first.toString());
    const QList<StringChunk> &rightChunks = cachedChunks(rightRow, values.second.toString());
    return alphanum(leftChunks, rightChunks);
}

} // namespace qqsfpm
