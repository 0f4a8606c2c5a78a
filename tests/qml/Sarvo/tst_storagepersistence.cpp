// What one process stores, the next one reads: each step runs in a process of its own that
// shares this test's private home directory, and with it the local-storage databases. A store
// damaged between two processes is moved aside and started afresh, and the files are the
// user's alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "storedamage.h"

class TestStoragePersistence : public QObject
{
    Q_OBJECT

private:
    // `dataHome`, when given, is the probe's data folder instead of this test's.
    static QJsonObject probe(const QStringList &arguments, const QString &dataHome = QString())
    {
        return probeLines(arguments, dataHome).value(0);
    }

    // Every line the probe reported, the last first. `offlinePath`, when given, is where the
    // probe's engine keeps its stores.
    static QList<QJsonObject> probeLines(const QStringList &arguments, const QString &dataHome,
                                         const QString &offlinePath = QString())
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!dataHome.isEmpty())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        if (!offlinePath.isEmpty())
            environment.insert(QStringLiteral("STORAGEPROBE_OFFLINE_PATH"), offlinePath);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(STORAGEPROBE_PATH), arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning() << "probe failed" << arguments << process.readAllStandardError();
            return {};
        }
        QList<QJsonObject> lines;
        const QList<QByteArray> output = process.readAllStandardOutput().trimmed().split('\n');
        for (auto it = output.crbegin(); it != output.crend(); ++it)
            lines << QJsonDocument::fromJson(*it).object();
        return lines;
    }

    static QFileDevice::Permissions mode(int octal)
    {
        return QFileDevice::Permissions(((octal >> 6) & 7) << 12 | ((octal >> 3) & 7) << 4
                                        | (octal & 7));
    }

    static QString storeBase(const QString &name, const QString &dataHome)
    {
        return probe({ "where", name }, dataHome).value("base").toString();
    }

    static QFileDevice::Permissions permissions(const QString &path)
    {
        return QFileInfo(path).permissions()
                & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                   | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

private slots:
    void valueWrittenByOneProcessIsReadByTheNext_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("json");

        QTest::newRow("number") << "n"
                                << "0";
        QTest::newRow("empty text") << "s"
                                    << "\"\"";
        QTest::newRow("null") << "z"
                              << "null";
        QTest::newRow("object") << "o"
                                << "{\"a\":[1,\"x\",{\"b\":true}]}";
        QTest::newRow("numeric key") << "5"
                                     << "\"five\"";
    }

    void valueWrittenByOneProcessIsReadByTheNext()
    {
        QFETCH(QString, key);
        QFETCH(QString, json);

        const QJsonObject written = probe({ "set", "persist", key, json });
        QCOMPARE(written.value("result").toInt(), 1);
        QVERIFY(written.value("errors").toArray().isEmpty());

        const QJsonObject read = probe({ "get", "persist", key });
        QVERIFY(read.value("errors").toArray().isEmpty());
        const QJsonValue expected
            = QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().at(0);
        QCOMPARE(read.value("value"), expected);

        // The same key in a store of another name is missing.
        const QJsonObject other = probe({ "get", "other", key });
        QVERIFY(!other.contains("value"));
        const QJsonArray errors = other.value("errors").toArray();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).toObject(),
                 QJsonObject({ { "code", 10 },
                               { "message", QString("getValue for key '%1' failed").arg(key) },
                               { "requestType", "getValue" } }));
    }

    void damagedStoreIsMovedAsideAndStartedAfresh_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : StoreDamage::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void damagedStoreIsMovedAsideAndStartedAfresh()
    {
        QFETCH(QString, kind);
        // Rows that can still be read are kept.
        const bool readable = StoreDamage::leavesRowsReadable(kind);

        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString home = dataHome.path();
        QCOMPARE(probe({ "set", "store", "timer", "{\"started\":\"10:00\"}" }, home)
                         .value("result").toInt(),
                 1);
        QCOMPARE(probe({ "set", "store", "other", "[1,2,3]" }, home).value("result").toInt(), 1);
        const QString base = storeBase("store", home);
        QVERIFY(QFileInfo(base + ".sqlite").isFile());
        QVERIFY(StoreDamage::apply(kind, base));

        const QJsonObject read = probe({ "get", "store", "timer" }, home);
        QVERIFY2(!read.isEmpty(), "the process reading the damaged store did not end well");
        const QString movedTo = read.value("reset").toString();
        QVERIFY2(movedTo.startsWith(base + ".damaged-"), qPrintable(movedTo));
        // Moved aside, never deleted.
        QVERIFY(QFileInfo::exists(movedTo));
        QVERIFY(QFileInfo(base + ".sqlite").isFile());
        if (readable) {
            QCOMPARE(read.value("value").toObject().value("started").toString(),
                     QString("10:00"));
            QVERIFY(read.value("errors").toArray().isEmpty());
        } else {
            QVERIFY(!read.contains("value"));
            QCOMPARE(read.value("errors").toArray().size(), 1);
            QCOMPARE(read.value("errors").toArray().at(0).toObject().value("code").toInt(), 10);
        }

        // The fresh store works, and the next process finds nothing more to move aside.
        const QJsonObject written = probe({ "set", "store", "after", "true" }, home);
        QCOMPARE(written.value("result").toInt(), 1);
        QCOMPARE(written.value("reset").toString(), QString());
        const QJsonObject again = probe({ "get", "store", "after" }, home);
        QCOMPARE(again.value("value"), QJsonValue(true));
        QCOMPARE(again.value("reset").toString(), QString());
        const QJsonObject other = probe({ "get", "store", "other" }, home);
        QCOMPARE(other.value("value").toArray().size(), readable ? 3 : 0);
        QCOMPARE(StoreDamage::movedAside(base).size(), 1);
    }

    void storeWhoseFolderCannotBeMadeReportsWithoutThrowing()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // A file where the data folder would have to be.
        QVERIFY(StoreDamage::overwrite(root.filePath("blocked"), "a file, not a folder"));
        const QString home = root.filePath("blocked/data");

        const QJsonObject written = probe({ "set", "store", "k", "1" }, home);
        QVERIFY2(!written.isEmpty(), "the process did not end well");
        QVERIFY(!written.contains("result"));
        QCOMPARE(written.value("writeFailure").toString(), QString("readonly"));
        const QJsonArray writeErrors = written.value("errors").toArray();
        QCOMPARE(writeErrors.size(), 1);
        QCOMPARE(writeErrors.at(0).toObject().value("code").toInt(), 11);
        QCOMPARE(writeErrors.at(0).toObject().value("reason").toString(), QString("readonly"));

        const QJsonObject read = probe({ "get", "store", "k" }, home);
        QVERIFY2(!read.isEmpty(), "the process did not end well");
        QVERIFY(!read.contains("value"));
        QCOMPARE(read.value("errors").toArray().at(0).toObject().value("reason").toString(),
                 QString("readonly"));
        QCOMPARE(read.value("reset").toString(), QString());
    }

    void storeFilesAreTheUsersAlone()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(probe({ "set", "private", "k", "1" }, dataHome.path()).value("result").toInt(),
                 1);
        const QString base = storeBase("private", dataHome.path());
        const QFileDevice::Permissions file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QFileDevice::Permissions folder = file | QFileDevice::ExeOwner;
        QCOMPARE(permissions(base + ".sqlite"), file);
        QCOMPARE(permissions(base + ".ini"), file);
        // The store's folder and the folders above it up to the application's data folder
        // (Databases, OfflineStorage, QML and the application's own).
        QDir dir = QFileInfo(base).absoluteDir();
        for (int level = 0; level < 4; ++level) {
            QVERIFY2(permissions(dir.absolutePath()) == folder, qPrintable(dir.absolutePath()));
            QVERIFY(dir.cdUp());
        }
    }

    // A folder the caller chose for the stores, outside the application's data folder, is
    // the caller's: it keeps its mode, while the store's files are still the user's alone.
    void folderOutsideTheDataFolderKeepsItsMode()
    {
        QTemporaryDir dataHome;
        QTemporaryDir shared;
        QVERIFY(dataHome.isValid() && shared.isValid());
        const QString offline = shared.filePath("offline");
        QVERIFY(QDir().mkpath(offline + "/Databases"));
        QVERIFY(QFile::setPermissions(offline, mode(0775)));
        QVERIFY(QFile::setPermissions(offline + "/Databases", mode(0775)));
        QVERIFY(QFile::setPermissions(shared.path(), mode(0755)));

        const QList<QJsonObject> written
                = probeLines({ "set", "shared", "k", "1" }, dataHome.path(), offline);
        QCOMPARE(written.value(0).value("result").toInt(), 1);
        QCOMPARE(permissions(offline), mode(0775));
        QCOMPARE(permissions(offline + "/Databases"), mode(0775));
        QCOMPARE(permissions(shared.path()), mode(0755));
        const QFileInfoList files
                = QDir(offline + "/Databases").entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        QVERIFY(files.size() >= 2);
        for (const QFileInfo &file : files)
            QVERIFY2(permissions(file.filePath()) == mode(0600), qPrintable(file.filePath()));
    }

    // Each report describes its own operation: a value refused before the store is reached
    // does not repeat why an earlier write failed, and the store's own state says nothing of
    // a folder that is writable again.
    void reportsDescribeTheirOwnOperation()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QList<QJsonObject> steps = probeLines({ "steps", "store", "block", "set:k:1", "unblock",
                                                "set:k:undefined", "set:k:2", "get:k" },
                                              dataHome.path());
        QCOMPARE(steps.size(), 6);
        std::reverse(steps.begin(), steps.end());
        QCOMPARE(steps.at(0).value("blocked").toInt(), 1);
        QCOMPARE(steps.at(1).value("writeFailure").toString(), QString("readonly"));
        QCOMPARE(steps.at(1).value("errors").toArray().at(0).toObject().value("reason"),
                 QJsonValue("readonly"));
        QCOMPARE(steps.at(2).value("unblocked").toInt(), 1);

        const QJsonObject refused = steps.at(3);
        QVERIFY(!refused.contains("result"));
        QCOMPARE(refused.value("writeFailure").toString(), QString());
        const QJsonArray errors = refused.value("errors").toArray();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).toObject().value("code").toInt(), 11);
        QVERIFY(!errors.at(0).toObject().contains("reason"));
        QVERIFY(!errors.at(0).toObject().contains("detail"));

        QCOMPARE(steps.at(4).value("result").toInt(), 1);
        QCOMPARE(steps.at(4).value("writeFailure").toString(), QString());
        QCOMPARE(steps.at(5).value("value").toInt(), 2);
    }

    // Another process holds the store: in the middle of a write, or reading in one long
    // transaction (a database browser, a backup tool). What cannot be done within the store's
    // wait is reported as "locked", not as a folder that cannot be written, and no write is
    // reported as stored that is not on disk.
    void storeHeldByAnotherProcessIsReportedAsLocked_data()
    {
        QTest::addColumn<QStringList>("hold");
        QTest::addColumn<QStringList>("operation");
        const QStringList writer { "BEGIN EXCLUSIVE" };
        const QStringList reader { "BEGIN", "SELECT count(*) FROM settings" };
        const QStringList get { "get", "held", "k" };
        const QStringList set { "set", "held", "k", "2" };
        const QStringList setValues { "setvalues", "held", "", "{\"k\":2,\"l\":3}" };
        QTest::newRow("writer, getValue") << writer << get;
        QTest::newRow("writer, setValue") << writer << set;
        QTest::newRow("reader, setValue") << reader << set;
        QTest::newRow("reader, setValues") << reader << setValues;
        QTest::newRow("reader, setValuesInBackground")
                << reader << (QStringList{ "setvaluesbackground" } + setValues.mid(1));
    }

    void storeHeldByAnotherProcessIsReportedAsLocked()
    {
        QFETCH(QStringList, hold);
        QFETCH(QStringList, operation);
        const bool write = operation.first() != QLatin1String("get");
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(probe({ "set", "held", "k", "1" }, dataHome.path()).value("result").toInt(), 1);
        const QString base = storeBase("held", dataHome.path());
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
            holder.setDatabaseName(base + ".sqlite");
            QVERIFY(holder.open());
            QSqlQuery query(holder);
            for (const QString &statement : hold)
                QVERIFY(query.exec(statement));

            const QJsonObject outcome = probe(operation, dataHome.path());
            QVERIFY2(!outcome.isEmpty(), "the process did not end well");
            const QJsonArray errors = outcome.value("errors").toArray();
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.at(0).toObject().value("reason").toString(), QString("locked"));
            QCOMPARE(outcome.value("reset").toString(), QString());
            if (write) {
                QVERIFY2(!outcome.contains("result"), "reported as stored");
                QCOMPARE(outcome.value("writeFailure").toString(), QString("locked"));
                if (operation.first() == QLatin1String("setvaluesbackground"))
                    QCOMPARE(outcome.value("ended").toString(), QString("locked"));
                QCOMPARE(errors.at(0).toObject().value("code").toInt(), 11);
            }
            query.finish();
            QVERIFY(query.exec("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(probe({ "get", "held", "k" }, dataHome.path()).value("value").toInt(), 1);
        QVERIFY(!probe({ "get", "held", "l" }, dataHome.path()).contains("value"));
        // Once the store is free, the same operation succeeds.
        if (write)
            QCOMPARE(probe(operation, dataHome.path()).value("result").toInt(), 1);
    }

    // A write in the background refused while another process holds the store, and a write
    // asked after it that lands once the store is free: the outcomes are reported in the
    // order the writes were asked for, so that writeFailure ends up telling of the last one,
    // which is on disk, and no report coming later through the event loop says otherwise.
    void outcomesAreReportedInTheOrderAsked()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QCOMPARE(probe({ "set", "held", "k", "1" }, dataHome.path()).value("result").toInt(), 1);
        const QString base = storeBase("held", dataHome.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        QProcess steps;
        steps.setProcessEnvironment(environment);
        QByteArray output;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "orderHolder");
            holder.setDatabaseName(base + ".sqlite");
            QVERIFY(holder.open());
            QSqlQuery query(holder);
            QVERIFY(query.exec("BEGIN"));
            QVERIFY(query.exec("SELECT count(*) FROM settings"));
            steps.start(QStringLiteral(STORAGEPROBE_PATH),
                        { "steps", "held", "background::{\"k\":2}", "await", "pause", "set:k:3",
                          "events", "get:k" });
            // The write in the background has ended, refused: the store is let go.
            while (!output.contains("\"paused\"")) {
                QVERIFY2(steps.waitForReadyRead(60000), steps.readAllStandardError().constData());
                output += steps.readAllStandardOutput();
            }
            query.finish();
            QVERIFY(query.exec("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase("orderHolder");
        steps.write("go\n");
        QVERIFY(steps.waitForFinished(60000));
        QCOMPARE(steps.exitCode(), 0);
        output += steps.readAllStandardOutput();
        QList<QJsonObject> lines;
        for (const QByteArray &line : output.trimmed().split('\n'))
            lines << QJsonDocument::fromJson(line).object();
        QCOMPARE(lines.size(), 6);
        const int ticket = lines.at(0).value("ticket").toInt();
        QVERIFY(ticket > 0);
        const QJsonArray refused { ticket, "locked" };
        // Built by hand: braces around one array copy it with some compilers and nest it with
        // others.
        QJsonArray refusedLog;
        refusedLog.append(refused);

        // The refusal is told as the later write returns, before that write's own outcome.
        const QJsonObject later = lines.at(3);
        QCOMPARE(later.value("result").toInt(), 1);
        QCOMPARE(later.value("endedLog").toArray(), refusedLog);
        QCOMPARE(later.value("writeFailure").toString(), QString());
        const QJsonArray errors = later.value("errors").toArray();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).toObject().value("requestType").toString(),
                 QString("setValuesInBackground"));
        QCOMPARE(errors.at(0).toObject().value("reason").toString(), QString("locked"));

        // Nothing comes later to undo it.
        const QJsonObject settled = lines.at(4);
        QCOMPARE(settled.value("endedLog").toArray(), refusedLog);
        QCOMPARE(settled.value("writeFailure").toString(), QString());
        QCOMPARE(lines.at(5).value("value").toInt(), 3);
    }

    // A folder inside the data folder that is a link (to a shared folder, say) keeps its mode,
    // and so does everything reached through it; the folders really inside are made private
    // as ever, and the store's files are the user's alone.
    void linkedFolderInsideTheDataFolderKeepsItsMode_data()
    {
        QTest::addColumn<int>("levelsUp");
        QTest::newRow("Databases is a link") << 0;
        QTest::newRow("OfflineStorage is a link") << 1;
    }

    void linkedFolderInsideTheDataFolderKeepsItsMode()
    {
        QFETCH(int, levelsUp);
        QTemporaryDir dataHome;
        QTemporaryDir shared;
        QVERIFY(dataHome.isValid() && shared.isValid());
        QString link = QFileInfo(storeBase("linked", dataHome.path())).absolutePath();
        for (int level = 0; level < levelsUp; ++level)
            link = QFileInfo(link).absolutePath();
        const QString target = shared.filePath("target");
        const QString inner = levelsUp == 0 ? target : target + "/Databases";
        QVERIFY(QDir().mkpath(inner));
        QVERIFY(QFile::setPermissions(target, mode(0775)));
        QVERIFY(QFile::setPermissions(inner, mode(0775)));
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(target, link));

        QCOMPARE(probe({ "set", "linked", "k", "1" }, dataHome.path()).value("result").toInt(),
                 1);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(permissions(target), mode(0775));
        QCOMPARE(permissions(inner), mode(0775));
        QCOMPARE(permissions(QFileInfo(link).absolutePath()), mode(0700));
        const QFileInfoList files = QDir(inner).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        QVERIFY(files.size() >= 2);
        for (const QFileInfo &file : files)
            QVERIFY2(permissions(file.filePath()) == mode(0600), qPrintable(file.filePath()));
        QCOMPARE(probe({ "get", "linked", "k" }, dataHome.path()).value("value").toInt(), 1);
    }

    // A process killed in the middle of its writes leaves a sound store with every write it
    // was told had been stored: nothing is taken for damage and moved aside.
    void killedWriterLosesNothingConfirmed_data()
    {
        QTest::addColumn<int>("confirmations");
        QTest::newRow("early") << 3;
        QTest::newRow("later") << 40;
        QTest::newRow("much later") << 120;
    }

    void killedWriterLosesNothingConfirmed()
    {
        QFETCH(int, confirmations);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.start(QStringLiteral(STORAGEPROBE_PATH), { "churn", "churn" });
        QByteArray output;
        while (output.count("confirmed") < confirmations) {
            QVERIFY2(writer.waitForReadyRead(60000), writer.readAllStandardError().constData());
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        QVERIFY(writer.waitForFinished(60000));
        output += writer.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        const int last = lines.last().mid(int(qstrlen("confirmed "))).toInt();
        QVERIFY(last >= confirmations - 1);

        const QString base = storeBase("churn", dataHome.path());
        const QJsonObject read = probe({ "get", "churn", "worklogs" }, dataHome.path());
        QCOMPARE(read.value("reset").toString(), QString());
        QVERIFY(read.value("value").toObject().value("round").toInt() >= last);
        QCOMPARE(read.value("value").toObject().value("worklogs").toObject().size(), 300);
        QCOMPARE(probe({ "get", "churn", QString("round%1").arg(last) }, dataHome.path())
                         .value("value")
                         .toInt(),
                 last);
        QVERIFY(StoreDamage::movedAside(base).isEmpty());

        QString integrity;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
            db.setDatabaseName(base + ".sqlite");
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
            integrity = query.value(0).toString();
            query.finish();
            QSqlQuery rounds(db);
            QVERIFY(rounds.exec("SELECT count(*) FROM settings WHERE setting LIKE 'round%'")
                    && rounds.next());
            QVERIFY(rounds.value(0).toInt() >= last + 1);
            db.close();
        }
        QSqlDatabase::removeDatabase("integrity");
        QCOMPARE(integrity, QString("ok"));
    }

    void settingsSurviveRestart()
    {
        QCOMPARE(probe({ "highscore" }).value("value").toInt(), 0);
        QCOMPARE(probe({ "highscore", "42" }).value("value").toInt(), 42);
        QCOMPARE(probe({ "highscore" }).value("value").toInt(), 42);
    }
};

QTEST_GUILESS_MAIN(TestStoragePersistence)
#include "tst_storagepersistence.moc"
