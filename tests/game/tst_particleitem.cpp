/*
 * Exercises ParticleItem from outside: tests build items from short QML snippets, feed them JSON
 * particle files and check which values end up on the item, then save items as property lists and
 * read those back. Every JSON file and plist is written below one temporary directory, and most
 * items come from one shared engine fixture, so both must exist before the first test runs.
 * Expected warnings are registered ahead of the call that emits them, because the test framework
 * matches messages only from that moment on.
 */
#include "gamefixture.h"
#include "particleitem.h"
#include "tundofileutils.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Equality covers the element name as well as the text, so a number written as an integer element
// instead of a real one makes a comparison fail even when the digits agree.
struct Entry
{
    QString key;
    QString element;
    QString text;
    bool operator==(const Entry &other) const
    {
        return key == other.key && element == other.element && text == other.text;
    }
};

// QCOMPARE finds this overload by argument-dependent lookup when it prints a mismatch. The
// framework releases the result with delete[], which is why the text is duplicated with qstrdup
// instead of returned from a temporary.
char *toString(const Entry &entry)
{
    return qstrdup(
        qPrintable(entry.key + QLatin1Char(' ') + entry.element + QLatin1Char(' ') + entry.text));
}

// The dict of a property list as (key, value element, text) in file order; empty when the
// document is not the expected plist shape.
QList<Entry> readPList(const QString &path)
{
    // An unreadable file gives the same empty list as a malformed one, so callers that check the
    // entry count catch both.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Entry> entries;
    QString key;
    // Names of the currently open elements. The size is the depth: 1 inside the root, 2 inside the
    // dict, 3 on a key or value.
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        // A document type that lacks this identifier rejects the whole file, whatever its entries
        // hold.
        if (xml.isDTD() && !xml.text().contains(QLatin1String("-//Apple//DTD PLIST 1.0//EN")))
            return {};
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // An empty stack means this start tag is the root, which has to be plist with version
            // 1.0.
            if (stack.isEmpty()
                && (name != QLatin1String("plist")
                    || xml.attributes().value(QLatin1String("version")) != QLatin1String("1.0")))
                return {};
            if (stack.size() == 1 && name != QLatin1String("dict"))
                return {};
            stack.append(name);
            // Keys and values are flat siblings at depth 3. readElementText reports an error on a
            // nested element, so a deeper structure ends in the empty result below.
            if (stack.size() == 3) {
                const QString text = xml.readElementText();
                // readElementText has already consumed the closing tag, so the branch for end
                // elements never sees it. Without this pop the stack would stay at 3 and the next
                // sibling would be taken for depth 4.
                stack.removeLast();
                // A key is only remembered; the entry is added when its value element follows. For
                // a key "angle" followed by a real "0" the result is one entry: angle, real, 0.
                if (name == "key")
                    key = text;
                else
                    entries.append({ key, name, text });
            }
        } else if (xml.isEndElement()) {
            stack.removeLast();
        }
    }
    // Entries gathered before a syntax error are dropped, so a truncated file cannot pass as a
    // short but valid one.
    if (xml.hasError())
        return {};
    return entries;
}

// Returns the text of the first entry with this key. The element argument is optional and stays
// untouched when the key is absent; the marker text returned then differs from an entry that
// exists with empty text.
QString valueOf(const QList<Entry> &entries, const QString &key, QString *element = nullptr)
{
    for (const Entry &entry : entries) {
        if (entry.key == key) {
            if (element)
                *element = entry.element;
            return entry.text;
        }
    }
    return QStringLiteral("<missing>");
}

} // namespace

// The framework runs the private slots in declaration order, with initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row. All tests share the directory, so writing a name again replaces
// the earlier file.
class TestParticleItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void declaredValuesWinOverTheFile();
    void alphaRecordsItsColour();
    void rotationRecordsAngleKeys_data();
    void rotationRecordsAngleKeys();
    void positionFromFileUnlessSet();
    void emissionRate_data();
    void emissionRate();
    void fileEmissionRateIsRecomputed();
    void onlyTheSmallestMemberApplies();
    void pointTexts_data();
    void pointTexts();
    void badFiles_data();
    void badFiles();
    void fileCannotRedirectLoading();
    void reloadKeepsRecordedValues();
    void textureResolution();
    void otherKeysThroughPropertySystem();
    void onlyParticleSettingsFromFile();
    void withoutSystemNothingLoads();
    void runningAndAutoStart();
    void stopLivingParticlesAsksTheRenderer();
    void enumerations();

    void freshItemPList();
    void pListValues_data();
    void pListValues();
    void pListHeaderLines();
    void pListEscapesMarkup();
    void pListWriteFailuresOnlyWarn();

private:
    QString writeFile(const QString &name, const QByteArray &content);
    std::unique_ptr<ParticleItem> particle(const QByteArray &declarations);

    // Owned by this class: created in initTestCase and deleted in cleanupTestCase. Items made
    // through it are held in local smart pointers, so they are gone before the engine goes.
    GameFixture *m_fixture = nullptr;
    QTemporaryDir m_dir;
};

void TestParticleItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_fixture = new GameFixture;
}

// If the directory check stopped initTestCase early, the pointer is still null and the delete does
// nothing.
void TestParticleItem::cleanupTestCase() { delete m_fixture; }

// Writes the content below the temporary directory and returns a file URL as text, ready to be
// placed in a QML string or in another JSON file. The name may not contain a new subdirectory,
// since QFile does not create one. The file is flushed and closed when the local QFile goes out of
// scope, before the caller can load it. A failed open gives an empty string.
QString TestParticleItem::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return QUrl::fromLocalFile(file.fileName()).toString();
}

// Wraps the declarations in a ParticleBase object, so they have to be valid QML with bindings
// separated by semicolons or newlines. The caller owns the result. An object of another type is
// deleted here and null is returned, which is also the result when creation itself gave null.
std::unique_ptr<ParticleItem> TestParticleItem::particle(const QByteArray &declarations)
{
    QObject *object = m_fixture->create("ParticleBase { " + declarations + " }");
    auto *item = qobject_cast<ParticleItem *>(object);
    if (!item)
        delete object;
    return std::unique_ptr<ParticleItem>(item);
}

void TestParticleItem::declaredValuesWinOverTheFile()
{
    const QString file
        = writeFile("speed.json", R"({"fire": {"speed": 100, "angle": 90, "duration": 2}})");
    // Only speed is declared, so 50 must survive the file's 100, while angle and duration are
    // still taken from the file.
    auto item = particle("speed: 50; fileName: '" + file.toUtf8() + "'");
    QVERIFY(item);
    QCOMPARE(item->speed(), 50.0);
    QCOMPARE(item->angle(), 90.0);
    QCOMPARE(item->duration(), 2.0);
    QCOMPARE(item->fileName(), QUrl(file));
}

void TestParticleItem::alphaRecordsItsColour()
{
    const QString file = writeFile("alpha.json",
                                   R"({"fire": {"startColor": "#ff0000", "startColorAlpha": 1,
                         "finishColor": "#80ff0000", "finishColorAlpha": 0.25}})");
    auto item = particle("startColorAlpha: 0.5; fileName: '" + file.toUtf8() + "'");
    QVERIFY(item);
    // Declaring only the alpha protects the whole colour: the file's red text is ignored as well,
    // so red stays 0 and not 255.
    QCOMPARE(item->startColor().red(), 0);
    // Colours keep 16 bits a channel: 0.5 comes back as 32768 / 65535.
    QVERIFY(qAbs(item->startColorAlpha() - 0.5) < 1e-4);
    // The file's alpha comes after its colour text and wins over the text's alpha.
    QCOMPARE(item->finishColor().red(), 255);
    // The text "#80ff0000" alone would give an alpha of 128 / 255, about 0.502, so 0.25 can only
    // come from the separate alpha key.
    QVERIFY(qAbs(item->finishColorAlpha() - 0.25) < 1e-4);
}

// Rows for the two file keys that reach the angle. A rotation of 30 in the file becomes the angle;
// a rotation declared in QML holds back both the file's rotation and its angle of 40, leaving 0; a
// declared angle of 5 holds back the file's rotation.
void TestParticleItem::rotationRecordsAngleKeys_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("angle");
    QTest::newRow("rotation key sets angle")
        << QByteArray() << QByteArray(R"({"a":{"rotation":30}})") << 30.0;
    QTest::newRow("item rotated from QML")
        << QByteArray("rotation: 10") << QByteArray(R"({"a":{"rotation":30,"angle":40}})") << 0.0;
    QTest::newRow("angle declared")
        << QByteArray("angle: 5") << QByteArray(R"({"a":{"rotation":30}})") << 5.0;
}

void TestParticleItem::rotationRecordsAngleKeys()
{
    QFETCH(QByteArray, declarations);
    QFETCH(QByteArray, json);
    QFETCH(double, angle);
    const QString file = writeFile("rotation.json", json);
    // The newline separates the two parts, so a row with no declarations still yields valid QML.
    auto item = particle(declarations + "\nfileName: '" + file.toUtf8() + "'");
    QVERIFY(item);
    QCOMPARE(item->angle(), angle);
}

void TestParticleItem::positionFromFileUnlessSet()
{
    const QString file = writeFile("position.json", R"({"a":{"x": 12, "y": 34}})");
    auto item = particle("y: 3; fileName: '" + file.toUtf8() + "'");
    QCOMPARE(item->x(), 12.0);
    // The declared y of 3 holds against the file's 34, while x, which was not declared, takes the
    // file's 12.
    QCOMPARE(item->y(), 3.0);
    // The loader's own move is not recorded: a later file may move the item again.
    const QString other = writeFile("position2.json", R"({"a":{"x": 7}})");
    item->setFileName(QUrl(other));
    // Had the first load counted as a set value, x would still be 12 here.
    QCOMPARE(item->x(), 7.0);
}

// The rate is the held count divided by the life span, and the count is cut to a whole number
// first: 10.9 is held as 10, and 10 / 2 gives 5, not 5.45. A life span of 0 gives a rate of 0
// instead of a division by zero. A count of 1e12 is limited to the largest 32-bit integer,
// 2147483647.
void TestParticleItem::emissionRate_data()
{
    QTest::addColumn<double>("maxParticles");
    QTest::addColumn<double>("lifespan");
    QTest::addColumn<int>("heldParticles");
    QTest::addColumn<double>("rate");
    QTest::newRow("100 over 4") << 100.0 << 4.0 << 100 << 25.0;
    QTest::newRow("truncated count") << 10.9 << 2.0 << 10 << 5.0;
    QTest::newRow("negative truncates towards zero") << -3.7 << 1.0 << -3 << -3.0;
    QTest::newRow("no life span gives no rate") << 100.0 << 0.0 << 100 << 0.0;
    QTest::newRow("huge count is held") << 1e12 << 1.0 << 2147483647 << 2147483647.0;
}

void TestParticleItem::emissionRate()
{
    QFETCH(double, maxParticles);
    QFETCH(double, lifespan);
    QFETCH(int, heldParticles);
    QFETCH(double, rate);
    // The setters are called after creation, so this covers recomputation on a live item and not
    // just the values at load time.
    auto item = particle(QByteArray());
    item->setMaxParticles(maxParticles);
    item->setParticleLifespan(lifespan);
    QCOMPARE(item->maxParticles(), double(heldParticles));
    QCOMPARE(item->emissionRate(), rate);
}

void TestParticleItem::fileEmissionRateIsRecomputed()
{
    const QString file = writeFile(
        "rate.json", R"({"a":{"emissionRate": 999, "maxParticles": 60, "particleLifespan": 3}})");
    auto item = particle("fileName: '" + file.toUtf8() + "'");
    // The file's own 999 is discarded and the rate follows from its other keys: 60 / 3 = 20.
    QCOMPARE(item->emissionRate(), 20.0);

    // A declared rate is the exception: 7 stays although the count of 60 from the same file is
    // applied and would lead to another result.
    auto declared = particle("emissionRate: 7; fileName: '" + file.toUtf8() + "'");
    QCOMPARE(declared->emissionRate(), 7.0);
    QCOMPARE(declared->maxParticles(), 60.0);
}

// "Smallest" means by name, not by position: zeta stands first in the text, yet alpha is the
// member applied. Speed staying at 0 shows that the members are not merged.
void TestParticleItem::onlyTheSmallestMemberApplies()
{
    const QString file
        = writeFile("two.json", R"({"zeta": {"speed": 2}, "alpha": {"speedVariance": 3}})");
    auto item = particle("fileName: '" + file.toUtf8() + "'");
    QCOMPARE(item->speed(), 0.0);
    QCOMPARE(item->speedVariance(), 3.0);
}

// A point text needs exactly two numbers separated by a comma, with spaces allowed around them.
// Any other form gives the point (0, 0), not a partly read one: "1,2,3" does not become (1, 2).
void TestParticleItem::pointTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("two numbers") << "10,20" << QPointF(10, 20);
    QTest::newRow("spaces and decimals") << " -1.5 , 2.25 " << QPointF(-1.5, 2.25);
    QTest::newRow("semicolon") << "10;20" << QPointF();
    QTest::newRow("three parts") << "1,2,3" << QPointF();
    QTest::newRow("not numbers") << "a,b" << QPointF();
    QTest::newRow("empty") << "" << QPointF();
}

void TestParticleItem::pointTexts()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    // The marker %1 occurs twice and one arg call replaces both, so the same text reaches a
    // declared and an undeclared property.
    const QString file
        = writeFile("gravity.json",
                    QStringLiteral(R"({"a":{"gravity": "%1", "sourcePositionVariance": "%1"}})")
                        .arg(text)
                        .toUtf8());
    auto item = particle("gravity: Qt.point(3, 3); fileName: '" + file.toUtf8() + "'");
    // Gravity is declared, so it has to stay at (3, 3) in every row, whether the file's text is
    // readable or not.
    QCOMPARE(item->gravity(), QPointF(3, 3));
    QCOMPARE(item->sourcePositionVariance(), point);
}

// The flag tells syntax problems from content problems. A file that is missing or does not parse
// has to produce a warning; one that parses but has the wrong shape or value types is expected to
// leave the defaults alone without that warning.
void TestParticleItem::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("parseWarning");
    QTest::newRow("missing file") << QByteArray() << true;
    QTest::newRow("malformed JSON") << QByteArray(R"({"a": {"speed": 1)") << true;
    QTest::newRow("not JSON at all") << QByteArray("speed = 4") << true;
    QTest::newRow("empty object") << QByteArray("{}") << false;
    QTest::newRow("array at the top") << QByteArray(R"([{"speed": 1}])") << false;
    QTest::newRow("member not an object") << QByteArray(R"({"a": [1, 2]})") << false;
    QTest::newRow("wrong value types")
        << QByteArray(R"({"a": {"speed": "fast", "startColor": 5, "maxParticles": null,
                                    "textureFileName": 3}})")
        << false;
}

void TestParticleItem::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, parseWarning);
    // Empty content stands for the missing file: a name that no test writes is used. Other rows
    // derive the file name from the row's tag, so each has a file of its own.
    const QString file = content.isEmpty()
        ? QUrl::fromLocalFile(m_dir.filePath("absent.json")).toString()
        : writeFile(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), content);
    // ignoreMessage also fails the row when the warning does not arrive, so it works as a check
    // and not just as a filter.
    if (parseWarning)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Sarvo \\[ERROR\\]: Could not parse JSON"));
    auto item = particle("fileName: '" + file.toUtf8() + "'");
    QVERIFY(item);
    // The default count is 0 and the default destination blend factor is 771, so these two show
    // that nothing was half applied.
    QCOMPARE(item->maxParticles(), 0.0);
    QCOMPARE(item->blendFuncDestination(), 771.0);
}

void TestParticleItem::fileCannotRedirectLoading()
{
    // Two files naming each other would otherwise load each other for ever.
    const QString first = QUrl::fromLocalFile(m_dir.filePath("first.json")).toString();
    // Both URLs are built before either file is written, because each file contains the address of
    // the other.
    const QString second = QUrl::fromLocalFile(m_dir.filePath("second.json")).toString();
    writeFile("first.json",
              QStringLiteral(R"({"a":{"fileName":"%1","speed":1}})").arg(second).toUtf8());
    writeFile("second.json",
              QStringLiteral(R"({"a":{"fileName":"%1","angle":2}})").arg(first).toUtf8());
    auto item = particle("fileName: '" + first.toUtf8() + "'");
    QCOMPARE(item->fileName(), QUrl(first));
    QCOMPARE(item->speed(), 1.0);
    // An angle of 2 would show that the second file had been loaded; 0 shows that its name was
    // ignored while the first file's speed was still applied.
    QCOMPARE(item->angle(), 0.0);
}

void TestParticleItem::reloadKeepsRecordedValues()
{
    const QString first = writeFile("r1.json", R"({"a":{"speed": 1, "angle": 1}})");
    const QString second
        = writeFile("r2.json", R"({"a":{"speed": 2, "angle": 2, "duration": 2, "minRadius": 2}})");
    auto item = particle("duration: 9; fileName: '" + first.toUtf8() + "'");
    QCOMPARE(item->speed(), 1.0);
    // Set from C++ after the first load, this counts as recorded just like the duration declared
    // in QML, so the second file's 2 must not replace it.
    item->setMinRadius(5);

    // The spies are attached after the first load, so they count only what the two calls below
    // cause. Setting the same URL again has to be silent and must not reload.
    QSignalSpy fileNameChanged(item.get(), &ParticleItem::fileNameChanged);
    QSignalSpy speedChanged(item.get(), &ParticleItem::speedChanged);
    item->setFileName(QUrl(first));
    QCOMPARE(fileNameChanged.size(), 0);
    QCOMPARE(speedChanged.size(), 0);

    item->setFileName(QUrl(second));
    QCOMPARE(fileNameChanged.size(), 1);
    // Speed and angle came from the first file and were never set directly, so the second file may
    // replace 1 with 2. Duration and minRadius keep 9 and 5.
    QCOMPARE(item->speed(), 2.0);
    QCOMPARE(item->angle(), 2.0);
    QCOMPARE(item->duration(), 9.0);
    QCOMPARE(item->minRadius(), 5.0);
}

// A texture name in a particle file is looked up beside that file first. When nothing is there,
// the result has to equal what TundoFileUtils gives for the same relative name.
void TestParticleItem::textureResolution()
{
    QFile texture(m_dir.filePath("spark.png"));
    QVERIFY(texture.open(QIODevice::WriteOnly));
    // The file is left empty on purpose: the lookup depends on its presence, not on readable image
    // data.
    texture.close();
    const QString file = writeFile("texture.json", R"({"a":{"textureFileName": "spark.png"}})");
    auto item = particle("fileName: '" + file.toUtf8() + "'");
    QCOMPARE(item->textureFileName(), QUrl::fromLocalFile(m_dir.filePath("spark.png")));

    const QString missing
        = writeFile("texture2.json", R"({"a":{"textureFileName": "images/smoke.png"}})");
    item->setFileName(QUrl(missing));
    QCOMPARE(item->textureFileName(),
             TundoFileUtils().getPathUrl(QStringLiteral("images/smoke.png"), item.get()));
    // Guards against a fallback that still points into the directory of the particle file, where
    // no such image exists.
    QVERIFY(!item->textureFileName().toString().startsWith(
        QUrl::fromLocalFile(m_dir.path()).toString()));
}

void TestParticleItem::otherKeysThroughPropertySystem()
{
    const QString file
        = writeFile("keys.json",
                    R"({"a":{"finishColor": "#336699", "emitterType": 1, "blendFuncSource": 770.8,
                     "positionType": 2}})");
    auto item = particle("fileName: '" + file.toUtf8() + "'");
    QCOMPARE(item->finishColor(), QColor("#336699"));
    QCOMPARE(item->emitterType(), int(ParticleItem::Radius));
    QCOMPARE(item->positionType(), int(ParticleItem::Grouped));
    // The fraction is cut off, not rounded: 770.8 becomes 770, while rounding would give 771.
    QCOMPARE(item->blendFuncSource(), 770.0);
}

void TestParticleItem::onlyParticleSettingsFromFile()
{
    // Keys of the item itself, of QObject, of a derived type or of nothing at all: a particle
    // file (which may come with a downloaded package) sets none of them.
    const QString file = writeFile(
        "foreign.json",
        R"({"a":{"enabled": false, "extra": 7, "height": 40, "objectName": "renamed",
                 "opacity": 0, "somethingElse": "x", "speed": 9, "visible": false,
                 "width": 300, "z": 5}})");
    // One warning is expected for each foreign key. Speed is missing from this list because it is
    // a real particle setting and is applied below.
    for (const char *key : { "enabled", "extra", "height", "objectName", "opacity",
                             "somethingElse", "visible", "width", "z" })
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("[ParticleItem] WARNING: Ignoring key of "
                                                       "the particle file that is no particle "
                                                       "setting: %1")
                                                .arg(QLatin1String(key))));
    // The extra property belongs to the derived QML type, not to ParticleItem. The file's 7 must
    // not reach it even though the object does have a property of that name.
    auto item = particle("property int extra: 1; fileName: '" + file.toUtf8() + "'");
    QVERIFY(item);
    QCOMPARE(item->speed(), 9.0);
    QCOMPARE(item->isEnabled(), true);
    QCOMPARE(item->isVisible(), true);
    QCOMPARE(item->opacity(), 1.0);
    QCOMPARE(item->z(), 0.0);
    QCOMPARE(item->width(), 0.0);
    QCOMPARE(item->height(), 0.0);
    QCOMPARE(item->objectName(), QString());
    QCOMPARE(item->property("extra").toInt(), 1);
    QVERIFY(!item->property("somethingElse").isValid());
    // QObject::setProperty with an unknown name would create a dynamic property, so an empty list
    // shows that the unknown keys were not passed on to it.
    QVERIFY(item->dynamicPropertyNames().isEmpty());
}

void TestParticleItem::withoutSystemNothingLoads()
{
    const QString file = writeFile("nosystem.json", R"({"a":{"speed": 4}})");
    // A separate engine is needed because this test depends on the System context property being
    // absent. The created object is declared after the engine and the component, so it is
    // destroyed before them.
    QQmlEngine bare;
    QQmlComponent component(&bare);
    component.setData("import Sarvo\nParticleBase { autoStart: true; fileName: '" + file.toUtf8()
                          + "' }",
                      QUrl("qrc:/bare.qml"));
    QTest::ignoreMessage(QtWarningMsg,
                         "[ParticleItem] WARNING: System Context Property was not "
                         "found!");
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<ParticleItem *>(object.get());
    QVERIFY(item);
    QCOMPARE(item->speed(), 0.0);
    // Only loading depends on the system: autoStart still takes effect, and a later change of the
    // file name loads nothing either.
    QVERIFY(item->running());
    item->setFileName(QUrl(writeFile("nosystem2.json", R"({"a":{"speed": 5}})")));
    QCOMPARE(item->speed(), 0.0);
}

void TestParticleItem::runningAndAutoStart()
{
    auto item = particle(QByteArray());
    QSignalSpy running(item.get(), &ParticleItem::runningChanged);
    item->start();
    item->start();
    // The second start finds the item running and emits nothing. The same holds for the second
    // stop, so the total below is two signals for four calls.
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.first().first().toBool(), true);
    item->stop();
    item->stop();
    QCOMPARE(running.size(), 2);

    QQmlComponent component(m_fixture->engine());
    component.setData("import Sarvo\nParticleBase { autoStart: true; running: true }",
                      QUrl("qrc:/auto.qml"));
    // beginCreate hands out the object before its completion step runs, which leaves room to
    // attach the spy. With plain create, a signal sent by autoStart during completion would
    // already be lost.
    std::unique_ptr<QObject> object(component.beginCreate(m_fixture->engine()->rootContext()));
    QSignalSpy autoRunning(object.get(), SIGNAL(runningChanged(bool)));
    component.completeCreate();
    // The item is already running when completion applies autoStart, so no further change may be
    // signalled.
    QCOMPARE(autoRunning.size(), 0);
    QVERIFY(object->property("running").toBool());
}

void TestParticleItem::stopLivingParticlesAsksTheRenderer()
{
    // The renderer's part is played by a QML function on the derived object. The item reaches it
    // by name, and the counter shows that it was called exactly once.
    auto item = particle("property int emitterStops: 0\n"
                         "function stopEmitter() { emitterStops += 1 }\n"
                         "running: true");
    QSignalSpy running(item.get(), &ParticleItem::runningChanged);
    item->stopLivingParticles();
    QCOMPARE(running.size(), 1);
    QCOMPARE(item->property("emitterStops").toInt(), 1);

    // Without a renderer the meta-object system only warns.
    auto bare = particle("running: true");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopEmitter"));
    bare->stopLivingParticles();
    // The failed call must not keep the item running: the state changes with or without a function
    // to call.
    QVERIFY(!bare->running());
}

// The values are read through QML, so this covers both that the names are reachable on the type
// and the numbers they stand for, which particle files and property lists store as plain integers.
void TestParticleItem::enumerations()
{
    std::unique_ptr<QObject> object(m_fixture->create(
        "Item { property var values: [ParticleBase.Relative, ParticleBase.Radius, "
        "ParticleBase.Infinite, ParticleBase.GL_ONE_MINUS_SRC_ALPHA, "
        "ParticleBase.GL_SRC_ALPHA_SATURATE, ParticleBase.GL_ZERO] }"));
    QVERIFY(object);
    QCOMPARE(object->property("values").toList(), (QVariantList { 1, 1, 0, 771, 776, 0 }));
}

void TestParticleItem::freshItemPList()
{
    auto item = particle(QByteArray());
    // The out directory does not exist yet, so saving has to create it.
    const QString path = m_dir.filePath("out/fresh.plist");
    item->saveAsPList(QUrl::fromLocalFile(path));

    // Case-sensitive order, in which capitals sort before small letters: "radialAccelVariance"
    // precedes "radialAcceleration", and "sourcePositionVariancex" precedes "sourcePositionx". The
    // list comparison below depends on this order.
    const QStringList keys = { "angle",
                               "angleVariance",
                               "blendFuncDestination",
                               "blendFuncSource",
                               "duration",
                               "emitterType",
                               "finishColorAlpha",
                               "finishColorBlue",
                               "finishColorGreen",
                               "finishColorRed",
                               "finishColorVarianceAlpha",
                               "finishColorVarianceBlue",
                               "finishColorVarianceGreen",
                               "finishColorVarianceRed",
                               "finishParticleSize",
                               "finishParticleSizeVariance",
                               "gravityx",
                               "gravityy",
                               "maxParticles",
                               "maxRadius",
                               "maxRadiusVariance",
                               "minRadius",
                               "minRadiusVariance",
                               "particleLifespan",
                               "particleLifespanVariance",
                               "radialAccelVariance",
                               "radialAcceleration",
                               "rotatePerSecond",
                               "rotatePerSecondVariance",
                               "sourcePositionVariancex",
                               "sourcePositionVariancey",
                               "sourcePositionx",
                               "sourcePositiony",
                               "speed",
                               "speedVariance",
                               "startColorAlpha",
                               "startColorBlue",
                               "startColorGreen",
                               "startColorRed",
                               "startColorVarianceAlpha",
                               "startColorVarianceBlue",
                               "startColorVarianceGreen",
                               "startColorVarianceRed",
                               "startParticleSize",
                               "startParticleSizeVariance",
                               "tangentialAccelVariance",
                               "tangentialAcceleration",
                               "textureFileName",
                               "textureImageData" };
    QList<Entry> expected;
    for (const QString &key : keys) {
        // The blend factors are the only integer elements and the two texture keys the only
        // strings; the remaining 45 keys are real numbers that start at 0.
        if (key == "blendFuncDestination")
            expected.append({ key, "integer", "771" });
        else if (key == "blendFuncSource")
            expected.append({ key, "integer", "1" });
        else if (key.startsWith("texture"))
            expected.append({ key, "string", "" });
        else
            expected.append({ key, "real", "0" });
    }
    // Guards the list above: a key dropped by accident is reported here, apart from any fault in
    // the written file.
    QCOMPARE(expected.size(), 49);
    QCOMPARE(readPList(path), expected);
}

// Numbers are written with six significant digits in the shorter of plain and exponent form, so
// 2.7182818 becomes 2.71828, 1000000 becomes 1e+06 and 0.00001 becomes 1e-05. Colour channels are
// fractions of 1: 128 / 255 is written as 0.501961. An alpha of 0.25 passes through a 16-bit
// channel as 16384 / 65535 and comes out as 0.250004.
void TestParticleItem::pListValues_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");

    QTest::newRow("count as integer text in real")
        << QByteArray("maxParticles: 100") << "maxParticles"
        << "real"
        << "100";
    QTest::newRow("emitter type") << QByteArray("emitterType: ParticleBase.Radius") << "emitterType"
                                  << "real"
                                  << "1";
    QTest::newRow("variance x never written")
        << QByteArray("sourcePositionVariance: Qt.point(5, 7)") << "sourcePositionVariancex"
        << "real"
        << "0";
    QTest::newRow("variance y never written")
        << QByteArray("sourcePositionVariance: Qt.point(5, 7)") << "sourcePositionVariancey"
        << "real"
        << "0";
    QTest::newRow("texture name only")
        << QByteArray("textureFileName: 'qrc:/particles/spark.png'") << "textureFileName"
        << "string"
        << "spark.png";
    QTest::newRow("position x") << QByteArray("x: 12.5; y: -3") << "sourcePositionx"
                                << "real"
                                << "12.5";
    QTest::newRow("position y") << QByteArray("x: 12.5; y: -3") << "sourcePositiony"
                                << "real"
                                << "-3";
    QTest::newRow("six significant digits") << QByteArray("speed: 2.7182818") << "speed"
                                            << "real"
                                            << "2.71828";
    QTest::newRow("half") << QByteArray("angle: 0.5") << "angle"
                          << "real"
                          << "0.5";
    QTest::newRow("exponent large") << QByteArray("duration: 1000000") << "duration"
                                    << "real"
                                    << "1e+06";
    QTest::newRow("exponent small") << QByteArray("minRadius: 0.00001") << "minRadius"
                                    << "real"
                                    << "1e-05";
    QTest::newRow("gravity y") << QByteArray("gravity: Qt.point(0, -9.81)") << "gravityy"
                               << "real"
                               << "-9.81";
    QTest::newRow("full channel") << QByteArray("startColor: Qt.rgba(1, 128/255, 0, 1)")
                                  << "startColorRed"
                                  << "real"
                                  << "1";
    QTest::newRow("half channel") << QByteArray("startColor: Qt.rgba(1, 128/255, 0, 1)")
                                  << "startColorGreen"
                                  << "real"
                                  << "0.501961";
    QTest::newRow("alpha repeats the alpha setting")
        << QByteArray("finishColorVarianceAlpha: 0.25") << "finishColorVarianceAlpha"
        << "real"
        << "0.250004";
    QTest::newRow("blend source") << QByteArray("blendFuncSource: ParticleBase.GL_SRC_ALPHA")
                                  << "blendFuncSource"
                                  << "integer"
                                  << "770";
}

void TestParticleItem::pListValues()
{
    QFETCH(QByteArray, declarations);
    QFETCH(QString, key);
    QFETCH(QString, element);
    QFETCH(QString, text);
    auto item = particle(declarations);
    QVERIFY(item);
    const QString path = m_dir.filePath("values.plist");
    item->saveAsPList(QUrl::fromLocalFile(path));
    const QList<Entry> entries = readPList(path);
    // readPList returns an empty list for a bad document, so the count separates a broken file
    // from a single wrong value.
    QCOMPARE(entries.size(), 49);
    QString written;
    QCOMPARE(valueOf(entries, key, &written), text);
    QCOMPARE(written, element);
}

void TestParticleItem::pListHeaderLines()
{
    auto item = particle("speed: 1");
    const QString path = m_dir.filePath("lines.plist");
    item->saveAsPList(QUrl::fromLocalFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Four header lines, a key line and a value line for each of the 49 entries, two closing tags,
    // and the empty piece that split leaves after the final newline: 105 in all.
    QCOMPARE(lines.size(), 4 + 2 * 49 + 2 + 1);
    QCOMPARE(lines.at(0), QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    QVERIFY(lines.at(1).startsWith("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \""));
    QCOMPARE(lines.at(2), QByteArray(R"(<plist version="1.0">)"));
    QCOMPARE(lines.at(3), QByteArray("<dict>"));
    QCOMPARE(lines.at(4), QByteArray("<key>angle</key>"));
    QCOMPARE(lines.at(5), QByteArray("<real>0</real>"));
    // Counted from the end because of that empty last piece: of 105 parts, index 102 closes the
    // dict and 103 the plist.
    QCOMPARE(lines.at(lines.size() - 3), QByteArray("</dict>"));
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("</plist>"));
    QCOMPARE(lines.last(), QByteArray());
}

// A bare ampersand in the output would be an XML syntax error, readPList would return nothing and
// the count would fail. The parser turns the escaped form back, so the comparison is with the
// plain name.
void TestParticleItem::pListEscapesMarkup()
{
    auto item = particle(QByteArray());
    item->setTextureFileName(QUrl::fromLocalFile("/tmp/fire&ice.png"));
    const QString path = m_dir.filePath("escaped.plist");
    item->saveAsPList(QUrl::fromLocalFile(path));
    const QList<Entry> entries = readPList(path);
    QCOMPARE(entries.size(), 49);
    QCOMPARE(valueOf(entries, "textureFileName"), QStringLiteral("fire&ice.png"));
}

void TestParticleItem::pListWriteFailuresOnlyWarn()
{
    auto item = particle("speed: 3");
    QTest::ignoreMessage(QtWarningMsg, "[WARNING] writeFile - No filename specified!");
    item->saveAsPList(QUrl());

    // A regular file takes the place where a directory would be needed, so creating blocker/sub
    // has to fail.
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not create directory"));
    item->saveAsPList(QUrl::fromLocalFile(m_dir.filePath("blocker/sub/out.plist")));
    // A failed save is reported only through the warning; the item's own values stay as they were.
    QCOMPARE(item->speed(), 3.0);
}

// Creates the application object and runs the slots. The moc output is included below because a
// class with Q_OBJECT defined in a source file needs its meta-object code compiled after the class
// definition.
QTEST_MAIN(TestParticleItem)
#include "tst_particleitem.moc"
