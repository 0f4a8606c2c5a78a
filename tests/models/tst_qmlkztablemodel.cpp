/*
 * Drives a table model declared in QML and checks its row and column editing, its warnings about
 * wrong arguments and its backup to a JSON file. Rows go in as script values built by the test's
 * engine and come back through the model's rows property or data(). Backup files are read by a
 * second run of the same executable, so main() branches before any test starts: with the reader
 * switch the process prints what it found in the file and exits, otherwise it prepares an engine
 * and runs the slots. Models come from create() on that engine, except in the slot that needs an
 * unprepared one.
 */
#include "qmlkztablemodel.h"
#include "sarvoapplication.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace {

// Both sides of the child process protocol use this text: readBack() passes it as the first
// argument and main() compares it to choose the reader branch.
const char kReadBackupSwitch[] = "--read-backup";

// A table of people: the display roles read row properties, the tool tip is computed.
const QByteArray kPeopleDocument = R"(
import QtQml
import Sarvo 4.0
DynamicTableModel {
    DynamicTableModelColumn { display: "name"; edit: "name" }
    DynamicTableModelColumn {
        display: "age"
        toolTip: function(index) { return "row " + index.row }
    }
    rows: [ { name: "ann", age: 31 }, { name: "bob", age: 42 }, { name: "cid", age: 23 } ]
}
)";

// The child process's reader: a second engine, prepared as the application prepares its
// own, that knows the file only by its path.
const QByteArray kReaderDocument = R"(
import QtQml
import Sarvo 4.0
QtObject {
    property string path
    function read() {
        var text = FileUtils.readFile(path)
        if (text === "")
            return JSON.stringify({ error: "missing" })
        try {
            var backup = JSON.parse(text)
            return JSON.stringify({ currentRow: backup.currentRow,
                                    currentField: backup.currentField,
                                    modelData: backup.modelData, timestamp: backup.timestamp })
        } catch (error) {
            return JSON.stringify({ error: error.name })
        }
    }
}
)";

// Needs argv[2], which main() guarantees by checking for exactly three arguments. The answer goes
// to standard output as one JSON text and the parent parses all of that output, so printing
// anything else there would break readBack(). Exit code 2 means the reader document did not load,
// and the parent then returns an empty object.
int readBackupInChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQmlEngine engine;
    SarvoApplication application;
    application.initialize(&engine);
    QQmlComponent component(&engine);
    component.setData(kReaderDocument, QUrl(QStringLiteral("file:///reader.qml")));
    // Declared after the engine and the component, so the reader object is destroyed before both
    // of them.
    std::unique_ptr<QObject> reader(component.create());
    if (!reader)
        return 2;
    reader->setProperty("path", QString::fromLocal8Bit(argv[2]));
    QVariant result;
    // A QML function without type annotations is exposed with a QVariant result, so the return
    // argument has to be a QVariant and not a QString.
    QMetaObject::invokeMethod(reader.get(), "read", Q_RETURN_ARG(QVariant, result));
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes the
    // text before the function returns.
    QTextStream(stdout) << result.toString();
    return 0;
}

// Reads the rows themselves and not data(), so the result does not depend on the columns. A row
// without a name adds an empty string, which keeps the list as long as the row list.
QStringList names(const QmlKZTableModel &model)
{
    QStringList out;
    for (const QVariant &row : model.rows().toList())
        out << row.toMap().value(QStringLiteral("name")).toString();
    return out;
}

} // namespace

class TestQmlKZTableModel : public QObject
{
    Q_OBJECT

public:
    // The engine is borrowed. main() declares it before the test object, so it outlives each
    // script value and model the slots make from it.
    explicit TestQmlKZTableModel(QQmlEngine *engine)
        : m_engine(engine)
    { }

private slots:
    void cleanup();
    void passesModelTesterWhileRowsChange();
    void passesModelTesterWhileColumnsChange();
    void columnDestroyedWhileListed();
    void backupReadByAnotherProcess_data();
    void backupReadByAnotherProcess();
    void asyncBackupWritesRowsOfTheCall();
    void modelDestroyedDuringAsyncBackup();
    void failedWriteIsReported();
    void failedWriteKeepsThePreviousBackup();
    void readerOfBadFiles_data();
    void readerOfBadFiles();
    void rowArgumentsOfWrongType_data();
    void rowArgumentsOfWrongType();
    void rowsWithoutColumnsAtCompletion();
    void backupWithoutFileUtils();

private:
    QmlKZTableModel *create(const QByteArray &document = kPeopleDocument);
    QJSValue row(const QString &name, const QVariant &age);
    QVariant scriptRows(const QVariantList &rows);
    QJsonObject readBack(const QString &path);

    QQmlEngine *m_engine;
};

// Qt Test calls this after each test function and after each data row. Waiting here keeps a backup
// still running on the pool from writing its file, or holding a pool thread, while the next test
// runs.
void TestQmlKZTableModel::cleanup() { QThreadPool::globalInstance()->waitForDone(); }

// The caller owns the returned model. Null comes back when the document does not load, with the
// errors printed, so callers check the pointer first. The URL only names the document in messages
// and as a base for relative paths; nothing is read from it.
QmlKZTableModel *TestQmlKZTableModel::create(const QByteArray &document)
{
    QQmlComponent component(m_engine);
    component.setData(document, QUrl(QStringLiteral("file:///table.qml")));
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errors();
    return qobject_cast<QmlKZTableModel *>(object);
}

// The age passes through toScriptValue() so that the script sees a plain number or text. Callers
// still wrap the result with QVariant::fromValue(), because the row methods accept only a QVariant
// that holds a QJSValue.
QJSValue TestQmlKZTableModel::row(const QString &name, const QVariant &age)
{
    QJSValue value = m_engine->newObject();
    value.setProperty(QStringLiteral("name"), name);
    value.setProperty(QStringLiteral("age"), m_engine->toScriptValue(age));
    return value;
}

// Turns the whole list into one script array, the form in which a QML binding would assign the
// rows property.
QVariant TestQmlKZTableModel::scriptRows(const QVariantList &rows)
{
    return QVariant::fromValue(m_engine->toScriptValue(rows));
}

// Each way of failing, be it a timeout after 60 seconds, a non-zero exit code or output that is
// not JSON, ends in an empty object. Its values then read as 0, empty text or an empty array, so
// callers should compare against something else than these defaults where they can.
QJsonObject TestQmlKZTableModel::readBack(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(kReadBackupSwitch), path });
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        qWarning() << child.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
}

void TestQmlKZTableModel::passesModelTesterWhileRowsChange()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    // The tester asks for every standard role; columns without them answer with a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!.*data\\(\\): no role)")));
    // The tester follows the model's signals and fails the test when a change does not match what
    // was announced. It is declared after the model, so it is gone before the model is deleted.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->data(model->index(1, 0), Qt::DisplayRole), QVariant(QStringLiteral("bob")));
    QCOMPARE(model->data(model->index(2, 1), Qt::ToolTipRole), QVariant(QStringLiteral("row 2")));

    // Starting from ann, bob, cid: dan is appended, eve goes to the front, and row 2, by then bob,
    // becomes fay. The last setRow() uses an index equal to the row count, which appends gus
    // instead of replacing a row.
    model->appendRow(QVariant::fromValue(row(QStringLiteral("dan"), 50)));
    model->insertRow(0, QVariant::fromValue(row(QStringLiteral("eve"), 19)));
    model->setRow(2, QVariant::fromValue(row(QStringLiteral("fay"), 61)));
    model->setRow(model->rowCount(), QVariant::fromValue(row(QStringLiteral("gus"), 7)));
    QCOMPARE(names(*model), QStringList({ "eve", "ann", "fay", "cid", "dan", "gus" }));

    // The arguments are source, destination and count, and the destination is where the block
    // starts afterwards. Taking eve and ann out leaves fay, cid, dan, gus; putting them back at 2
    // gives fay, cid, eve, ann, dan, gus. The next call moves a block the other way, dan and gus
    // from 4 to 1.
    model->moveRow(0, 2, 2);
    QCOMPARE(names(*model), QStringList({ "fay", "cid", "eve", "ann", "dan", "gus" }));
    model->moveRow(4, 1, 2);
    QCOMPARE(names(*model), QStringList({ "fay", "dan", "gus", "cid", "eve", "ann" }));
    model->removeRow(4, 2);
    model->removeRow(0);
    QCOMPARE(names(*model), QStringList({ "dan", "gus", "cid" }));

    // The role is given by name, and the column maps it to a row property: display of column 0
    // writes name, display of column 1 writes age. That is why getRow() shows the 8 under age.
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("display"), QStringLiteral("dot")));
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("display"), QVariant(8)));
    QCOMPARE(model->getRow(0).toMap().value(QStringLiteral("age")), QVariant(8));

    model->setProperty("rows", scriptRows({ QVariantMap { { "name", "hal" }, { "age", 1 } } }));
    QCOMPARE(names(*model), QStringList({ "hal" }));
    model->clear();
    QCOMPARE(model->rowCount(), 0);
    model->appendRow(QVariant::fromValue(row(QStringLiteral("ivy"), 3)));
    QCOMPARE(model->rowCount(), 1);
}

void TestQmlKZTableModel::passesModelTesterWhileColumnsChange()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QQmlListReference columns(model.get(), "columns");
    QVERIFY(columns.isValid());

    // Clearing the columns leaves the rows and the list property alone. Rows are still counted and
    // can be appended, yet index() has no column to point at and returns an invalid index.
    // updateColumns() then gathers the two listed columns again, and the row added in between is
    // readable as row 3.
    model->clearColumns();
    QCOMPARE(model->columnCount(), 0);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 0), QModelIndex());
    model->appendRow(QVariant::fromValue(row(QStringLiteral("jo"), 5)));
    QCOMPARE(model->rowCount(), 4);

    model->updateColumns();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->data(model->index(3, 0), Qt::DisplayRole), QVariant(QStringLiteral("jo")));

    // A column dropped from the list without updateColumns: the model keeps publishing what
    // it gathered, and the column that has no object any more has no roles.
    columns.removeLast();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole), QVariant(31));
    model->updateColumns();
    QCOMPARE(model->columnCount(), 1);

    // More columns than metadata: the new column has no roles until the model reads it again.
    QQmlComponent columnComponent(m_engine);
    columnComponent.setData("import Sarvo 4.0\nDynamicTableModelColumn { display: \"age\" }",
                            QUrl(QStringLiteral("file:///column.qml")));
    std::unique_ptr<QObject> column(columnComponent.create());
    QVERIFY(column);
    columns.append(column.get());
    model->appendRow(QVariant::fromValue(row(QStringLiteral("kim"), 9)));
    model->updateColumns();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->data(model->index(4, 1), Qt::DisplayRole), QVariant(9));
    // The column object belongs to this function and is destroyed before the model, so it is taken
    // out of the model's list first.
    columns.clear();
}

void TestQmlKZTableModel::columnDestroyedWhileListed()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    QQmlListReference columns(model.get(), "columns");
    QQmlComponent columnComponent(m_engine);
    columnComponent.setData("import Sarvo 4.0\nDynamicTableModelColumn { display: \"name\" }",
                            QUrl(QStringLiteral("file:///column.qml")));
    auto *column = columnComponent.create();
    QVERIFY(column);
    columns.append(column);
    QCOMPARE(columns.count(), 3);
    // Deleting the object, without touching the list, must take the entry out: the count falls
    // from 3 to 2. updateColumns() afterwards works on the two columns of the document and meets
    // no dangling pointer.
    delete column;
    QCOMPARE(columns.count(), 2);
    model->updateColumns();
    QCOMPARE(model->columnCount(), 2);
    model->appendRow(QVariant::fromValue(row(QStringLiteral("lu"), 2)));
    QCOMPARE(model->rowCount(), 4);
}

// The four rows combine both ways of writing with both a filled and an empty model, since an empty
// model must still produce a modelData array.
void TestQmlKZTableModel::backupReadByAnotherProcess_data()
{
    QTest::addColumn<bool>("asynchronous");
    QTest::addColumn<bool>("empty");
    QTest::newRow("inline") << false << false;
    QTest::newRow("thread pool") << true << false;
    QTest::newRow("inline, no rows") << false << true;
    QTest::newRow("thread pool, no rows") << true << true;
}

void TestQmlKZTableModel::backupReadByAnotherProcess()
{
    QFETCH(bool, asynchronous);
    QFETCH(bool, empty);
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    if (empty)
        model->clear();
    // The name is relative and has a directory part. backupPath() turns it into a full path, and
    // the test does not create the directory itself.
    model->setBackupFile(QStringLiteral("backups/table.json"));
    QSignalSpy progress(model.get(), &QmlKZTableModel::backupInProgressChanged);
    QSignalSpy failed(model.get(), &QmlKZTableModel::backupFailed);

    // One millisecond is taken off so that the lower bound stays valid for a timestamp from the
    // same instant, as the file stores whole milliseconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    model->backup(1, QStringLiteral("age"), true, asynchronous);
    // An inline backup has finished when the call returns. An asynchronous one still counts as
    // running here even if the file is already written, because its end is reported through the
    // event loop, which QTRY_COMPARE runs next. Two progress signals are expected either way, one
    // for the start and one for the end.
    QVERIFY(model->backupInProgress() == asynchronous);
    QTRY_COMPARE(progress.count(), 2);
    QVERIFY(!model->backupInProgress());
    QCOMPARE(failed.count(), 0);

    const QString path = model->backupPath();
    QVERIFY(path.endsWith(QStringLiteral("/backups/table.json")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Checks the raw bytes, which a parsed object could not show: keys in alphabetical order, no
    // spaces and no line breaks.
    QVERIFY2(text.startsWith("{\"currentField\":\"age\",\"currentRow\":1,\"modelData\":["), text);
    QVERIFY(!text.contains('\n'));

    const QJsonObject backup = readBack(path);
    QCOMPARE(backup.value(QStringLiteral("currentRow")).toInt(), 1);
    QCOMPARE(backup.value(QStringLiteral("currentField")).toString(), QStringLiteral("age"));
    const QJsonArray expected = empty ? QJsonArray()
                                      : QJsonArray {
                                            QJsonObject { { "name", "ann" }, { "age", 31 } },
                                            QJsonObject { { "name", "bob" }, { "age", 42 } },
                                            QJsonObject { { "name", "cid" }, { "age", 23 } },
                                        };
    QCOMPARE(backup.value(QStringLiteral("modelData")).toArray(), expected);
    const QString timestamp = backup.value(QStringLiteral("timestamp")).toString();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
            .match(timestamp)
            .hasMatch(),
        qPrintable(timestamp));
    const QDateTime written = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    QVERIFY(written >= before && written <= QDateTime::currentDateTimeUtc());
}

void TestQmlKZTableModel::asyncBackupWritesRowsOfTheCall()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    model->setBackupFile(QStringLiteral("moment.json"));
    // The GUI thread goes on changing the rows while the pool thread writes; the file holds
    // the rows of the moment backup() was called.
    model->backup(0, QStringLiteral("name"));
    // The loop brings the model to 203 rows, and removing the first 100 takes ann, bob and cid
    // with them. A file written from the live rows could not reliably hold exactly three, so the
    // count of 3 shows that the rows were captured by the call.
    for (int i = 0; i < 200; ++i)
        model->appendRow(QVariant::fromValue(row(QStringLiteral("n%1").arg(i), i)));
    model->removeRow(0, 100);
    QTRY_VERIFY(!model->backupInProgress());
    const QJsonObject backup = readBack(model->backupPath());
    QCOMPARE(backup.value(QStringLiteral("modelData")).toArray().size(), 3);
}

void TestQmlKZTableModel::modelDestroyedDuringAsyncBackup()
{
    QmlKZTableModel *model = create();
    QVERIFY(model);
    model->setBackupFile(QStringLiteral("orphan.json"));
    // The path is fetched while the model still exists, and a file from an earlier run is removed
    // so that it cannot satisfy the check at the end.
    const QString path = model->backupPath();
    QFile::remove(path);
    model->backup(2, QStringLiteral("age"));
    // The write must not need the model after this point. waitForDone() lets it finish, and the
    // file still has to hold row 2, so everything the pool thread uses has to be its own.
    delete model;
    QThreadPool::globalInstance()->waitForDone();
    // The queued finish notification finds no model and does nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(readBack(path).value(QStringLiteral("currentRow")).toInt(), 2);
}

void TestQmlKZTableModel::failedWriteIsReported()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    // A regular file where the backup's directory should be makes every write fail.
    model->setBackupFile(QStringLiteral("blocked"));
    QFile blocker(model->backupPath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("previous");
    blocker.close();
    model->setBackupFile(QStringLiteral("blocked/table.json"));

    for (const bool asynchronous : { false, true }) {
        QSignalSpy failed(model.get(), &QmlKZTableModel::backupFailed);
        // The lambdas below capture this list by reference and it dies with the loop pass, so both
        // connections are cut before the pass ends. The order they record is part of the contract:
        // backupInProgress() is already false when backupFailed arrives.
        QStringList order;
        auto connection
            = connect(model.get(), &QmlKZTableModel::backupInProgressChanged, model.get(),
                      [&] { order << (model->backupInProgress() ? "started" : "finished"); });
        auto failedConnection = connect(model.get(), &QmlKZTableModel::backupFailed, model.get(),
                                        [&] { order << "failed"; });
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Failed to write the backup file \".*/blocked/table.json\"$")));
        model->backup(0, QStringLiteral("name"), true, asynchronous);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), model->backupPath());
        QCOMPARE(order, QStringList({ "started", "finished", "failed" }));
        disconnect(connection);
        disconnect(failedConnection);
    }
}

// A write cut short (here by the file size limit, as a full disk would) must not cost the
// backup that was there before.
void TestQmlKZTableModel::failedWriteKeepsThePreviousBackup()
{
    std::unique_ptr<QmlKZTableModel> model(create());
    QVERIFY(model);
    model->setBackupFile(QStringLiteral("kept/table.json"));
    model->backup(0, QStringLiteral("name"), true, false);
    QFile file(model->backupPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray previous = file.readAll();
    file.close();
    // The first backup has to fit under the limit set below, while the second must not. Each of
    // the 200 added rows takes at least 25 bytes, such as {"age":0,"name":"name 0"}, so they alone
    // come to 5000 bytes against 1024.
    QVERIFY(previous.size() < 1024);

    for (int i = 0; i < 200; ++i)
        model->appendRow(QVariant::fromValue(row(QStringLiteral("name %1").arg(i), i)));
    QSignalSpy failed(model.get(), &QmlKZTableModel::backupFailed);
    struct rlimit limit;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit saved = limit;
    // Only the soft limit is lowered, since a process without privileges can raise that again up
    // to the hard limit.
    limit.rlim_cur = 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the backup code can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Failed to write the backup file ")));
    // The backup runs inline so that the whole write falls between lowering and restoring the
    // limit, which holds for the whole process.
    model->backup(1, QStringLiteral("age"), true, false);
    // Both settings are restored before the checks, because a failing check returns from the
    // function at once and would leave the limit on for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    QCOMPARE(failed.count(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    // The directory may hold nothing but the old backup, so a write that fails must clean up any
    // temporary file it made.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files),
             QStringList({ "table.json" }));
}

// Empty content means that no file is created at all. The other errors are the names of the
// exceptions that JSON.parse throws in the reader.
void TestQmlKZTableModel::readerOfBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("missing");
    QTest::newRow("truncated") << QByteArray("{\"currentField\":\"a\",\"modelDa")
                               << QStringLiteral("SyntaxError");
    QTest::newRow("not json") << QByteArray("backup") << QStringLiteral("SyntaxError");
}

// Nothing in the application reads a backup back; a reader in another process that is given
// a damaged or missing file gets an error value, not a crash.
void TestQmlKZTableModel::readerOfBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("backup.json"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(readBack(path).value(QStringLiteral("error")).toString(), error);
}

// Two layers of checking are covered: plain variants are refused for not holding a QJSValue, a map
// included, and script values are refused when they are neither object nor array. The messages
// differ in how they print the value.
void TestQmlKZTableModel::rowArgumentsOfWrongType_data()
{
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("message");
    QTest::newRow("number")
        << QVariant(5)
        << QStringLiteral("appendRow(): expected \"row\" argument to be a QJSValue, but got "
                          "int instead:\nQVariant(int, 5)");
    QTest::newRow("map") << QVariant(QVariantMap { { "name", "x" } })
                         << QStringLiteral(
                                "appendRow(): expected \"row\" argument to be a QJSValue, but got "
                                "QVariantMap instead:\nQVariant(QVariantMap, "
                                "QMap((\"name\", QVariant(QString, \"x\"))))");
    QTest::newRow("script number")
        << QVariant::fromValue(QJSValue(5))
        << QStringLiteral("appendRow(): expected \"row\" argument to be an object or array, "
                          "but got:\n5");
    QTest::newRow("script text")
        << QVariant::fromValue(QJSValue(QStringLiteral("row")))
        << QStringLiteral("appendRow(): expected \"row\" argument to be an object or array, "
                          "but got:\nrow");
}

void TestQmlKZTableModel::rowArgumentsOfWrongType()
{
    QFETCH(QVariant, argument);
    QFETCH(QString, message);
    // The arguments are tried on a filled model and on one without columns and rows, as a refused
    // row must leave both as they were.
    for (const bool withRows : { true, false }) {
        std::unique_ptr<QmlKZTableModel> model(create());
        QVERIFY(model);
        if (!withRows) {
            model->clearColumns();
            model->clear();
        }
        const QVariant before = model->rows();
        // The message is escaped because it contains brackets and quotes, and anchored only at its
        // end, since a prefix may stand before it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(message) + "$"));
        model->appendRow(argument);
        QCOMPARE(model->rows(), before);
    }
}

void TestQmlKZTableModel::rowsWithoutColumnsAtCompletion()
{
    QTest::ignoreMessage(
        QtInfoMsg,
        QRegularExpression("QML DynamicTableModel: No TableModelColumns were set; model will "
                           "be empty$"));
    std::unique_ptr<QmlKZTableModel> model(
        create("import Sarvo 4.0\nDynamicTableModel { rows: [ { a: 1 }, { a: 2 } ] }"));
    QVERIFY(model);
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Without columns at completion the model reports no rows, although the rows property still
    // returns the two it was given. A row appended later is counted from there, giving 1 and not
    // 3.
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->columnCount(), 0);
    QCOMPARE(model->rows().toList().size(), 2);
    model->appendRow(QVariant::fromValue(row(QStringLiteral("x"), 1)));
    QCOMPARE(model->rowCount(), 1);
    model->removeRow(0);
    QCOMPARE(model->rowCount(), 0);
}

void TestQmlKZTableModel::backupWithoutFileUtils()
{
    // An engine the application did not prepare has no "fileUtils" context object.
    QQmlEngine bareEngine;
    QQmlComponent component(&bareEngine);
    component.setData(kPeopleDocument, QUrl(QStringLiteral("file:///bare.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *model = qobject_cast<QmlKZTableModel *>(object.get());
    QVERIFY(model);
    model->setBackupFile(QStringLiteral("bare.json"));
    QVERIFY(model->backupPath().endsWith(QStringLiteral("/bare.json")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("backup\\(\\): can not perform backup because the "
                                            "fileUtils context object is not available\\.$"));
    QSignalSpy progress(model, &QmlKZTableModel::backupInProgressChanged);
    // The refusal comes before anything starts: no progress signal, and no file. The path itself
    // can be worked out without the context object.
    model->backup(0, QStringLiteral("name"), true, false);
    QCOMPARE(progress.count(), 0);
    QVERIFY(!QFile::exists(model->backupPath()));

    // This model was made in C++ and belongs to no QML engine at all. A backup must end in the
    // same warning, and clear() must work though rows were never set.
    std::unique_ptr<QmlKZTableModel> detached(new QmlKZTableModel);
    detached->setBackupFile(QStringLiteral("detached.json"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("fileUtils context object is not available\\.$"));
    detached->backup(0, QString(), true, false);
    detached->clear();
    QCOMPARE(detached->rowCount(), 0);
}

int main(int argc, char **argv)
{
    // Decided before any application object exists, because the reader creates its own and a
    // process may hold only one.
    if (argc == 3 && qstrcmp(argv[1], kReadBackupSwitch) == 0)
        return readBackupInChild(argc, argv);
    QApplication app(argc, argv);
    // Prepared before the test run: System resets the message handler, and the test's own
    // handler must be the one in place while the tests run.
    QQmlEngine engine;
    SarvoApplication application;
    application.initialize(&engine);
    TestQmlKZTableModel test(&engine);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qmlkztablemodel.moc"
