/*
 * Derives roles from a text by regular expression: the pattern's named groups supply the role
 * names, and a request for one of them matches the source text again and returns that group's
 * capture.
 */
#include "proxyroles/regexprole.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

QString RegExpRole::roleName() const { return m_roleName; }

void RegExpRole::setRoleName(const QString &roleName)
{
    if (m_roleName == roleName)
        return;
    m_roleName = roleName;
    emit roleNameChanged();
}

QString RegExpRole::pattern() const { return m_regularExpression.pattern(); }

void RegExpRole::setPattern(const QString &pattern)
{
    if (m_regularExpression.pattern() == pattern)
        return;
    // The proxy model begins a reset on this signal and ends it on namesChanged(), so the pattern,
    // and with it the set of names, must change between the two.
    emit namesAboutToBeChanged();
    m_regularExpression.setPattern(pattern);
    invalidate();
    emit patternChanged();
    emit namesChanged();
}

Qt::CaseSensitivity RegExpRole::caseSensitivity() const
{
    return m_regularExpression.patternOptions() & QRegularExpression::CaseInsensitiveOption
        ? Qt::CaseInsensitive
        : Qt::CaseSensitive;
}

void RegExpRole::setCaseSensitivity(Qt::CaseSensitivity caseSensitivity)
{
    if (this->caseSensitivity() == caseSensitivity)
        return;
    // The values are known to differ here, so flipping the one bit gives the wanted state and
    // leaves other pattern options alone.
    m_regularExpression.setPatternOptions(m_regularExpression.patternOptions()
                                          ^ QRegularExpression::CaseInsensitiveOption);
    emit caseSensitivityChanged();
}

QStringList RegExpRole::names()
{
    QStringList groups = m_regularExpression.namedCaptureGroups();
    // Qt lists unnamed groups, including the whole match, as empty strings. The pattern
    // (?<year>[0-9]+)-([0-9]+) gives "", "year", "", of which "year" stays.
    groups.removeAll(QString());
    return groups;
}

QVariant RegExpRole::data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel, const QString &name)
{
    const QString text = proxyModel.sourceData(sourceIndex, m_roleName).toString();
    const QRegularExpressionMatch match = m_regularExpression.match(text);
    if (!match.hasMatch())
        return {};
    return match.captured(name);
}

} // namespace qqsfpm
