/*
 * Compares rows by locale-aware collation of one role's text, with a QCollator doing the ordering.
 * Within a sort pass each row's text is read once into m_passTexts and reused by later
 * comparisons; outside a pass compare() reads the two values afresh.
 */
#include "sorters/stringsorter.h"

#include <algorithm>

namespace qqsfpm {

Qt::CaseSensitivity StringSorter::caseSensitivity() const { return m_collator.caseSensitivity(); }

void StringSorter::setCaseSensitivity(Qt::CaseSensitivity caseSensitivity)
{
    // The collator itself is the store for this setting, so there is no second copy to keep in
    // step. An unchanged value returns early and spares the invalidate().
    if (m_collator.caseSensitivity() == caseSensitivity)
        return;
    m_collator.setCaseSensitivity(caseSensitivity);
    emit caseSensitivityChanged();
    invalidate();
}

bool StringSorter::ignorePunctation() const { return m_collator.ignorePunctuation(); }

void StringSorter::setIgnorePunctation(bool ignorePunctation)
{
    if (m_collator.ignorePunctuation() == ignorePunctation)
        return;
    m_collator.setIgnorePunctuation(ignorePunctation);
    emit ignorePunctationChanged();
    invalidate();
}

QLocale StringSorter::locale() const { return m_collator.locale(); }

void StringSorter::setLocale(const QLocale &locale)
{
    if (m_collator.locale() == locale)
        return;
    m_collator.setLocale(locale);
    emit localeChanged();
    invalidate();
}

bool StringSorter::numericMode() const { return m_collator.numericMode(); }

void StringSorter::setNumericMode(bool numericMode)
{
    // With numeric mode on, "item2" sorts before "item10" because 2 < 10; with it off, the
    // character '1' precedes '2' and "item10" comes first.
    if (m_collator.numericMode() == numericMode)
        return;
    m_collator.setNumericMode(numericMode);
    emit numericModeChanged();
    invalidate();
}

int StringSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                          const QQmlSortFilterProxyModel &proxyModel) const
{
    if (inSortPass(proxyModel)) {
        // The cache must cover both rows before either text is fetched: passText() returns
        // references into the vector, and growth between the two calls would leave the first one
        // dangling.
        growPassCache(m_passTexts, sourceLeft, sourceRight, proxyModel);
        return m_collator.compare(passText(sourceLeft, proxyModel),
                                  passText(sourceRight, proxyModel));
    }
    const QPair<QVariant, QVariant> values = sourceData(sourceLeft, sourceRight, proxyModel);
    return m_collator.compare(values.first.toString(), values.second.toString());
}

void StringSorter::sortStarted(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortStarted(proxyModel);
    // Texts of an earlier pass may be stale by now, so each pass starts with no entries.
    m_passTexts.clear();
}

void StringSorter::sortFinished(const QQmlSortFilterProxyModel &proxyModel)
{
    RoleSorter::sortFinished(proxyModel);
    // Assigning a new vector releases the memory, which clear() would keep as capacity between
    // passes.
    m_passTexts = std::vector<PassText>();
}

const QString &StringSorter::passText(const QModelIndex &sourceIndex,
                                      const QQmlSortFilterProxyModel &proxyModel) const
{
    // An invalid index has row -1, which would turn into a huge subscript as size_t; the clamp
    // prevents that.
    PassText &entry = m_passTexts[std::size_t(std::max(sourceIndex.row(), 0))];
    if (!entry.filled) {
        entry.text = passValue(sourceIndex, proxyModel).toString();
        entry.filled = true;
    }
    return entry.text;
}

} // namespace qqsfpm
