// Sorting and filtering through SortFilterProxyModel's declarative sorters and filters, beside
// QSortFilterProxyModel subclasses with an equivalent C++ comparator or row test.
// Run: build/bench/bench_sortfilterproxymodel [--benchmark_filter=...]
#include "filters/rangefilter.h"
#include "filters/regexpfilter.h"
#include "qqmlsortfilterproxymodel.h"
#include "sorters/localeawaresorter.h"
#include "sorters/rolesorter.h"
#include "sorters/stringsorter.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The declarative sorters and filters reach these roles through the names in roleNames(), while
// CxxProxy passes the numbers straight to data().
enum Role { ValueRole = Qt::UserRole, NameRole };

// Flat list whose rows are filled in by the constructor and stay fixed afterwards, so it has no
// change signals to send; whatever a proxy redoes comes from its own sorter or filter changing.
class RowsModel : public QAbstractListModel
{
public:
    explicit RowsModel(int rows)
    {
        // The fixed seed gives every model of the same size the same rows, so both sides of a
        // comparison work on equal data.
        QRandomGenerator random(42);
        const QStringList words { QStringLiteral("file"),  QStringLiteral("Report"),
                                  QStringLiteral("école"), QStringLiteral("item-"),
                                  QStringLiteral("Zeta"),  QStringLiteral("alpha") };
        m_values.reserve(rows);
        m_names.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            // Values run from 0 to 999999, so a lower bound of 250000 keeps about three quarters
            // of the rows and 500000 about half.
            m_values.push_back(int(random.bounded(1000000)));
            m_names.push_back(words.at(int(random.bounded(int(words.size()))))
                              + QString::number(random.bounded(100000)));
        }
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Only the invisible root has rows. Answering 0 for a valid parent keeps the model a list
        // rather than a tree.
        return parent.isValid() ? 0 : int(m_values.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only validity is tested; the subscripts below rely on the row being in range, as it is
        // for an index made by this model's index().
        if (!index.isValid())
            return {};
        if (role == ValueRole)
            return m_values[std::size_t(index.row())];
        if (role == NameRole || role == Qt::DisplayRole)
            return m_names[std::size_t(index.row())];
        return {};
    }

    QHash<int, QByteArray> roleNames() const override
    {
        // These strings must match the ones given to setRoleName() in the benchmarks below.
        return { { ValueRole, "value" }, { NameRole, "name" } };
    }

private:
    std::vector<int> m_values;
    std::vector<QString> m_names;
};

// The comparators a C++ developer would write for the same orders.
class CxxProxy : public QSortFilterProxyModel
{
public:
    // Chooses the branch of lessThan(); the filter benchmarks pass ByValue but never sort.
    enum Kind { ByValue, ByCollation, Natural };

    explicit CxxProxy(Kind kind)
        : m_kind(kind)
    {
        // The two collators differ in numeric mode alone. Both use the C locale, as the
        // declarative sorters below do.
        m_natural.setNumericMode(true);
        m_natural.setLocale(QLocale::c());
        m_collator.setLocale(QLocale::c());
    }

    // Lower bound for ValueRole, inclusive. A negative number turns the bound off and leaves the
    // decision to the base class. Assigning it notifies nobody, so refilter() has to follow.
    int minimum = -1;

    // invalidateFilter() is protected in the base class; this lets a benchmark call it after
    // changing minimum.
    void refilter() { invalidateFilter(); }

protected:
    // Receives source indexes, so the roles are read directly from RowsModel. It states the
    // ascending order only; for a descending sort the base class swaps the arguments.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        switch (m_kind) {
        case ByValue:
            return left.data(ValueRole).toInt() < right.data(ValueRole).toInt();
        case ByCollation:
            return m_collator.compare(left.data(NameRole).toString(),
                                      right.data(NameRole).toString())
                < 0;
        case Natural:
            return m_natural.compare(left.data(NameRole).toString(),
                                     right.data(NameRole).toString())
                < 0;
        }
        // Each Kind returns inside the switch; this line gives the function a result on the path
        // after it.
        return false;
    }

    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (minimum >= 0)
            return sourceModel()->index(row, 0, parent).data(ValueRole).toInt() >= minimum;
        // Taken while minimum is negative: the base class then matches its regular expression
        // against the filter role, which BM_Qt_FilterByPattern depends on.
        return QSortFilterProxyModel::filterAcceptsRow(row, parent);
    }

private:
    Kind m_kind;
    QCollator m_collator;
    QCollator m_natural;
};

// Handles events left in the queue with the clock stopped, so that they neither count towards the
// sort nor pile up over the iterations.
void flushEvents(benchmark::State &state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// Each iteration flips the sorter's order, which makes the model sort all rows again.
void sortWithSorter(benchmark::State &state, qqsfpm::Sorter *sorter)
{
    // Declared before the proxy so that it is destroyed after it. The sorter belongs to the caller
    // and outlives both.
    RowsModel source(int(state.range(0)));
    qqsfpm::QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    model.appendSorter(sorter);
    // A QML engine would make this call once the properties are set; here no engine creates the
    // model, so it is made by hand after the sorter is in place.
    model.componentComplete();
    // The base class builds its mapping lazily; every benchmark starts from a built one.
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        sorter->setAscendingOrder(!sorter->ascendingOrder());
        benchmark::DoNotOptimize(model.rowCount());
        flushEvents(state);
    }
    state.counters["rows"] = double(model.rowCount());
}

void sortWithCxx(benchmark::State &state, CxxProxy::Kind kind)
{
    RowsModel source(int(state.range(0)));
    CxxProxy model(kind);
    model.setSourceModel(&source);
    Qt::SortOrder order = Qt::AscendingOrder;
    model.sort(0, order);
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        // The order has to change each time: sort() returns at once when column and order are the
        // ones already in use.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        model.sort(0, order);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

void BM_Sfpm_SortByRole(benchmark::State &state)
{
    qqsfpm::RoleSorter sorter;
    sorter.setRoleName(QStringLiteral("value"));
    sortWithSorter(state, &sorter);
}

void BM_Qt_SortByRole(benchmark::State &state) { sortWithCxx(state, CxxProxy::ByValue); }

void BM_Sfpm_SortByCollation(benchmark::State &state)
{
    qqsfpm::StringSorter sorter;
    sorter.setRoleName(QStringLiteral("name"));
    sorter.setLocale(QLocale::c());
    sortWithSorter(state, &sorter);
}

void BM_Qt_SortByCollation(benchmark::State &state) { sortWithCxx(state, CxxProxy::ByCollation); }

void BM_Sfpm_SortNatural(benchmark::State &state)
{
    qqsfpm::LocaleAwareSorter sorter;
    sorter.setRoleName(QStringLiteral("name"));
    sorter.setLocale(QLocale::c());
    sorter.setNumericMode(true);
    sortWithSorter(state, &sorter);
}

void BM_Qt_SortNatural(benchmark::State &state) { sortWithCxx(state, CxxProxy::Natural); }

// Each iteration moves the lower bound up and back, which makes the model test every row twice:
// one pass removes rows, the other puts them back, so that every case measures both whatever
// number of iterations the library picks for it.
void BM_Sfpm_FilterByRole(benchmark::State &state)
{
    RowsModel source(int(state.range(0)));
    qqsfpm::QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    qqsfpm::RangeFilter filter;
    filter.setRoleName(QStringLiteral("value"));
    model.appendFilter(&filter);
    model.componentComplete();
    // The starting state equals the one each iteration ends in, so the first iteration does the
    // same work as the later ones. With 10000 rows, about 7500 are visible here, about 5000 after
    // the bound rises, and 7500 again after it falls.
    filter.setMinimumValue(250000);
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        filter.setMinimumValue(500000);
        benchmark::DoNotOptimize(model.rowCount());
        filter.setMinimumValue(250000);
        benchmark::DoNotOptimize(model.rowCount());
    }
    // Read after the bound is back at 250000, so it should equal the counter of BM_Qt_FilterByRole
    // for the same size.
    state.counters["rows"] = double(model.rowCount());
}

void BM_Qt_FilterByRole(benchmark::State &state)
{
    RowsModel source(int(state.range(0)));
    CxxProxy model(CxxProxy::ByValue);
    model.setSourceModel(&source);
    model.minimum = 250000;
    model.refilter();
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        model.minimum = 500000;
        model.refilter();
        benchmark::DoNotOptimize(model.rowCount());
        model.minimum = 250000;
        model.refilter();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

void BM_Sfpm_FilterByPattern(benchmark::State &state)
{
    RowsModel source(int(state.range(0)));
    qqsfpm::QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    qqsfpm::RegExpFilter filter;
    filter.setRoleName(QStringLiteral("name"));
    filter.setCaseSensitivity(Qt::CaseInsensitive);
    model.appendFilter(&filter);
    model.componentComplete();
    // "a2" matches Zeta or alpha followed by a number starting with 2, and "e1" matches file or
    // école followed by one starting with 1. No name matches both, so each change of pattern
    // replaces all the visible rows. Each pattern keeps about 1 row in 27, some 370 of 10000.
    filter.setPattern(QStringLiteral("a2"));
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        filter.setPattern(QStringLiteral("e1"));
        benchmark::DoNotOptimize(model.rowCount());
        filter.setPattern(QStringLiteral("a2"));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

void BM_Qt_FilterByPattern(benchmark::State &state)
{
    RowsModel source(int(state.range(0)));
    CxxProxy model(CxxProxy::ByValue);
    model.setSourceModel(&source);
    // The base class filters on the display role by default; minimum stays at -1 here, so its
    // pattern test decides.
    model.setFilterRole(NameRole);
    // Called inside the timed loop, so building the expression is part of the measured cost.
    const auto pattern = [](const QString &text) {
        return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
    };
    model.setFilterRegularExpression(pattern(QStringLiteral("a2")));
    benchmark::DoNotOptimize(model.rowCount());
    for (auto _ : state) {
        model.setFilterRegularExpression(pattern(QStringLiteral("e1")));
        benchmark::DoNotOptimize(model.rowCount());
        model.setFilterRegularExpression(pattern(QStringLiteral("a2")));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}

} // namespace

// Registers the function before main() runs, at two sizes that reach it as state.range(0). Both
// sides of a pair go through this macro and so share sizes and unit.
#define SFPM_BENCH(name) BENCHMARK(name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)

SFPM_BENCH(BM_Sfpm_SortByRole);
SFPM_BENCH(BM_Qt_SortByRole);
SFPM_BENCH(BM_Sfpm_SortByCollation);
SFPM_BENCH(BM_Qt_SortByCollation);
SFPM_BENCH(BM_Sfpm_SortNatural);
SFPM_BENCH(BM_Qt_SortNatural);
SFPM_BENCH(BM_Sfpm_FilterByRole);
SFPM_BENCH(BM_Qt_FilterByRole);
SFPM_BENCH(BM_Sfpm_FilterByPattern);
SFPM_BENCH(BM_Qt_FilterByPattern);

int main(int argc, char **argv)
{
    // Has to exist before the benchmarks run, since flushEvents() processes the application's
    // events.
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv, so whatever is left after the program name, such
    // as a mistyped flag, ends the run with status 1 before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
