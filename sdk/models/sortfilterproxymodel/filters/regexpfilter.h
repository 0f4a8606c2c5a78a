/*
 * Pattern, syntax and case sensitivity are the inputs; the expression used for matching is derived
 * from them and is not exposed.
 */
#pragma once

#include "filters/rolefilter.h"

#include <QRegularExpression>

namespace qqsfpm {

// Keeps rows whose role text matches a pattern (regular expression, wildcard or fixed text).
class RegExpFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(PatternSyntax syntax READ syntax WRITE setSyntax NOTIFY syntaxChanged)
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)

public:
    // The numbers are cast directly to QQmlSortFilterProxyModel::PatternSyntax, so both enums must
    // keep matching values.
    enum PatternSyntax { RegExp = 1, Wildcard = 2, FixedString = 3 };
    Q_ENUM(PatternSyntax)

    explicit RegExpFilter(QObject *parent = nullptr);

    QString pattern() const;
    void setPattern(const QString &pattern);

    PatternSyntax syntax() const;
    void setSyntax(PatternSyntax syntax);

    Qt::CaseSensitivity caseSensitivity() const;
    void setCaseSensitivity(Qt::CaseSensitivity caseSensitivity);

signals:
    void patternChanged();
    void syntaxChanged();
    void caseSensitivityChanged();

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    void updateRegularExpression();

    QString m_pattern;
    PatternSyntax m_syntax = RegExp;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    // Rebuilt by updateRegularExpression(). Code that changes one of the three fields above must
    // call it before invalidate(), or rows are tested against the old pattern.
    QRegularExpression m_regularExpression;
};

} // namespace qqsfpm
