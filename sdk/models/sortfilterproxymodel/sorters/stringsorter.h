/*
 * Declares a sorter that adds collation settings and a per-pass text cache to the role lookup of
 * RoleSorter. The settings live in the collator, while sortStarted() and sortFinished() bracket
 * the lifetime of the cache that compare() fills.
 */
#pragma once

#include "sorters/rolesorter.h"

#include <QCollator>
#include <QLocale>

namespace qqsfpm {

// Orders rows by the text of one role with a locale's collation.
class StringSorter : public RoleSorter
{
    Q_OBJECT
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)
    Q_PROPERTY(bool ignorePunctation READ ignorePunctation WRITE setIgnorePunctation NOTIFY
                   ignorePunctationChanged)
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale NOTIFY localeChanged)
    Q_PROPERTY(bool numericMode READ numericMode WRITE setNumericMode NOTIFY numericModeChanged)

public:
    using RoleSorter::RoleSorter;

    Qt::CaseSensitivity caseSensitivity() const;
    void setCaseSensitivity(Qt::CaseSensitivity caseSensitivity);

    bool ignorePunctation() const;
    // The property is spelled the same way, so QML code has to write ignorePunctation too.
    void setIgnorePunctation(bool ignorePunctation);

    QLocale locale() const;
    void setLocale(const QLocale &locale);

    bool numericMode() const;
    void setNumericMode(bool numericMode);

    void sortStarted(const QQmlSortFilterProxyModel &proxyModel) override;
    void sortFinished(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void caseSensitivityChanged();
    void ignorePunctationChanged();
    void localeChanged();
    void numericModeChanged();

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    struct PassText
    {
        // Kept apart from the text because an empty string is a valid cached result; testing the
        // text for emptiness would read such rows again at each comparison.
        bool filled = false;
        QString text;
    };
    // The returned reference points into m_passTexts and lasts only until that vector is resized
    // or cleared.
    const QString &passText(const QModelIndex &sourceIndex,
                            const QQmlSortFilterProxyModel &proxyModel) const;

    QCollator m_collator;
    // Each row's text, read once per sort pass.
    mutable std::vector<PassText> m_passTexts;
};

} // namespace qqsfpm
