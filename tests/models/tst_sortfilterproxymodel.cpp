/*
 * Checks a QML sort and filter proxy model against small known tables, from single comparisons and
 * signal counts up to whole documents that change while a model tester watches. Several tests
 * build filters, sorters and roles in C++ and attach them to the model, where they take effect
 * with componentComplete(). The larger ones create kTesterDocument, find its objects by property
 * or object name, change them and read the visible rows back through column(). The last test
 * compares the model's order with a reference order over random rows. initTestCase() has to
 * register the types before a document is created.
 */
#include "filters/filter.h"
#include "filters/valuefilter.h"
#include "proxyroles/joinrole.h"
#include "qqmlsortfilterproxymodel.h"
#include "qqsfpmtypes.h"
#include "sorters/localeawaresorter.h"
#include "sorters/rolesorter.h"
#include "sorters/stringsorter.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace qqsfpm;

// Qt Test calls the private slots in this order; a slot ending in _data fills a table, and the
// test of the same name runs once for each of its rows.
class TestSortFilterProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compareValues_data();
    void compareValues();
    void beforeCompletionEveryRowInSourceOrder();
    void columnRoles();
    void filterSwitches();
    void sorterSwitches();
    void singleRoleRenameOrder();
    void interfaces();
    void passesModelTesterWhileChanging();
    void delayedPassesWithTester();
    void lateRolesWithTester();
    void roleFilterFollowsNewRoleNumbers();
    void sortPassMatchesSingleComparisons_data();
    void sortPassMatchesSingleComparisons();
};

namespace {

// The rows are in neither alphabetical nor numeric order, so source order cannot be mistaken for a
// sorted one. The table belongs to parent unless the caller deletes it sooner, as the tests here
// do.
QStandardItemModel *makeTable(QObject *parent)
{
    auto *table = new QStandardItemModel(0, 2, parent);
    const QList<QPair<QString, QString>> rows { { "pear", "3" }, { "fig", "1" }, { "kiwi", "2" } };
    for (const auto &row : rows)
        table->appendRow({ new QStandardItem(row.first), new QStandardItem(row.second) });
    return table;
}

// Reads one role of column 0 for each row the model shows, top to bottom, so a single list
// comparison checks both which rows pass and how they are ordered.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

// Two proxies with their sources: one over six people, and one named late over a list that stays
// empty until grow() runs. In the people list, edit() appends Ali, removes bert, renames Anna to
// Zoe and moves her from row 0 to row 3, which leaves Carla, Dora, Emil, Zoe, Fynn, Ali.
const char *const kTesterDocument = R"(
import QtQuick
import Sarvo 4.0

Item {
    property alias model: proxy
    property alias people: people
    property int threshold: 20
    property bool descending: false

    function edit() {
        people.append({ title: "Ali", age: 50, city: "Berlin" })
        people.remove(1)
        people.setProperty(0, "title", "Zoe")
        people.move(0, 3, 1)
    }
    function clear() { people.clear() }
    function grow() {
        growing.append({ kind: "keep", rank: 3, label: "c" })
        growing.append({ kind: "drop", rank: 1, label: "a" })
        growing.append({ kind: "keep", rank: 2, label: "b" })
        growing.insert(0, { kind: "keep", rank: 0, label: "z" })
        growing.setProperty(1, "rank", -1)
    }

    ListModel { id: growing }

    SortFilterProxyModel {
        id: late
        objectName: "late"
        sourceModel: growing
        filterRoleName: "kind"
        filterValue: "keep"
        sorters: RoleSorter { roleName: "rank" }
        proxyRoles: JoinRole { name: "both"; roleNames: ["kind", "label"] }
    }

    ListModel {
        id: people
        ListElement { title: "Anna"; age: 31; city: "Berlin" }
        ListElement { title: "bert"; age: 25; city: "Bern" }
        ListElement { title: "Carla"; age: 40; city: "Berlin" }
        ListElement { title: "Dora"; age: 5; city: "Bonn" }
        ListElement { title: "Emil"; age: 18; city: "Basel" }
        ListElement { title: "Fynn"; age: 22; city: "Bern" }
    }

    SortFilterProxyModel {
        id: proxy
        sourceModel: people
        filters: [
            ExpressionFilter { objectName: "expression"; expression: model.age > threshold },
            ValueFilter { objectName: "city"; roleName: "city" },
            AnyOf {
                objectName: "anyOf"
                RangeFilter { roleName: "age"; minimumValue: 0 }
                RegExpFilter { roleName: "title"; pattern: "^x" }
            }
        ]
        sorters: [
            LocaleAwareSorter { objectName: "natural"; roleName: "title"; numericMode: true },
            RoleSorter { objectName: "age"; roleName: "age"; ascendingOrder: !descending }
        ]
        proxyRoles: [
            ExpressionRole { name: "older"; expression: model.age + threshold },
            JoinRole { name: "label"; roleNames: ["title", "city"] },
            SwitchRole {
                name: "region"
                defaultValue: "elsewhere"
                ValueFilter { roleName: "city"; value: "Berlin"; SwitchRole.value: "capital" }
            }
        ]
    }
}
)";

} // namespace

void TestSortFilterProxyModel::initTestCase()
{
    qmlRegisterType<QQmlSortFilterProxyModel>("Sarvo", 4, 0, "SortFilterProxyModel");
    registerSarvoFilterTypes("Sarvo", 4, 0);
    registerSarvoProxyRoleTypes("Sarvo", 4, 0);
    registerSarvoSorterTypes("Sarvo", 4, 0);
}

void TestSortFilterProxyModel::compareValues_data()
{
    QTest::addColumn<QVariant>("left");
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<int>("expected");

    QTest::newRow("int and double") << QVariant(5) << QVariant(5.0) << 0;
    // Two texts compare character by character, so "10" comes before "9". In the next row one side
    // is a number, so the text is read as 10 and the result turns round.
    QTest::newRow("texts of digits") << QVariant("10") << QVariant("9") << -1;
    QTest::newRow("text against number") << QVariant("10") << QVariant(9) << 1;
    // Neither value converts to a number; such a pair is expected to count as equal rather than
    // get some arbitrary order.
    QTest::newRow("not numbers") << QVariant(QPoint(1, 2)) << QVariant(QDate(2020, 1, 1)) << 0;
    QTest::newRow("smaller number") << QVariant(1.5) << QVariant(2) << -1;
    QTest::newRow("no value counts as 0") << QVariant() << QVariant(-1) << 1;
    // Character codes decide: B is 66 and a is 97, so the capital comes first. Ignoring case would
    // give the opposite result.
    QTest::newRow("texts case-sensitive") << QVariant("B") << QVariant("a") << -1;
}

void TestSortFilterProxyModel::compareValues()
{
    QFETCH(QVariant, left);
    QFETCH(QVariant, right);
    QFETCH(int, expected);
    const int result = Filter::compare(left, right);
    QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), expected);
}

// Until componentComplete() the model shows its source unchanged, although a filter and a sorter
// are already attached; completion then applies both and reports a single sort pass.
void TestSortFilterProxyModel::beforeCompletionEveryRowInSourceOrder()
{
    QStandardItemModel *source = makeTable(this);
    QQmlSortFilterProxyModel model;
    model.classBegin();
    model.setSourceModel(source);
    ValueFilter filter;
    filter.setValue(QStringLiteral("fig"));
    model.appendFilter(&filter);
    RoleSorter sorter;
    sorter.setRoleName(QStringLiteral("display"));
    model.appendSorter(&sorter);
    QCOMPARE(column(model, Qt::DisplayRole), QStringList({ "pear", "fig", "kiwi" }));

    QSignalSpy sortFinished(&model, &QQmlSortFilterProxyModel::sortFinished);
    model.componentComplete();
    QCOMPARE(sortFinished.count(), 1);
    QCOMPARE(column(model, Qt::DisplayRole), QStringList({ "fig" }));
    // An invalid value switches the filter off, so all three rows come back, and the sorter that
    // has been active since completion puts them in alphabetical order.
    filter.setValue(QVariant());
    QCOMPARE(column(model, Qt::DisplayRole), QStringList({ "fig", "kiwi", "pear" }));
    delete source;
}

void TestSortFilterProxyModel::columnRoles()
{
    QStandardItemModel *source = makeTable(this);
    QQmlSortFilterProxyModel model;
    // Each name stands for one source column: role 256, which is Qt::UserRole, reads column 0 and
    // 257 reads column 1, whatever the column of the index. The proxy role is numbered after them
    // as 258.
    model.setColumnRoleNames({ QStringLiteral("fruit"), QStringLiteral("rank") });
    model.setSourceModel(source);
    JoinRole join;
    join.setName(QStringLiteral("both"));
    join.setRoleNames({ QStringLiteral("fruit"), QStringLiteral("rank") });
    join.setSeparator(QStringLiteral(":"));
    model.appendProxyRole(&join);
    model.componentComplete();

    QCOMPARE(model.roleNames().value(256), QByteArray("fruit"));
    QCOMPARE(model.roleNames().value(257), QByteArray("rank"));
    QCOMPARE(model.roleForName(QStringLiteral("both")), 258);
    QCOMPARE(model.data(model.index(1, 0), 256).toString(), QStringLiteral("fig"));
    QCOMPARE(model.data(model.index(1, 0), 257).toString(), QStringLiteral("1"));
    QCOMPARE(model.data(model.index(1, 0), 258).toString(), QStringLiteral("fig:1"));
    QCOMPARE(model.columnCount(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    source->item(1, 0)->setText(QStringLiteral("date"));
    // The proxy and column roles are announced from within the source role's announcement,
    // so a listener connected after the model sees them first.
    QList<QList<int>> announced;
    for (const QList<QVariant> &arguments : std::as_const(changed))
        announced.append(arguments.at(2).value<QList<int>>());
    QCOMPARE(announced.size(), 3);
    QCOMPARE(announced.at(0), QList<int>({ 258 }));
    QCOMPARE(announced.at(1), QList<int>({ 256, 257 }));
    QVERIFY(announced.at(2).contains(Qt::DisplayRole));

    changed.clear();
    // An empty role list already means that every role may have changed, so the model passes on
    // one signal and adds none for the column and proxy roles.
    emit source->dataChanged(source->index(0, 0), source->index(0, 0), {});
    QCOMPARE(changed.count(), 1);
    delete source;
}

// Settings changed on a disabled filter emit nothing, since they cannot alter which rows pass;
// switching it on again emits one signal that covers them all. The count is 1 after switching off,
// still 1 after two changes, 2 after switching on and 3 after a change while on.
void TestSortFilterProxyModel::filterSwitches()
{
    ValueFilter filter;
    QSignalSpy invalidated(&filter, &Filter::invalidated);
    filter.setEnabled(false);
    QCOMPARE(invalidated.count(), 1);
    filter.setInverted(true);
    filter.setValue(1);
    QCOMPARE(invalidated.count(), 1);
    filter.setEnabled(true);
    QCOMPARE(invalidated.count(), 2);
    filter.setInverted(false);
    QCOMPARE(invalidated.count(), 3);
}

void TestSortFilterProxyModel::sorterSwitches()
{
    RoleSorter sorter;
    QSignalSpy invalidated(&sorter, &Sorter::invalidated);
    QSignalSpy enabledChanged(&sorter, &Sorter::enabledChanged);
    QSignalSpy orderChanged(&sorter, &Sorter::sortOrderChanged);
    QSignalSpy priorityChanged(&sorter, &Sorter::priorityChanged);

    sorter.setAscendingOrder(false);
    QCOMPARE(sorter.sortOrder(), Qt::DescendingOrder);
    sorter.setAscendingOrder(false);
    QCOMPARE(orderChanged.count(), 1);
    QCOMPARE(invalidated.count(), 1);

    sorter.setEnabled(false);
    QCOMPARE(enabledChanged.count(), 1);
    QCOMPARE(invalidated.count(), 2);
    // A disabled sorter still announces its new priority but asks for no new sort: invalidated
    // stays at 2, one from the order change and one from switching off.
    sorter.setPriority(3);
    QCOMPARE(priorityChanged.count(), 1);
    QCOMPARE(invalidated.count(), 2);
}

// A rename emits three signals, with namesAboutToBeChanged before and namesChanged after
// nameChanged. The second setName() passes the same text and must add nothing, so the list ends at
// three entries.
void TestSortFilterProxyModel::singleRoleRenameOrder()
{
    JoinRole role;
    QStringList order;
    connect(&role, &ProxyRole::namesAboutToBeChanged, this, [&] { order << "about"; });
    connect(&role, &SingleRole::nameChanged, this, [&] { order << "name"; });
    connect(&role, &ProxyRole::namesChanged, this, [&] { order << "names"; });
    role.setName(QStringLiteral("x"));
    role.setName(QStringLiteral("x"));
    QCOMPARE(order, QStringList({ "about", "name", "names" }));
}

// Inheriting an interface is not enough for qobject_cast to find it; the class must also list it
// in Q_INTERFACES, which these casts check. Without a source, row lookups give -1 and get() an
// invalid QVariant.
void TestSortFilterProxyModel::interfaces()
{
    QQmlSortFilterProxyModel model;
    QVERIFY(qobject_cast<FilterContainer *>(&model));
    QVERIFY(qobject_cast<SorterContainer *>(&model));
    QVERIFY(qobject_cast<ProxyRoleContainer *>(&model));
    QVERIFY(qobject_cast<QQmlParserStatus *>(&model));
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.mapToSource(0), -1);
    QCOMPARE(model.mapFromSource(0), -1);
    QCOMPARE(model.get(0, QStringLiteral("x")), QVariant());
}

void TestSortFilterProxyModel::passesModelTesterWhileChanging()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The document comes from memory, so t.qml need not exist; the URL serves as the base for
    // relative names and appears in error messages.
    component.setData(kTesterDocument, QUrl::fromLocalFile(QDir::current().filePath("t.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));

    auto *model = root->property("model").value<QQmlSortFilterProxyModel *>();
    auto *people = root->property("people").value<QAbstractListModel *>();
    QVERIFY(model && people);
    // The tester checks the model's structure again as the model emits its signals, and in this
    // mode a broken rule fails the test. Each change below is therefore tested for its signals as
    // well as its result.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const int title = model->roleForName(QStringLiteral("title"));
    // Threshold 20 drops Dora (5) and Emil (18). The city filter has no value yet and lets every
    // row through, and anyOf passes because each age is at least 0.
    QCOMPARE(column(*model, title), QStringList({ "Anna", "bert", "Carla", "Fynn" }));
    QCOMPARE(model->get(0, QStringLiteral("region")).toString(), QStringLiteral("capital"));
    QCOMPARE(model->get(1, QStringLiteral("region")).toString(), QStringLiteral("elsewhere"));
    QCOMPARE(model->get(3, QStringLiteral("older")).toInt(), 42);

    root->setProperty("threshold", 10);
    QCOMPARE(column(*model, title), QStringList({ "Anna", "bert", "Carla", "Emil", "Fynn" }));

    root->findChild<Filter *>(QStringLiteral("city"))->setProperty("value", "Bern");
    QCOMPARE(column(*model, title), QStringList({ "bert", "Fynn" }));
    root->findChild<Filter *>(QStringLiteral("city"))->setProperty("value", QVariant());

    // The higher priority puts the age sorter ahead of the title sorter although it is listed
    // second, giving the ages 18, 22, 25, 31, 40.
    root->findChild<Sorter *>(QStringLiteral("age"))->setProperty("priority", 5);
    QCOMPARE(column(*model, title), QStringList({ "Emil", "Fynn", "bert", "Anna", "Carla" }));
    root->setProperty("descending", true);
    QCOMPARE(column(*model, title), QStringList({ "Carla", "Anna", "bert", "Fynn", "Emil" }));
    root->findChild<Sorter *>(QStringLiteral("age"))->setProperty("enabled", false);
    QCOMPARE(column(*model, title), QStringList({ "Anna", "bert", "Carla", "Emil", "Fynn" }));

    // The list names source rows in the wanted order: 4 Emil, 3 Dora, 2 Carla, 1 bert, 0 Anna.
    // Dora stays hidden because her age is below the threshold of 10, and Fynn, source row 5, is
    // not listed and so comes last. The empty list afterwards hands the order back to the sorters.
    model->setCustomSortOrder({ 4, 3, 2, 1, 0 });
    QCOMPARE(column(*model, title), QStringList({ "Emil", "Carla", "bert", "Anna", "Fynn" }));
    model->setCustomSortOrder({});

    // Dora is the only one of the six people left who fails threshold 10. The others show in title
    // order, so the move within the source must not be visible here.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "edit"));
    QCOMPARE(column(*model, title), QStringList({ "Ali", "Carla", "Emil", "Fynn", "Zoe" }));

    // Each age is at least 0, so anyOf passes everyone and its inversion nobody. With threshold 0
    // and the inversion undone, all six rows show.
    root->findChild<Filter *>(QStringLiteral("anyOf"))->setProperty("inverted", true);
    QCOMPARE(model->rowCount(), 0);
    root->setProperty("threshold", 0);
    root->findChild<Filter *>(QStringLiteral("anyOf"))->setProperty("inverted", false);
    QCOMPARE(model->rowCount(), 6);

    QVERIFY(QMetaObject::invokeMethod(root.get(), "clear"));
    QCOMPARE(model->rowCount(), 0);
    root->setProperty("threshold", 5);
}

void TestSortFilterProxyModel::delayedPassesWithTester()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kTesterDocument, QUrl::fromLocalFile(QDir::current().filePath("t.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *model = root->property("model").value<QQmlSortFilterProxyModel *>();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Delay is switched on after creation and the spies are attached later still, so start-up
    // passes are not counted. The changes below, including a filter switched off and on again,
    // must merge into one filter pass and one sort pass, run from the event loop.
    model->setDelayed(true);
    QSignalSpy filterFinished(model, &QQmlSortFilterProxyModel::filterFinished);
    QSignalSpy sortFinished(model, &QQmlSortFilterProxyModel::sortFinished);
    auto *anyOf = root->findChild<Filter *>(QStringLiteral("anyOf"));
    root->findChild<Filter *>(QStringLiteral("city"))->setProperty("value", "Berlin");
    anyOf->setEnabled(false);
    anyOf->setEnabled(true);
    root->setProperty("descending", true);
    root->findChild<Sorter *>(QStringLiteral("age"))->setProperty("priority", 5);
    QCOMPARE(filterFinished.count(), 0);
    QCOMPARE(sortFinished.count(), 0);
    // Control has not returned to the event loop yet, so the four rows from before the changes
    // still show.
    QCOMPARE(model->rowCount(), 4);

    QTRY_COMPARE(filterFinished.count(), 1);
    QTRY_COMPARE(sortFinished.count(), 1);
    // Gives a surplus pass the chance to arrive before the counts are checked again.
    QCoreApplication::processEvents();
    QCOMPARE(filterFinished.count(), 1);
    QCOMPARE(sortFinished.count(), 1);
    const int title = model->roleForName(QStringLiteral("title"));
    // Berlin and an age above 20 leave Anna (31) and Carla (40); the age sorter now goes first and
    // descending, so Carla is on top.
    QCOMPARE(column(*model, title), QStringList({ "Carla", "Anna" }));

    // A proxy role that changes makes one full pass, which reports no filter pass.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // The threshold feeds both the expression filter and the role older: only Carla stays, as 40 >
    // 35, and her role becomes 40 + 35 = 75.
    root->setProperty("threshold", 35);
    QCOMPARE(model->rowCount(), 2);
    QTRY_COMPARE(model->rowCount(), 1);
    QTRY_VERIFY(!changed.isEmpty());
    QCOMPARE(filterFinished.count(), 1);
    QCOMPARE(model->get(0, QStringLiteral("older")).toInt(), 75);
}

void TestSortFilterProxyModel::lateRolesWithTester()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kTesterDocument, QUrl::fromLocalFile(QDir::current().filePath("t.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *model = root->findChild<QQmlSortFilterProxyModel *>(QStringLiteral("late"));
    QVERIFY(model);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A ListModel has no roles before its first row, so the name is unknown here although the
    // filter, the sorter and the joined role already refer to names of this source.
    QCOMPARE(model->roleForName(QStringLiteral("rank")), -1);

    QVERIFY(QMetaObject::invokeMethod(root.get(), "grow"));
    const int label = model->roleForName(QStringLiteral("label"));
    QVERIFY(label >= 0);
    // After grow() the source holds z with rank 0, c with -1, a with 1 and b with 2. The filter
    // removes a, whose kind is drop, and the ranks -1, 0, 2 order the rest.
    QCOMPARE(column(*model, label), QStringList({ "c", "z", "b" }));
    QCOMPARE(model->get(0, QStringLiteral("both")).toString(), QStringLiteral("keep c"));
}

// A filter keeps the number of its role between rows; a new source that numbers its roles
// otherwise must not be tested against the old number.
void TestSortFilterProxyModel::roleFilterFollowsNewRoleNumbers()
{
    // Both sources hold the same rows and differ only in their numbering: kind is 256 and name 257
    // in the first, the reverse in the second. The middle row has the text keep under name, so a
    // filter still using the old number would show that row instead of the outer two.
    const auto makeSource = [](int kindRole, int nameRole) {
        auto *source = new QStandardItemModel;
        source->setItemRoleNames({ { kindRole, "kind" }, { nameRole, "name" } });
        const QList<QPair<QString, QString>> rows { { "keep", "a" }, { "drop", "keep" },
                                                    { "keep", "c" } };
        for (const auto &row : rows) {
            auto *item = new QStandardItem;
            item->setData(row.first, kindRole);
            item->setData(row.second, nameRole);
            source->appendRow(item);
        }
        return std::unique_ptr<QStandardItemModel>(source);
    };
    const auto first = makeSource(Qt::UserRole, Qt::UserRole + 1);
    const auto swapped = makeSource(Qt::UserRole + 1, Qt::UserRole);

    QQmlSortFilterProxyModel model;
    ValueFilter filter;
    filter.setRoleName(QStringLiteral("kind"));
    filter.setValue(QStringLiteral("keep"));
    model.appendFilter(&filter);
    model.setSourceModel(first.get());
    model.componentComplete();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(column(model, model.roleForName(QStringLiteral("name"))), QStringList({ "a", "c" }));

    model.setSourceModel(swapped.get());
    QCOMPARE(column(model, model.roleForName(QStringLiteral("name"))), QStringList({ "a", "c" }));

    // So is a new role name of the filter's, and the source it had before.
    filter.setRoleName(QStringLiteral("name"));
    QCOMPARE(column(model, model.roleForName(QStringLiteral("kind"))), QStringList({ "drop" }));
    model.setSourceModel(first.get());
    QCOMPARE(column(model, model.roleForName(QStringLiteral("kind"))), QStringList({ "drop" }));
}

// Values of every kind a role may hold, so that numbers, texts, mixtures and missing values
// meet in one pass.
QVariant randomValue(QRandomGenerator &random)
{
    static const QStringList words { "file", "File", "école", "ecole", "item-", "Zeta", "",
                                     "1.5", "10", "9", "a1", "ab", "x10b", "x10a" };
    // Results 4 and 5 both go to default, so about a third of the values are words, and about half
    // of those get a number from 0 to 199 appended, as in item-12. The other cases give whole
    // numbers from -5 to 14, fractions from 0 up to 4, missing values and digits as text.
    switch (random.bounded(6)) {
    case 0:
        return int(random.bounded(20)) - 5;
    case 1:
        return random.bounded(4.0);
    case 2:
        return QVariant();
    case 3:
        return QString::number(random.bounded(30));
    default:
        return words.at(random.bounded(int(words.size())))
            + (random.bounded(2) ? QString::number(random.bounded(200)) : QString());
    }
}

void TestSortFilterProxyModel::sortPassMatchesSingleComparisons_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("RoleSorter") << "role";
    QTest::newRow("StringSorter") << "string";
    QTest::newRow("LocaleAwareSorter") << "natural";
    QTest::newRow("LocaleAwareSorter, numeric, case-insensitive") << "natural-numeric";
    QTest::newRow("two sorters") << "two";
}

// A sort pass reads each row's value once and keeps it for the pass; comparisons outside a
// pass read the rows every time. Both must give the same order.
void TestSortFilterProxyModel::sortPassMatchesSingleComparisons()
{
    QFETCH(QString, kind);
    // The fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 40; ++round) {
        QStandardItemModel source;
        source.setItemRoleNames({ { Qt::UserRole, "value" }, { Qt::UserRole + 1, "other" } });
        const int rows = random.bounded(200);
        for (int row = 0; row < rows; ++row) {
            auto *item = new QStandardItem;
            item->setData(randomValue(random), Qt::UserRole);
            item->setData(randomValue(random), Qt::UserRole + 1);
            source.appendRow(item);
        }

        QQmlSortFilterProxyModel model;
        model.setSourceModel(&source);
        // Keeps the sorters alive for the round. Locals are destroyed in reverse order, so the
        // sorters go first, then the model, then its source.
        std::vector<std::unique_ptr<Sorter>> sorters;
        const auto addRoleSorter = [&](RoleSorter *sorter, const QString &role) {
            sorter->setRoleName(role);
            sorter->setSortOrder(random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            sorters.emplace_back(sorter);
            model.appendSorter(sorter);
        };
        if (kind == "role" || kind == "two")
            addRoleSorter(new RoleSorter, QStringLiteral("value"));
        if (kind == "string" || kind == "two") {
            auto *sorter = new StringSorter;
            // The C locale keeps the order independent of the language settings of the machine.
            sorter->setLocale(QLocale::c());
            addRoleSorter(sorter, kind == "two" ? QStringLiteral("other") : QStringLiteral("value"));
        }
        if (kind.startsWith("natural")) {
            auto *sorter = new LocaleAwareSorter;
            sorter->setLocale(QLocale::c());
            if (kind == "natural-numeric") {
                sorter->setNumericMode(true);
                sorter->setCaseSensitivity(Qt::CaseInsensitive);
            }
            addRoleSorter(sorter, QStringLiteral("value"));
        }
        model.componentComplete();
        QCoreApplication::processEvents();

        QList<int> expected;
        for (int row = 0; row < rows; ++row)
            expected.append(row);
        // The reference asks the sorters in the order they were added, and the first nonzero
        // answer decides. The sort direction is not applied here, so compareRows() has to include
        // it already. Rows that are equal for every sorter keep their source order.
        std::stable_sort(expected.begin(), expected.end(), [&](int left, int right) {
            for (const auto &sorter : sorters) {
                const int comparison = sorter->compareRows(source.index(left, 0),
                                                           source.index(right, 0), model);
                if (comparison != 0)
                    return comparison < 0;
            }
            return left < right;
        });
        QList<int> sorted;
        for (int row = 0; row < model.rowCount(); ++row)
            sorted.append(model.mapToSource(row));
        QCOMPARE(sorted, expected);
    }
}

QTEST_MAIN(TestSortFilterProxyModel)
#include "tst_sortfilterproxymodel.moc"
