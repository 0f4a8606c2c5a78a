// What one process stores, the next one reads: each step runs in a process of its own that
// shares this test's private home directory, and with it the local-storage databases.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class TestStoragePersistence : public QObject
{
    Q_OBJECT

private:
    static QJsonObject probe(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(STORAGEPROBE_PATH), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning() << "probe failed" << arguments << process.readAllStandardError();
            return {};
        }
        const QByteArray line = process.readAllStandardOutput().trimmed().split('\n').last();
        return QJsonDocument::fromJson(line).object();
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

    void settingsSurviveRestart()
    {
        QCOMPARE(probe({ "highscore" }).value("value").toInt(), 0);
        QCOMPARE(probe({ "highscore", "42" }).value("value").toInt(), 42);
        QCOMPARE(probe({ "highscore" }).value("value").toInt(), 42);
    }
};

QTEST_GUILESS_MAIN(TestStoragePersistence)
#include "tst_storagepersistence.moc"
