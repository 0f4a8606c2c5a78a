/*
 * Keeps one compiled expression built from pattern, syntax and case sensitivity, and matches the
 * role's text against it. Each setter rebuilds the expression before it emits signals, because a
 * listener may filter again at once and must not meet the old pattern.
 */
#include "filters/regexpfilter.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

RegExpFilter::RegExpFilter(QObject *parent)
    : RoleFilter(parent)
{
    // Brings the expression in line with the default members, so a filter that has had no setter
    // called is ready for use.
    updateRegularExpression();
}

QString RegExpFilter::pattern() const { return m_pattern; }

void RegExpFilter::setPattern(const QString &pattern)
{
    if (m_pattern == pattern)
        return;
    m_pattern = pattern;
    updateRegularExpression();
    emit patternChanged();
    invalidate();
}

RegExpFilter::PatternSyntax RegExpFilter::syntax() const { return m_syntax; }

void RegExpFilter::setSyntax(PatternSyntax syntax)
{
    if (m_syntax == syntax)
        return;
    m_syntax = syntax;
    updateRegularExpression();
    emit syntaxChanged();
    invalidate();
}

Qt::CaseSensitivity RegExpFilter::caseSensitivity() const { return m_caseSensitivity; }

void RegExpFilter::setCaseSensitivity(Qt::CaseSensitivity caseSensitivity)
{
    if (m_caseSensitivity == caseSensitivity)
        return;
    m_caseSensitivity = caseSensitivity;
    updateRegularExpression();
    emit caseSensitivityChanged();
    invalidate();
}

bool RegExpFilter::filterRow(const QModelIndex &sourceIndex,
                             const QQmlSortFilterProxyModel &proxyModel) const
{
    // A hit anywhere in the text is enough unless the pattern is anchored. An invalid expression
    // matches nothing.
    return m_regularExpression.match(sourceData(sourceIndex, proxyModel).toString()).hasMatch();
}

void RegExpFilter::updateRegularExpression()
{
    // Starting from the current options changes the case flag alone and keeps the others.
    QRegularExpression::PatternOptions options = m_regularExpression.patternOptions();
    options.setFlag(QRegularExpression::CaseInsensitiveOption,
                    m_caseSensitivity == Qt::CaseInsensitive);
    m_regularExpression.setPatternOptions(options);
    m_regularExpression.setPattern(QQmlSortFilterProxyModel::createRegExpPattern(
        static_cast<QQmlSortFilterProxyModel::PatternSyntax>(m_syntax), m_pattern));
}

} // namespace qqsfpm
