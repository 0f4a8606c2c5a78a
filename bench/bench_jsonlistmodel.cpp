// Keyed list difference and JsonListModel updates against a full model reset with the same
// rows. Both model figures include a reader that fetches what a list view would fetch after
// each notification. Run: build/bench/bench_jsonlistmodel [--benchmark_filter=...]
#include "qsdiffrunner.h"
#include "qsjsonlistmodel.h"
#include "qstree.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

QVariantMap worklogRow(int id, int revision = 0)
{
    return QVariantMap { { QStringLiteral("id"), id },
                         { QStringLiteral("issueKey"), QStringLiteral("ZOL-%1").arg(id % 977) },
                         { QStringLiteral("comment"), QStringLiteral("Work item %1").arg(id) },
                         { QStringLiteral("seconds"), 60 * (id % 480) + revision },
                         { QStringLiteral("started"), QStringLiteral("2024-06-11T09:00:00") } };
}

// The rows of one size are made once and shared by every case of that size.
QVariantList baseRows(int size)
{
    static std::map<int, QVariantList> made;
    QVariantList &rows = made[size];
    if (rows.isEmpty()) {
        rows.reserve(size);
        for (int i = 0; i < size; ++i)
            rows << worklogRow(i);
    }
    return rows;
}

// The new list for each case, derived from the old one with a fixed seed.
QVariantList unchanged(const QVariantList &old) { return old; }

QVariantList onePercentChanged(const QVariantList &old)
{
    QVariantList rows = old;
    QRandomGenerator random(1);
    const int changes = qMax(1, int(rows.size()) / 100);
    for (int c = 0; c < changes; ++c) {
        const int at = random.bounded(int(rows.size()));
        rows[at] = worklogRow(rows.at(at).toMap().value(QStringLiteral("id")).toInt(), 1);
    }
    return rows;
}

// A tenth of the rows, chosen at random, each put back at a random place among the others.
QVariantList tenPercentMoved(const QVariantList &old)
{
    QRandomGenerator random(2);
    const int size = int(old.size());
    const int moves = qMax(1, size / 10);
    std::vector<bool> moved(std::size_t(size), false);
    for (int m = 0; m < moves;) {
        const int at = random.bounded(size);
        if (!moved[std::size_t(at)]) {
            moved[std::size_t(at)] = true;
            ++m;
        }
    }
    QVariantList kept;
    kept.reserve(size - moves);
    std::vector<std::pair<int, int>> places; // (place among the kept rows, old position)
    places.reserve(std::size_t(moves));
    for (int i = 0; i < size; ++i) {
        if (moved[std::size_t(i)])
            places.emplace_back(0, i);
        else
            kept << old.at(i);
    }
    for (auto &place : places)
        place.first = random.bounded(int(kept.size()) + 1);
    std::sort(places.begin(), places.end());
    QVariantList rows;
    rows.reserve(size);
    std::size_t next = 0;
    for (int i = 0; i <= kept.size(); ++i) {
        while (next < places.size() && places[next].first == i)
            rows << old.at(places[next++].second);
        if (i < kept.size())
            rows << kept.at(i);
    }
    return rows;
}

QVariantList tenPercentBlockMoved(const QVariantList &old)
{
    const int size = int(old.size());
    QVariantList rows = old.mid(0, size / 10);
    rows << old.mid(size / 2, size / 10) << old.mid(size / 10, size / 2 - size / 10)
         << old.mid(size / 2 + size / 10);
    return rows;
}

QVariantList onePercentAppended(const QVariantList &old)
{
    QVariantList rows = old;
    const int size = int(rows.size());
    for (int i = 0; i < qMax(1, size / 100); ++i)
        rows << worklogRow(size + i);
    return rows;
}

QVariantList allNew(const QVariantList &old)
{
    QVariantList rows;
    rows.reserve(old.size());
    for (int i = 0; i < old.size(); ++i)
        rows << worklogRow(int(old.size()) + i);
    return rows;
}

// The new list as a worker script delivers it: equal rows are equal in value, never shared.
QVariantList delivered(const QVariantList &rows)
{
    QVariantList fresh;
    fresh.reserve(rows.size());
    for (const QVariant &row : rows) {
        QVariantMap copy;
        const QVariantMap map = row.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value().typeId() == QMetaType::QString) {
                const QString text = it.value().toString();
                copy.insert(it.key(), QString(text.constData(), text.size()));
            } else {
                copy.insert(it.key(), it.value());
            }
        }
        fresh << copy;
    }
    return fresh;
}

// Reads what a list view would read after each notification: every role of every row after a
// reset, only the rows named by an insert or a change otherwise.
class RowReader
{
public:
    explicit RowReader(QAbstractItemModel *model)
        : m_model(model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset,
                         [this]() { read(0, m_model->rowCount() - 1); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) { read(first, last); });
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             read(topLeft.row(), bottomRight.row());
                         });
    }

    qsizetype notifications = 0;

private:
    void read(int first, int last)
    {
        ++notifications;
        const QList<int> roles = m_model->roleNames().keys();
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row, 0);
            for (int role : roles)
                benchmark::DoNotOptimize(m_model->data(index, role));
        }
    }

    QAbstractItemModel *m_model;
};

// After a sync the model alone holds its row list: the array the rows came from is replaced by
// the new one before the comparison runs. A second reference kept here would make the first
// patch that changes the list copy all of it, which no real use pays.
void holdAlone(QSListModel &model, const QVariantList &rows)
{
    QVariantList own = rows;
    own.detach();
    model.setStorage(own);
}

struct Case
{
    const char *name;
    std::function<QVariantList(const QVariantList &)> make;
};

const Case cases[] = {
    { "unchanged", unchanged },
    { "1pct_changed", onePercentChanged },
    { "1pct_appended", onePercentAppended },
    { "10pct_moved", tenPercentMoved },
    { "10pct_block_moved", tenPercentBlockMoved },
    { "all_new", allNew },
};

void diff(benchmark::State &state, const Case &c)
{
    const QVariantList old = baseRows(int(state.range(0)));
    const QVariantList next = delivered(c.make(old));
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    qsizetype patches = 0;
    for (auto _ : state) {
        const QList<QSPatch> result = runner.compare(old, next);
        patches = result.size();
        benchmark::DoNotOptimize(patches);
    }
    state.counters["patches"] = double(patches);
    state.counters["rows/s"]
        = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void modelUpdate(benchmark::State &state, const Case &c)
{
    const QVariantList old = baseRows(int(state.range(0)));
    const QVariantList next = delivered(c.make(old));
    QSJsonListModel model;
    model.setKeyField(QStringLiteral("id"));
    model.componentComplete();
    int notifications = 0;
    const auto count = [&notifications]() { ++notifications; };
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, count);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, count);
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, count);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, count);
    holdAlone(model, old);
    RowReader reader(&model);
    for (auto _ : state) {
        state.PauseTiming();
        holdAlone(model, old);
        notifications = 0;
        state.ResumeTiming();
        model.setSource(next);
    }
    state.counters["notifications"] = notifications;
}

void modelReset(benchmark::State &state, const Case &c)
{
    const QVariantList old = baseRows(int(state.range(0)));
    const QVariantList next = delivered(c.make(old));
    QSJsonListModel model;
    holdAlone(model, old);
    RowReader reader(&model);
    for (auto _ : state) {
        state.PauseTiming();
        holdAlone(model, old);
        state.ResumeTiming();
        model.setStorage(next);
    }
}

// Run positions looked up in a tree of n runs: each answer is a walk to the root.
void treeCountLessThan(benchmark::State &state)
{
    const int size = int(state.range(0));
    QSTree tree;
    QVector<QSTreeNode *> nodes;
    for (int i = 0; i < size; ++i)
        nodes << tree.insert(int(QRandomGenerator::global()->bounded(size * 4)), 1);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.countLessThan(nodes.at(i)));
        i = (i + 1) % nodes.size();
    }
    state.counters["height"] = tree.height();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const Case &c : cases) {
        for (const auto &kind :
             { std::make_pair("Diff/", &diff), std::make_pair("ModelUpdate/", &modelUpdate),
               std::make_pair("ModelReset/", &modelReset) }) {
            benchmark::RegisterBenchmark((std::string(kind.first) + c.name).c_str(), kind.second, c)
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(100000)
                // Cases of few patches must stay linear up to here, the random moves within
                // n log n.
                ->Arg(1000000)
                // The first runs of a size fault in memory that the allocator keeps afterwards;
                // a single measured run at a million rows would mostly count those faults.
                ->MinWarmUpTime(0.5)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("TreeCountLessThan", treeCountLessThan)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
