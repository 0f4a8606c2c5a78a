/*
 * Checks the row edits and source synchronisation of two list models by comparing final rows and
 * emitted notifications with exact expectations. Short key strings such as "abc" are expanded into
 * rows, a model is edited or given a new source, and the rows are read back as a string. A
 * recorder turns the model's signals into text, so a test can state which inserts, moves, removals
 * and changes an edit may cause. Plain list models are built directly, while the JSON ones are
 * created through a QML engine, which needs the types registered first. The last two tests use
 * seeded random edits.
 */
#include "qsjsonlistmodel.h"
#include "qslistmodel.h"
#include "qsyncable.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds one row per character, so "ab" becomes [{id: "a"}, {id: "b"}]. An empty string gives an
// empty list, and a repeated letter gives two rows with the same key, which repeatedKeysInSource
// relies on.
QVariantList rows(const QString &keys)
{
    QVariantList list;
    for (const QChar key : keys)
        list << QVariantMap { { QStringLiteral("id"), QString(key) } };
    return list;
}

// Inverse of rows(): joins the id of each stored row in order. It reads storage() and not data(),
// so the result does not depend on the roles. A row without an id adds nothing to the string.
QString keys(const QSListModel &model)
{
    QString out;
    for (const QVariant &row : model.storage())
        out += row.toMap().value(QStringLiteral("id")).toString();
    return out;
}

// Days count from 1 but rows from 0, so day 31 sits in row 30. The expected notifications for the
// day lists are in row numbers.
QVariantList days(int last)
{
    QVariantList list;
    for (int day = 1; day <= last; ++day)
        list << QVariantMap { { QStringLiteral("modelData"), day } };
    return list;
}

// Every row-level notification of a model, in one list, in the order they came.
class ModelRecorder : public QObject
{
public:
    // The recorder is the context object of each connection, so they end when it is destroyed and
    // the lambdas cannot outlive events. Signals emitted before construction are not seen, which
    // is why tests fill the model first when the filling is of no interest. No Q_OBJECT is needed,
    // as the class declares no signals or slots.
    explicit ModelRecorder(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    events << QStringLiteral("insert %1 %2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) {
                    events << QStringLiteral("remove %1 %2").arg(first).arg(last);
                });
        // The target is the row before which the block lands, counted before the move. Moving row
        // 0 of three to the end therefore reads "move 0 0 3", not "move 0 0 2".
        connect(model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                    events << QStringLiteral("move %1 %2 %3").arg(first).arg(last).arg(to);
                });
        // Only the first changed row is written, followed by the role numbers. "change 1 []" means
        // that the signal carried no roles, which Qt views take to mean that any role may have
        // changed.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                    QStringList names;
                    for (int role : roles)
                        names << QString::number(role);
                    events << QStringLiteral("change %1 [%2]")
                                  .arg(topLeft.row())
                                  .arg(names.join(QLatin1Char(',')));
                });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this]() { events << QStringLiteral("reset"); });
    }

    // Empties the list as it returns it, so the next check sees only what happened after this one.
    QStringList take()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }

    QStringList events;
};

} // namespace

class TestQSJsonListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rolesFromFirstRow();
    void appendInsertAndCount();
    void blockInsert();
    void move_data();
    void move();
    void removeAndClear();
    void setMergesAndAppends();
    void setPropertyAndLookups();
    void setStorageResets();

    void sourceBeforeCompletion();
    void equalSourceEmitsOnlySourceChanged();
    void sequenceOfSources();
    void dayWheelRemovesLastRow();
    void missingFieldKeepsOldValue();
    void keyFieldChangeWaitsForSource();
    void clearKeepsRolesAndResyncs();
    void fieldsGiveRoles();
    void syncModelToSource();
    void repeatedKeysInSource();
    void randomEditsSyncBack_data();
    void randomEditsSyncBack();
    void longSourcesKeepMergedRows();

private:
    QSJsonListModel *create(QQmlEngine *engine, const QByteArray &body);
};

// Qt Test runs this before the first test function. The import in create() resolves only once the
// types are registered under this name and version.
void TestQSJsonListModel::initTestCase() { QSyncable::registerTundoTypes("Sarvo", 4, 0); }

// Wraps the body in a JsonListModel element and instantiates it, so the model goes through normal
// QML creation. The caller owns the result and gets null if creation fails, with the QML errors
// printed. Tests declare the engine before the model's scoped pointer, so the model is destroyed
// first.
QSJsonListModel *TestQSJsonListModel::create(QQmlEngine *engine, const QByteArray &body)
{
    QQmlComponent component(engine);
    component.setData("import Sarvo 4.0\nJsonListModel {\n" + body + "\n}", QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errors();
    return qobject_cast<QSJsonListModel *>(object);
}

void TestQSJsonListModel::rolesFromFirstRow()
{
    QSListModel model;
    QVERIFY(model.roleNames().isEmpty());
    // A QVariantMap iterates in key order, so the roles are numbered id, started, title and not in
    // the order written here. The first row fixes them: the later field of the second row gets no
    // role and is reachable only through get().
    model.append({ { "title", "t" }, { "id", 1 }, { "started", true } });
    model.append({ { "id", 2 }, { "later", "x" } });
    const QHash<int, QByteArray> expected { { Qt::UserRole, "id" },
                                            { Qt::UserRole + 1, "started" },
                                            { Qt::UserRole + 2, "title" } };
    QCOMPARE(model.roleNames(), expected);
    QCOMPARE(model.data(model.index(0), Qt::UserRole + 2), QVariant("t"));
    // Three ways to get an invalid value: the role exists but this row lacks the field, the role
    // is unknown, and the row is past the end.
    QCOMPARE(model.data(model.index(1), Qt::UserRole + 1), QVariant());
    QCOMPARE(model.data(model.index(1), Qt::UserRole + 9), QVariant());
    QCOMPARE(model.data(model.index(2), Qt::UserRole), QVariant());
    QCOMPARE(model.get(1).value("later"), QVariant("x"));
}

void TestQSJsonListModel::appendInsertAndCount()
{
    QSListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counts(&model, &QSListModel::countChanged);
    ModelRecorder recorder(&model);

    model.append({ { "id", "b" } });
    model.insert(0, QVariantMap { { "id", "a" } });
    // An index equal to the count appends, so 2 is valid with two rows. With three rows, 4 is past
    // that limit and -1 is below zero, and both calls must leave rows, count and signals
    // untouched.
    model.insert(2, QVariantMap { { "id", "c" } });
    model.insert(4, QVariantMap { { "id", "x" } });
    model.insert(-1, QVariantMap { { "id", "x" } });
    QCOMPARE(keys(model), QStringLiteral("abc"));
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(counts.size(), 3);
    QCOMPARE(recorder.take(), (QStringList { "insert 0 0", "insert 0 0", "insert 2 2" }));
}

void TestQSJsonListModel::blockInsert()
{
    QSListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counts(&model, &QSListModel::countChanged);
    ModelRecorder recorder(&model);

    // A block is announced as one insertion and one count change, whatever its length. Five calls
    // give three of each, because index 9 is out of range and the empty list inserts nothing.
    model.insert(0, rows("ad"));
    model.insert(1, rows("bc"));
    model.insert(4, rows("e"));
    model.insert(9, rows("zz"));
    model.insert(0, QVariantList());
    QCOMPARE(keys(model), QStringLiteral("abcde"));
    QCOMPARE(counts.size(), 3);
    QCOMPARE(recorder.take(), (QStringList { "insert 0 1", "insert 1 2", "insert 4 4" }));
    QCOMPARE(model.roleNames().value(Qt::UserRole), QByteArray("id"));
}

void TestQSJsonListModel::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("events");

    // The events column shows the move as announced, which can be the mirror image of the call.
    // Taking c from row 2 to the front of abc is reported as a and b, rows 0 to 1, moving before
    // row 3. The resulting order is the same.
    QTest::newRow("last to front") << 2 << 0 << 1 << "cab" << QStringList { "move 0 1 3" };
    QTest::newRow("first to back") << 0 << 2 << 1 << "bca" << QStringList { "move 0 0 3" };
    QTest::newRow("in place") << 1 << 1 << 1 << "abc" << QStringList();
    QTest::newRow("block up") << 1 << 0 << 2 << "bca" << QStringList { "move 0 0 3" };
    // The to argument is the row where the block starts afterwards. Rows a and b moved to 1 fill
    // rows 1 and 2, which gives cab.
    QTest::newRow("block down") << 0 << 1 << 2 << "cab" << QStringList { "move 0 1 3" };
    // From here on the calls are rejected as a whole and never clamped: no row changes place and
    // no signal is sent. In the last case a block of 3 starting at row 1 would need four rows, but
    // there are three.
    QTest::newRow("past end") << 2 << 3 << 1 << "abc" << QStringList();
    QTest::newRow("negative") << -1 << 1 << 1 << "abc" << QStringList();
    QTest::newRow("zero count") << 2 << 0 << 0 << "abc" << QStringList();
    QTest::newRow("negative count") << 2 << 0 << -1 << "abc" << QStringList();
    QTest::newRow("block too long") << 1 << 0 << 3 << "abc" << QStringList();
}

void TestQSJsonListModel::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QFETCH(QStringList, events);

    QSListModel model;
    model.setStorage(rows("abc"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counts(&model, &QSListModel::countChanged);
    ModelRecorder recorder(&model);
    // A count of 1 goes through the two-argument call, so the default value of count is covered
    // too.
    if (count == 1)
        model.move(from, to);
    else
        model.move(from, to, count);
    QCOMPARE(keys(model), expected);
    QCOMPARE(recorder.take(), events);
    // A move never changes the number of rows, so countChanged must stay silent even when rows did
    // move.
    QCOMPARE(counts.size(), 0);
}

void TestQSJsonListModel::removeAndClear()
{
    QSListModel model;
    model.setStorage(rows("abcde"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counts(&model, &QSListModel::countChanged);
    ModelRecorder recorder(&model);

    model.remove(-1);
    model.remove(1, 0);
    // Rows 3 to 5 are asked for but the last row is 4, so nothing is removed, not even the two
    // rows that exist. The next two calls take b and c, then a, leaving de.
    model.remove(3, 3);
    model.remove(1, 2);
    model.remove(0);
    QCOMPARE(keys(model), QStringLiteral("de"));
    QCOMPARE(recorder.take(), (QStringList { "remove 1 2", "remove 0 0" }));
    model.clear();
    // Clearing an empty model is silent. The three count changes come from the two effective
    // removals and the first clear.
    model.clear();
    QCOMPARE(recorder.take(), QStringList { "remove 0 1" });
    QCOMPARE(counts.size(), 3);
    // Roles outlive the rows they were taken from, so an emptied model still knows id.
    QCOMPARE(model.roleNames().value(Qt::UserRole), QByteArray("id"));
}

void TestQSJsonListModel::setMergesAndAppends()
{
    QSListModel model;
    model.setStorage({ QVariantMap { { "id", "a" }, { "n", 1 } } });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelRecorder recorder(&model);

    // Fields are merged into the row. The id comes back equal and hidden has no role, so n is the
    // only role that can be named as changed.
    model.set(0, { { "n", 2 }, { "id", "a" }, { "hidden", true } });
    QCOMPARE(model.get(0), (QVariantMap { { "id", "a" }, { "n", 2 }, { "hidden", true } }));
    model.set(0, { { "n", 2 } });
    // With one row, index 1 equals the count and appends. After that there are two rows, so 3 is
    // out of range and is ignored like -1.
    model.set(1, { { "id", "b" } });
    model.set(3, { { "id", "z" } });
    model.set(-1, { { "id", "z" } });
    QCOMPARE(keys(model), QStringLiteral("ab"));
    // The fields id and n sort in that order, which puts n at the second role.
    const QString n = QString::number(Qt::UserRole + 1);
    QCOMPARE(recorder.take(),
             (QStringList { "change 0 [" + n + "]", "change 0 []", "insert 1 1" }));
}

void TestQSJsonListModel::setPropertyAndLookups()
{
    QSListModel model;
    model.setStorage(
        { QVariantMap { { "id", "a" }, { "n", 1 } }, QVariantMap { { "id", "b" }, { "n", 2 } } });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelRecorder recorder(&model);

    model.setProperty(1, "n", 5);
    // The note field is stored although it has no role, and the change is announced with an empty
    // role list. Row 2 does not exist, so the next call does nothing.
    model.setProperty(0, "note", "x");
    model.setProperty(2, "n", 9);
    QCOMPARE(model.get(1).value("n"), QVariant(5));
    QCOMPARE(model.get(0).value("note"), QVariant("x"));
    const QString n = QString::number(Qt::UserRole + 1);
    QCOMPARE(recorder.take(), (QStringList { "change 1 [" + n + "]", "change 0 []" }));

    QCOMPARE(model.indexOf("id", "b"), 1);
    QCOMPARE(model.indexOf("n", 5), 1);
    QCOMPARE(model.indexOf("id", "q"), -1);
    // An absent field does not count as equal to an invalid value, so this search finds no row.
    QCOMPARE(model.indexOf("missing", QVariant()), -1);
    QVERIFY(model.get(2).isEmpty());
    QVERIFY(model.get(-1).isEmpty());

    // The QObject overload stays reachable beside the row setter.
    QVERIFY(!model.setProperty("dynamicName", 3));
    QCOMPARE(model.property("dynamicName"), QVariant(3));
}

void TestQSJsonListModel::setStorageResets()
{
    QSListModel model;
    QSignalSpy counts(&model, &QSListModel::countChanged);
    ModelRecorder recorder(&model);
    model.setStorage(rows("ab"));
    model.setStorage(rows("cd"));
    QCOMPARE(recorder.take(), (QStringList { "reset", "reset" }));
    // The first call takes the count from 0 to 2. The second replaces two rows with two others, so
    // it resets the model but leaves the count alone.
    QCOMPARE(counts.size(), 1);
    QCOMPARE(keys(model), QStringLiteral("cd"));
}

void TestQSJsonListModel::sourceBeforeCompletion()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The handlers count what QML sees during creation: one sourceChanged, and both rows already
    // present when Component.onCompleted runs. The start value of -1 tells a handler that never
    // ran from one that saw an empty model.
    component.setData("import QtQml\nimport Sarvo 4.0\nJsonListModel {\n"
                      "  property int sourceChanges: 0\n"
                      "  property int countAtCompletion: -1\n"
                      "  keyField: \"id\"\n"
                      "  source: [{id: 1, title: \"a\"}, {id: 2, title: \"b\"}]\n"
                      "  onSourceChanged: sourceChanges++\n"
                      "  Component.onCompleted: countAtCompletion = count\n"
                      "}",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *model = qobject_cast<QSJsonListModel *>(object.data());
    QCOMPARE(model->count(), 2);
    QCOMPARE(object->property("sourceChanges").toInt(), 1);
    QCOMPARE(object->property("countAtCompletion").toInt(), 2);
    QCOMPARE(model->get(1).value("title"), QVariant("b"));
}

void TestQSJsonListModel::equalSourceEmitsOnlySourceChanged()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    model->setSource(rows("abc"));
    QSignalSpy sources(model.data(), &QSJsonListModel::sourceChanged);
    ModelRecorder recorder(model.data());
    model->setSource(rows("abc"));
    // The assignment itself is still announced, even though the rows are equal and no row signal
    // follows.
    QCOMPARE(sources.size(), 1);
    QVERIFY(recorder.events.isEmpty());
}

void TestQSJsonListModel::sequenceOfSources()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    QAbstractItemModelTester tester(model.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelRecorder recorder(model.data());
    QSignalSpy sources(model.data(), &QSJsonListModel::sourceChanged);

    // Each step: the new keys and the only notifications it may cause.
    const QList<QPair<QString, QStringList>> steps {
        { "abc", { "insert 0 2" } },  { "abcd", { "insert 3 3" } }, { "cabd", { "move 0 1 3" } },
        { "cbd", { "remove 1 1" } },  { "xcbd", { "insert 0 0" } }, { "xcbd", {} },
        { "bdxc", { "move 0 1 4" } }, { "", { "remove 0 3" } },
    };
    // Each step starts from the rows the previous one left, so their order matters. From abcd to
    // cabd, a and b move before row 3 as one block. From xcbd to bdxc, x and c move to the end in
    // the same way.
    for (const auto &step : steps) {
        model->setSource(rows(step.first));
        QCOMPARE(keys(*model), step.first);
        QCOMPARE(recorder.take(), step.second);
    }
    QCOMPARE(sources.size(), steps.size());

    QVariantList edited = rows("pq");
    model->setSource(edited);
    recorder.take();
    edited[1] = QVariantMap { { "id", "q" }, { "done", true } };
    model->setSource(edited);
    // The done field is not among the roles, so the change names none, yet the new value must be
    // in the row.
    QCOMPARE(recorder.take(), QStringList { "change 1 []" });
    QCOMPARE(model->get(1).value("done"), QVariant(true));
}

void TestQSJsonListModel::dayWheelRemovesLastRow()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"modelData\""));
    QVERIFY(model);
    model->setSource(days(31));
    QAbstractItemModelTester tester(model.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelRecorder recorder(model.data());
    // Rows are matched by day number, so a shorter month costs one removal at the end and leaves
    // the earlier days untouched. Going from 30 to 28 days removes rows 28 and 29 in one step.
    model->setSource(days(30));
    QCOMPARE(recorder.take(), QStringList { "remove 30 30" });
    model->setSource(days(28));
    QCOMPARE(recorder.take(), QStringList { "remove 28 29" });
    model->setSource(days(31));
    QCOMPARE(recorder.take(), QStringList { "insert 28 30" });
    QCOMPARE(model->count(), 31);
}

void TestQSJsonListModel::missingFieldKeepsOldValue()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    model->setSource({ QVariantMap { { "id", 1 }, { "n", "x" }, { "c", "k" } } });
    // The new version of the row lacks c. The update is a merge by key, so n is overwritten and c
    // keeps its old value.
    model->setSource({ QVariantMap { { "id", 1 }, { "n", "y" } } });
    QCOMPARE(model->get(0), (QVariantMap { { "id", 1 }, { "n", "y" }, { "c", "k" } }));
}

void TestQSJsonListModel::keyFieldChangeWaitsForSource()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    const QVariantList first { QVariantMap { { "id", 1 }, { "code", "b" } },
                               QVariantMap { { "id", 2 }, { "code", "a" } } };
    model->setSource(first);
    ModelRecorder recorder(model.data());
    QSignalSpy keyFields(model.data(), &QSJsonListModel::keyFieldChanged);
    // Changing the key field leaves the rows alone until the next source arrives. The second call
    // passes the same name and must not signal again.
    model->setKeyField(QStringLiteral("code"));
    model->setKeyField(QStringLiteral("code"));
    QCOMPARE(keyFields.size(), 1);
    QVERIFY(recorder.events.isEmpty());

    const QVariantList swapped { first.at(1), first.at(0) };
    model->setSource(swapped);
    QCOMPARE(recorder.take(), QStringList { "move 0 0 2" });
}

void TestQSJsonListModel::clearKeepsRolesAndResyncs()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    model->setSource({ QVariantMap { { "id", 1 }, { "b", 2 } } });
    const auto roles = model->roleNames();
    model->clear();
    QCOMPARE(model->count(), 0);
    // Clearing removes the rows but not the roles. The source assigned below brings a field a in
    // its second row, and that must not add a role either.
    QCOMPARE(model->roleNames(), roles);

    ModelRecorder recorder(model.data());
    model->setSource({ QVariantMap { { "id", 1 }, { "b", 2 } },
                       QVariantMap { { "id", 2 }, { "a", 1 }, { "b", 3 } } });
    QCOMPARE(recorder.take(), QStringList { "insert 0 1" });
    QCOMPARE(model->roleNames(), roles);
}

void TestQSJsonListModel::fieldsGiveRoles()
{
    QQmlEngine engine;
    // Listed fields become roles in the order given, not sorted, so title comes before id. The
    // extra field has no role here but stays in the row, which lets setFields expose it below
    // without a new source.
    QScopedPointer<QSJsonListModel> model(create(&engine,
                                                 "keyField: \"id\"; fields: [\"title\", \"id\"]\n"
                                                 "source: [{id: 7, title: \"t\", extra: 1}]"));
    QVERIFY(model);
    const QHash<int, QByteArray> expected { { Qt::UserRole, "title" }, { Qt::UserRole + 1, "id" } };
    QCOMPARE(model->roleNames(), expected);
    QCOMPARE(model->fields(), (QStringList { "title", "id" }));
    QCOMPARE(model->data(model->index(0), Qt::UserRole), QVariant("t"));

    QSignalSpy fieldSignals(model.data(), &QSJsonListModel::fieldsChanged);
    model->setFields({ "extra" });
    model->setFields({ "extra" });
    QCOMPARE(fieldSignals.size(), 1);
    QCOMPARE(model->data(model->index(0), Qt::UserRole), QVariant(1));

    // Without a fields list the roles come from the row in key order, so a precedes b. The fields
    // property itself stays empty and does not report those derived names.
    QScopedPointer<QSJsonListModel> fromRow(create(&engine, "source: [{b: 1, a: 2}]"));
    QVERIFY(fromRow);
    QVERIFY(fromRow->fields().isEmpty());
    QCOMPARE(fromRow->roleNames().value(Qt::UserRole), QByteArray("a"));
}

void TestQSJsonListModel::syncModelToSource()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    model->setSource(rows("abcd"));
    model->append({ { "id", "e" } });
    // The edits go abcde, then bcade after the move, then bade once row 1 is removed. None of them
    // has been written to source at this point.
    model->move(0, 2);
    model->remove(1);
    model->setProperty(0, "n", 3);

    QSignalSpy sources(model.data(), &QSJsonListModel::sourceChanged);
    ModelRecorder recorder(model.data());
    // The copy goes from rows to source, so no row signal may appear. It announces sourceChanged
    // on each call, even the second one, where nothing has changed.
    model->syncModelToSource();
    QCOMPARE(sources.size(), 1);
    QVERIFY(recorder.events.isEmpty());
    QCOMPARE(model->source(), model->storage());

    model->syncModelToSource();
    QCOMPARE(sources.size(), 2);
}

void TestQSJsonListModel::repeatedKeysInSource()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, "keyField: \"id\""));
    QVERIFY(model);
    QAbstractItemModelTester tester(model.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setSource(rows("xyz"));
    // The test fails if this warning does not appear. The repeated a triggers it, and the
    // following source with unique keys must bring the model back to exactly one row.
    QTest::ignoreMessage(QtWarningMsg, "QSDiffRunner.compare() - Duplicated or missing key.");
    model->setSource(rows("xaa"));
    model->setSource(rows("a"));
    QCOMPARE(keys(*model), QStringLiteral("a"));
}

void TestQSJsonListModel::randomEditsSyncBack_data()
{
    QTest::addColumn<QString>("keyField");
    QTest::newRow("keyed") << "id";
    QTest::newRow("positional") << "";
}

// Direct edits followed by syncModelToSource must leave source equal to the rows, and the
// next assignment of that source must then change nothing.
void TestQSJsonListModel::randomEditsSyncBack()
{
    QFETCH(QString, keyField);

    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, QByteArray()));
    QVERIFY(model);
    model->setKeyField(keyField);
    QAbstractItemModelTester tester(model.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A fixed seed makes each run repeat the same edits, so a failure can be reproduced.
    QRandomGenerator random(11);
    int nextKey = 0;
    for (int round = 0; round < 500; ++round) {
        for (int edit = random.bounded(5); edit > 0; --edit) {
            // The size is read again for each edit. Adding 1 keeps the bound above zero for an
            // empty model and also yields the index just past the end, which insert accepts and
            // the other calls must reject.
            const int size = model->count();
            switch (random.bounded(5)) {
            case 0:
                model->insert(random.bounded(size + 1),
                              QVariantMap { { "id", QString::number(nextKey++) }, { "n", 0 } });
                break;
            case 1:
                model->remove(random.bounded(size + 1), 1 + random.bounded(2));
                break;
            case 2:
                model->move(random.bounded(size + 1), random.bounded(size + 1),
                            1 + random.bounded(2));
                break;
            case 3:
                model->setProperty(random.bounded(size + 1), "n", random.bounded(3));
                break;
            default:
                model->append({ { "id", QString::number(nextKey++) }, { "n", 1 } });
                break;
            }
        }
        model->syncModelToSource();
        QCOMPARE(model->source(), model->storage());

        // Created after the edits, so it sees only the reassignment, and it is gone before the
        // next round begins.
        ModelRecorder recorder(model.data());
        model->setSource(model->source());
        QVERIFY(recorder.events.isEmpty());
    }
}

// Sources that differ from the rows in many places are applied on the rows held in a sequence;
// where no row keeps a field that its new version lacks, the source itself becomes the rows.
// Either way the rows must be the old ones merged with the new, in the new order.
void TestQSJsonListModel::longSourcesKeepMergedRows()
{
    QQmlEngine engine;
    QScopedPointer<QSJsonListModel> model(create(&engine, QByteArray()));
    QVERIFY(model);
    model->setKeyField(QStringLiteral("id"));
    QAbstractItemModelTester tester(model.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QRandomGenerator random(17);
    int nextKey = 0;
    QVariantList expected;
    for (int round = 0; round < 200; ++round) {
        QVariantList next;
        const bool dropField = random.bounded(2);
        // Keep most rows in a shuffled order, drop some, add some.
        for (const QVariant &row : expected) {
            // About one row in eight is dropped. New rows are given the old field below and
            // merging keeps it, so each row held here has a value that a version without the field
            // must preserve.
            if (random.bounded(8) == 0)
                continue;
            QVariantMap fresh { { "id", row.toMap().value("id") }, { "n", random.bounded(3) } };
            if (!dropField || random.bounded(3) != 0) // the new version may lack "old"
                fresh.insert("old", round);
            next << fresh;
        }
        for (int i = random.bounded(40); i > 0; --i)
            next.insert(random.bounded(int(next.size()) + 1),
                        QVariantMap { { "id", nextKey++ }, { "n", 0 }, { "old", round } });
        // Each position has a one in three chance of being swapped with itself or a later one,
        // which leaves some runs in order and breaks up others.
        for (int i = 0; i + 1 < next.size(); ++i) {
            if (random.bounded(3) == 0)
                next.swapItemsAt(i, random.bounded(i, int(next.size())));
        }

        QHash<QString, QVariantMap> before;
        for (const QVariant &row : expected)
            before.insert(row.toMap().value("id").toString(), row.toMap());
        QVariantList merged;
        for (const QVariant &row : next) {
            // A new key finds nothing here and starts from an empty map. A known one starts from
            // its old fields: a row with old = 3 that comes back without the field keeps 3, while
            // n takes the new value.
            QVariantMap result = before.value(row.toMap().value("id").toString());
            const QVariantMap fields = row.toMap();
            for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                result.insert(it.key(), it.value());
            merged << result;
        }

        model->setSource(next);
        QCOMPARE(model->storage(), merged);
        // Rows are also read one by one, so get() is compared with the merged rows as well as the
        // whole storage.
        for (int i = 0; i < model->count(); ++i)
            QCOMPARE(model->get(i), merged.at(i).toMap());
        // The next round starts from the merged rows and not from the source just assigned,
        // because the two differ where a field was left out.
        expected = merged;
    }
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestQSJsonListModel)
#include "tst_qsjsonlistmodel.moc"
