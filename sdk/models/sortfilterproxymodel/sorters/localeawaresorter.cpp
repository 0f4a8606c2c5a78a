/*
 * Compares role texts chunk by chunk: a text is decomposed and, in numeric mode, cut into number
 * runs and other text, with numbers compared by value. Inside a sort pass passRow reads each row
 * once and cutIntoPool stores its chunks in flat arrays, which comparePassRows walks. Outside a
 * pass cachedChunks and alphanum do the same work on separate strings. Both paths cut through
 * cutChunks and have to give the same order. The cut depends on the numeric mode and the locale,
 * so changing either drops the cached chunks.
 */
#include "sorters/localeawaresorter.h"

#include "qqmlsortfilterproxymodel.h"

#include <QTimer>

#include <algorithm>

namespace qqsfpm {

namespace {

    // The locale's sign and separator texts take part only when they are one character long.
    QChar singleChar(const QString &text) { return text.size() == 1 ? text.at(0) : QChar(); }

    // Folds one UTF-16 unit, ASCII by arithmetic ('A', 65, becomes 'a', 97) and the rest through
    // Qt. The wide return type lets cutIntoPool check that the result still fits one unit.
    char32_t caseFolded(char16_t unit)
    {
        if (unit < 0x80)
            return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        return QChar::toCaseFolded(char32_t(unit));
    }

    // After decomposition an accent is a character of its own, "é" being "e" and U+0301, so
    // leaving out marks leaves the base letters.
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
{
    // Cutting reads the cached characters and never the locale, so they must be filled before the
    // first comparison.
    readLocaleCharacters();
}

// Asking the locale builds a text each time; cutting a text needs its characters many times.
void LocaleAwareSorter::readLocaleCharacters()
{
    m_positiveSign = singleChar(m_locale.positiveSign());
    m_negativeSign = singleChar(m_locale.negativeSign());
    m_decimalPoint = singleChar(m_locale.decimalPoint());
    m_exponential = singleChar(m_locale.exponential());
    m_groupSeparator = singleChar(m_locale.groupSeparator());
    m_asciiDigits = m_locale.zeroDigit() == QLatin1String("0");
}

// What the locale's toDouble reads from a run of ASCII digits alone, where its digits are the
// ASCII ones: up to 15 digits the value is an integer that a double holds exactly.
bool LocaleAwareSorter::readDigits(QStringView text, double &number) const
{
    if (!m_asciiDigits || text.isEmpty() || text.size() > 15)
        return false;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    number = double(value);
    return true;
}

LocaleAwareSorter::~LocaleAwareSorter() = default;

Qt::CaseSensitivity LocaleAwareSorter::caseSensitivity() const { return m_caseSensitivity; }

void LocaleAwareSorter::setCaseSensitivity(Qt::CaseSensitivity caseSensitivity)
{
    if (m_caseSensitivity == caseSensitivity)
        return;
    // Needs no sortCleanup: chunks keep their text with and without marks, and case sensitivity,
    // diacritics and natural sorting are applied only when chunks are compared.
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
    // The cached characters must follow the locale before anything is cut again; the chunks cut
    // with the old separators are then dropped.
    readLocaleCharacters();
    sortCleanup();
    emit localeChanged();
    invalidate();
}

void LocaleAwareSorter::sortStarted(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortStarted(proxyModel);
    // Makes every row read in an earlier pass stale without touching it: passRow compares this
    // count with row.pass and reads the value afresh once per pass.
    ++m_pass;
    const int rows = std::max(proxyModel.count(), 0);
    // Never shrinks, because rows left from an earlier pass of this turn hold cuts that can be
    // reused. The count is only a first size, as passRow indexes by source row and compare calls
    // growPassCache before it does.
    m_passRows.resize(std::max(m_passRows.size(), std::size_t(rows)));
}

void LocaleAwareSorter::sortFinished(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortFinished(proxyModel);
    // A zero timer fires once control is back in the event loop, so further passes in the same
    // turn still find the chunks. With this object as its context it does not fire after the
    // sorter is destroyed.
    QTimer::singleShot(0, this, &LocaleAwareSorter::sortCleanup);
}

void LocaleAwareSorter::sortCleanup()
{
    m_chunkCache.clear();
    // The flat arrays keep their room for the next turn: handing it back to the system and
    // faulting it in again at the next pass costs more than cutting the texts.
    m_passRows.clear();
    // Goes together with the rows and the pool: rows hold indexes into this array and its chunks
    // hold offsets into the pool, so clearing one alone would leave the others pointing at
    // nothing.
    m_passChunks.clear();
    m_pool.clear();
}

// No character below U+00C0 has a canonical decomposition, so most texts are their own
// decomposed form and need no copy.
QString LocaleAwareSorter::decomposed(const QString &text)
{
    const bool decomposable = std::any_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c.unicode() >= 0xC0; });
    return decomposable ? text.normalized(QString::NormalizationForm_D) : text;
}

// A group separator is dropped only inside a number run, so "1,234" folds to "1234" where the
// comma groups digits, while a comma between words stays.
bool LocaleAwareSorter::isLeftOut(QChar character, bool inNumberRun) const
{
    return isCombiningMark(character)
        || (inNumberRun && !m_groupSeparator.isNull() && character == m_groupSeparator);
}

// Calls chunk(start, end, numberRun, foldsDiffer) for each chunk of the decomposed text, in
// order. A chunk is a slice of the text; its folded text is the same slice unless a character
// of it is left out (foldsDiffer).
template<typename ChunkFunction>
void LocaleAwareSorter::cutChunks(const QString &decomposed, ChunkFunction chunk) const
{
    const QChar positiveSign = m_positiveSign;
    const QChar negativeSign = m_negativeSign;
    const QChar decimalPoint = m_decimalPoint;
    const QChar exponential = m_exponential;
    const QChar groupSeparator = m_groupSeparator;

    auto isSet = [](QChar c) { return !c.isNull(); };
    // Signs and digits can open a run, the other characters only continue one. With "-" and "." as
    // sign and decimal point, "a-1" gives "a" and "-1", and "a.5" gives "a." and "5". "3-4" is one
    // run that reads as no number, so it is compared as text.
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

    bool numberRun = false;
    qsizetype start = 0;
    bool foldsDiffer = false;
    const qsizetype length = decomposed.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar character = decomposed.at(i);
        if (m_numericMode) {
            const bool numberCharacter = isNumberCharacter(character, numberRun);
            // A chunk ends where the kind of character changes. "a12b" gives "a" at index 1, "12"
            // at index 3 and "b" after the loop. The check on start avoids an empty chunk when the
            // text opens with a number.
            if (numberCharacter != numberRun) {
                if (i > start)
                    chunk(start, i, numberRun, foldsDiffer);
                start = i;
                foldsDiffer = false;
                numberRun = numberCharacter;
            }
        }
        // Comes after the cut, so the character counts towards the chunk it belongs to.
        foldsDiffer = foldsDiffer || isLeftOut(character, numberRun);
    }
    if (length > start)
        chunk(start, length, numberRun, foldsDiffer);
}

// The number a run of number characters stands for, read from its folded text.
bool LocaleAwareSorter::readNumber(QStringView folded, double &number) const
{
    if (readDigits(folded, number))
        return true;
    bool ok = false;
    number = m_locale.toDouble(folded, &ok);
    return ok;
}

void LocaleAwareSorter::chunkify(const QString &text, QList<StringChunk> &chunks) const
{
    chunks.clear();
    const QString cut = decomposed(text);
    cutChunks(cut, [&](qsizetype start, qsizetype end, bool numberRun, bool foldsDiffer) {
        StringChunk chunk;
        chunk.text = cut.mid(start, end - start);
        if (foldsDiffer) {
            for (const QChar character : std::as_const(chunk.text)) {
                if (!isLeftOut(character, numberRun))
                    chunk.foldedText.append(character);
            }
        } else {
            chunk.foldedText = chunk.text;
        }
        if (numberRun)
            chunk.isNumber = readNumber(chunk.foldedText, chunk.number);
        chunks.append(chunk);
    });
}

// Natural case-sensitive order takes three steps: letters without marks or case, then marks, then
// case. "resume" goes before "résumé" in the second step, because "s" is below U+0301. Case
// decides only between texts that are otherwise equal, so "Ab" still follows "aa".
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
    // An empty text has no chunks, so it goes before any other and ties with another empty one.
    if (leftCount == 0 || rightCount == 0)
        return leftCount - rightCount;

    const int common = std::min(leftCount, rightCount);
    for (int i = 0; i < common; ++i) {
        const StringChunk &leftChunk = left.at(i);
        const StringChunk &rightChunk = right.at(i);
        if (m_numericMode && leftChunk.isNumber && rightChunk.isNumber) {
            // "file2" goes before "file10" because 2 is below 10, where a text comparison would
            // put "10" first. Equal values such as "7" and "007" leave the decision to later
            // chunks.
            if (leftChunk.number != rightChunk.number)
                return leftChunk.number > rightChunk.number ? 1 : -1;
            continue;
        }
        const int result = compareTexts(leftChunk, rightChunk);
        if (result != 0)
            return result;
    }
    // With all common chunks equal, the shorter list goes first: "a" before "a1".
    return leftCount - rightCount;
}

const QList<LocaleAwareSorter::StringChunk> &
LocaleAwareSorter::cachedChunks(int row, const QString &text) const
{
    CacheEntry &entry = m_chunkCache[std::size_t(row)];
    // Entries are found by row alone, so the text is compared to notice a row whose value has
    // changed or moved. The caller must have grown the cache to cover the row.
    if (entry.chunks.isEmpty() || entry.text != text) {
        entry.text = text;
        chunkify(text, entry.chunks);
    }
    return entry.chunks;
}

const LocaleAwareSorter::PassRow &
LocaleAwareSorter::passRow(const QModelIndex &sourceIndex,
                           const QQmlSortFilterProxyModel &proxyModel) const
{
    PassRow &row = m_passRows[std::size_t(std::max(sourceIndex.row(), 0))];
    if (row.pass != m_pass) {
        const QString text = passValue(sourceIndex, proxyModel).toString();
        // A row read in an earlier pass keeps its cut if the text is the same. The cut flag tells
        // a row never cut from one whose text is empty. A new cut is appended, and the old chunks
        // stay unused until sortCleanup.
        if (!row.cut || row.text != text) {
            row.text = text;
            cutIntoPool(row);
        }
        row.pass = m_pass;
    }
    return row;
}

// Hands out an offset and not a pointer, because the pool may move when it grows. For the same
// reason the text must not be a view into the pool itself.
quint32 LocaleAwareSorter::addToPool(QStringView text) const
{
    const quint32 offset = quint32(m_pool.size());
    m_pool.insert(m_pool.end(), text.utf16(), text.utf16() + text.size());
    return offset;
}

// The chunks of the row's text, cut as chunkify cuts them, written straight into the pass's
// arrays without a text of their own.
void LocaleAwareSorter::cutIntoPool(PassRow &row) const
{
    const QString cut = decomposed(row.text);
    row.firstChunk = quint32(m_passChunks.size());
    row.cut = true;

    // Case-insensitive comparison folds each unit on its own unless it is part of a
    // surrogate pair; such texts, and units whose folding leaves one unit, are left to it.
    const auto foldable = [](QStringView text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            const char32_t folded = caseFolded(c.unicode());
            return !c.isSurrogate() && folded <= 0xFFFF && !QChar::isSurrogate(folded);
        });
    };
    // Reads each unit by index, since push_back may move the pool. One unit gives one unit, so the
    // folded copy has the length of its source and needs no length of its own.
    const auto addCaseFolded = [this](quint32 offset, quint32 length) {
        const quint32 folded = quint32(m_pool.size());
        for (quint32 i = 0; i < length; ++i)
            m_pool.push_back(char16_t(caseFolded(m_pool[offset + i])));
        return folded;
    };

    // For "é" and an empty pool, "e" and U+0301 go to offset 0, the folded "e" to 2, the
    // case-folded text to 3 and the case-folded "e" to 5, leaving six units in the pool.
    cutChunks(cut, [&](qsizetype start, qsizetype end, bool numberRun, bool foldsDiffer) {
        PassChunk flat;
        const QStringView text = QStringView(cut).mid(start, end - start);
        flat.text = addToPool(text);
        flat.textLength = quint32(text.size());
        if (foldsDiffer) {
            flat.folded = quint32(m_pool.size());
            for (const QChar character : text) {
                if (!isLeftOut(character, numberRun))
                    m_pool.push_back(character.unicode());
            }
            flat.foldedLength = quint32(m_pool.size()) - flat.folded;
        } else {
            // Shares the text when no character is left out; the equal offsets later save a second
            // case-folded copy.
            flat.folded = flat.text;
            flat.foldedLength = flat.textLength;
        }
        if (numberRun)
            flat.isNumber = readNumber(poolText(flat.folded, flat.foldedLength), flat.number);
        flat.simpleCaseFolding = foldable(poolText(flat.text, flat.textLength))
            && foldable(poolText(flat.folded, flat.foldedLength));
        if (flat.simpleCaseFolding) {
            flat.caseFoldedText = addCaseFolded(flat.text, flat.textLength);
            flat.caseFoldedFolded = flat.folded == flat.text
                ? flat.caseFoldedText
                : addCaseFolded(flat.folded, flat.foldedLength);
        }
        m_passChunks.push_back(flat);
    });
    row.chunkCount = quint32(m_passChunks.size()) - row.firstChunk;
}

namespace {

    // The order of QString::compare with Qt::CaseSensitive: code units, then length.
    int compareUnits(const char16_t *left, quint32 leftLength, const char16_t *right,
                     quint32 rightLength)
    {
        const quint32 common = std::min(leftLength, rightLength);
        for (quint32 i = 0; i < common; ++i) {
            if (left[i] != right[i])
                return left[i] < right[i] ? -1 : 1;
        }
        return leftLength == rightLength ? 0 : (leftLength < rightLength ? -1 : 1);
    }

} // namespace

// Has to order chunks as compareTexts does, since comparisons outside a pass go there. A change to
// the steps of one belongs in the other too.
int LocaleAwareSorter::comparePassTexts(const PassChunk &left, const PassChunk &right) const
{
    const char16_t *pool = m_pool.data();
    // Equal texts give equal folded texts, so every step below would tie.
    if (left.textLength == right.textLength
        && (left.text == right.text
            || std::equal(pool + left.text, pool + left.text + left.textLength,
                          pool + right.text)))
        return 0;

    const auto caseInsensitive = [&](quint32 leftText, quint32 leftFolded, quint32 leftLength,
                                     quint32 rightText, quint32 rightFolded,
                                     quint32 rightLength) {
        // The case-folded offsets are filled only for chunks with simple folding, so if either
        // chunk lacks it both original texts go to Qt's comparison.
        if (left.simpleCaseFolding && right.simpleCaseFolding)
            return compareUnits(pool + leftFolded, leftLength, pool + rightFolded, rightLength);
        return QtPrivate::compareStrings(poolText(leftText, leftLength),
                                         poolText(rightText, rightLength), Qt::CaseInsensitive);
    };
    const bool useFolded = m_ignoreDiacritics;
    const quint32 leftT = useFolded ? left.folded : left.text;
    const quint32 leftTLength = useFolded ? left.foldedLength : left.textLength;
    const quint32 leftTCase = useFolded ? left.caseFoldedFolded : left.caseFoldedText;
    const quint32 rightT = useFolded ? right.folded : right.text;
    const quint32 rightTLength = useFolded ? right.foldedLength : right.textLength;
    const quint32 rightTCase = useFolded ? right.caseFoldedFolded : right.caseFoldedText;

    if (m_naturalSort && m_caseSensitivity == Qt::CaseSensitive) {
        int result = caseInsensitive(left.folded, left.caseFoldedFolded, left.foldedLength,
                                     right.folded, right.caseFoldedFolded, right.foldedLength);
        if (result != 0)
            return result;
        if (!m_ignoreDiacritics) {
            result = caseInsensitive(left.text, left.caseFoldedText, left.textLength, right.text,
                                     right.caseFoldedText, right.textLength);
            if (result != 0)
                return result;
        }
        // Negated so that lower case goes first: "a" (97) is above "A" (65) by code unit.
        return -compareUnits(pool + leftT, leftTLength, pool + rightT, rightTLength);
    }
    if (m_caseSensitivity == Qt::CaseSensitive)
        return compareUnits(pool + leftT, leftTLength, pool + rightT, rightTLength);
    return caseInsensitive(leftT, leftTCase, leftTLength, rightT, rightTCase, rightTLength);
}

// alphanum over the flat chunks of two rows.
int LocaleAwareSorter::comparePassRows(const PassRow &left, const PassRow &right) const
{
    const int leftCount = int(left.chunkCount);
    const int rightCount = int(right.chunkCount);
    if (leftCount == 0 || rightCount == 0)
        return leftCount - rightCount;

    const int common = std::min(leftCount, rightCount);
    for (int i = 0; i < common; ++i) {
        const PassChunk &leftChunk = m_passChunks[left.firstChunk + quint32(i)];
        const PassChunk &rightChunk = m_passChunks[right.firstChunk + quint32(i)];
        // If only one of the two reads as a number, they are compared as text.
        if (m_numericMode && leftChunk.isNumber && rightChunk.isNumber) {
            if (leftChunk.number != rightChunk.number)
                return leftChunk.number > rightChunk.number ? 1 : -1;
            continue;
        }
        const int result = comparePassTexts(leftChunk, rightChunk);
        if (result != 0)
            return result;
    }
    return leftCount - rightCount;
}

int LocaleAwareSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                               const QQmlSortFilterProxyModel &proxyModel) const
{
    // The two row references stay valid together: growPassCache runs before either is taken, and
    // passRow then grows only the chunk array and the pool, which rows address by index.
    if (inSortPass(proxyModel)) {
        growPassCache(m_passRows, sourceLeft, sourceRight, proxyModel);
        return comparePassRows(passRow(sourceLeft, proxyModel), passRow(sourceRight, proxyModel));
    }

    // Outside a pass nothing vouches for cached values, so both are read anew each time and only
    // the cutting is saved.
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
