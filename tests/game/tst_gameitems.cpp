/*
 * Tests two game items: EveryFrame, which turns a window's frameSwapped signals into update
 * signals carrying the elapsed seconds, and ItemEditor, with its delegates and colour readers. The
 * frame tests render nothing: ClockedEveryFrame replaces the clock, and the test advances `now`
 * and emits frameSwapped itself, so each dt is exact. Order matters there, since time counts from
 * the moment the item enters a window. Only the last test needs a GameFixture, as it creates the
 * editor from QML.
 */
#include "everyframe.h"
#include "gamefixture.h"
#include "itemeditor.h"

#include <QQuickWindow>
#include <QSignalSpy>

namespace {

// A frame clock under the test's control.
class ClockedEveryFrame : public EveryFrame
{
public:
    qint64 now = 1000000;

protected:
    qint64 currentTimeMs() const override { return now; }
};

} // namespace

class TestGameItems : public QObject
{
    Q_OBJECT

private slots:
    void frameTimes_data();
    void frameTimes();
    void disabledFramesPassSilently();
    void movingToAnotherWindow();
    void withoutWindowIdle();

    void delegatesNotifyOnChange();
    void colourChannels_data();
    void colourChannels();
    void editorFromQml();
};

// gaps are milliseconds between frames, dts the seconds expected: 16 gives 0.016. Neither a
// negative nor a long gap is clamped: -250 gives -0.25 and 2500 gives 2.5.
void TestGameItems::frameTimes_data()
{
    QTest::addColumn<QList<qint64>>("gaps");
    QTest::addColumn<QList<double>>("dts");
    QTest::newRow("16 and 17 ms") << QList<qint64> { 16, 17 } << QList<double> { 0.016, 0.017 };
    QTest::newRow("same millisecond") << QList<qint64> { 0 } << QList<double> { 0.0 };
    QTest::newRow("clock set back") << QList<qint64> { -250 } << QList<double> { -0.25 };
    QTest::newRow("a long stall") << QList<qint64> { 2500 } << QList<double> { 2.5 };
}

void TestGameItems::frameTimes()
{
    QFETCH(QList<qint64>, gaps);
    QFETCH(QList<double>, dts);
    QQuickWindow window;
    ClockedEveryFrame item;
    QSignalSpy update(&item, &EveryFrame::update);
    // The item takes its window, and with it its start time, from the parent, so this precedes the
    // first clock step and the first gap already yields a dt.
    item.setParentItem(window.contentItem());
    for (qint64 gap : gaps) {
        item.now += gap;
        emit window.frameSwapped();
    }
    QCOMPARE(update.size(), dts.size());
    for (int i = 0; i < dts.size(); ++i)
        QCOMPARE(update.at(i).first().toDouble(), dts.at(i));
}

void TestGameItems::disabledFramesPassSilently()
{
    QQuickWindow window;
    ClockedEveryFrame item;
    item.setParentItem(window.contentItem());
    QSignalSpy update(&item, &EveryFrame::update);
    item.setEnabled(false);
    item.now += 100;
    emit window.frameSwapped();
    item.now += 100;
    emit window.frameSwapped();
    QCOMPARE(update.size(), 0);
    item.setEnabled(true);
    // Only these 20 ms may count: if the 200 ms spent disabled were added, the dt would be 0.22.
    item.now += 20;
    emit window.frameSwapped();
    QCOMPARE(update.size(), 1);
    QCOMPARE(update.first().first().toDouble(), 0.02);
}

void TestGameItems::movingToAnotherWindow()
{
    QQuickWindow first;
    QQuickWindow second;
    ClockedEveryFrame item;
    item.setParentItem(first.contentItem());
    // Time spent in the first window must not carry over; it would make the later dt 0.015 instead
    // of 0.01.
    item.now += 5;
    item.setParentItem(second.contentItem());
    QSignalSpy update(&item, &EveryFrame::update);
    item.now += 10;
    emit first.frameSwapped();
    QCOMPARE(update.size(), 0);
    emit second.frameSwapped();
    QCOMPARE(update.size(), 1);
    // The first dt counts from the moment the new window was assigned.
    QCOMPARE(update.first().first().toDouble(), 0.01);

    item.setParentItem(nullptr);
    emit second.frameSwapped();
    QCOMPARE(update.size(), 1);
}

void TestGameItems::withoutWindowIdle()
{
    QQuickWindow window;
    auto *item = new ClockedEveryFrame;
    QSignalSpy update(item, &EveryFrame::update);
    emit window.frameSwapped();
    QCOMPARE(update.size(), 0);
    item->setParentItem(window.contentItem());
    // Deleting the item must also end its link to the window; the last frameSwapped is followed by
    // no comparison and only must not reach the dead item.
    delete item;
    emit window.frameSwapped();
}

void TestGameItems::delegatesNotifyOnChange()
{
    QQmlEngine engine;
    QQmlComponent first(&engine);
    QQmlComponent second(&engine);
    ItemEditor editor;
    using Getter = QQmlComponent *(ItemEditor::*)() const;
    using Setter = void (ItemEditor::*)(QQmlComponent *);
    // Ties a getter and setter to the signal of the same property, so one loop covers them and a
    // new delegate needs only a row.
    struct Row
    {
        const char *name;
        Getter get;
        Setter set;
        void (ItemEditor::*signal)();
    };
    const Row rows[] = {
        { "content", &ItemEditor::contentDelegate, &ItemEditor::setContentDelegate,
          &ItemEditor::contentDelegateChanged },
        { "group", &ItemEditor::groupDelegate, &ItemEditor::setGroupDelegate,
          &ItemEditor::groupDelegateChanged },
        { "bool", &ItemEditor::boolDelegate, &ItemEditor::setBoolDelegate,
          &ItemEditor::boolDelegateChanged },
        { "number", &ItemEditor::numberDelegate, &ItemEditor::setNumberDelegate,
          &ItemEditor::numberDelegateChanged },
        { "string", &ItemEditor::stringDelegate, &ItemEditor::setStringDelegate,
          &ItemEditor::stringDelegateChanged },
        { "point", &ItemEditor::pointDelegate, &ItemEditor::setPointDelegate,
          &ItemEditor::pointDelegateChanged },
        { "color", &ItemEditor::colorDelegate, &ItemEditor::setColorDelegate,
          &ItemEditor::colorDelegateChanged },
        { "texture", &ItemEditor::textureDelegate, &ItemEditor::setTextureDelegate,
          &ItemEditor::textureDelegateChanged },
        { "array", &ItemEditor::arrayDelegate, &ItemEditor::setArrayDelegate,
          &ItemEditor::arrayDelegateChanged },
    };
    for (const Row &row : rows) {
        QSignalSpy changed(&editor, row.signal);
        QCOMPARE((editor.*row.get)(), nullptr);
        (editor.*row.set)(&first);
        (editor.*row.set)(&first);
        // Setting the same component twice notifies once; the second component and then null add
        // one each, which makes 3 below.
        QCOMPARE(changed.size(), 1);
        (editor.*row.set)(&second);
        (editor.*row.set)(nullptr);
        QVERIFY2(changed.size() == 3, row.name);
    }
}

void TestGameItems::colourChannels_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<double>("alpha");
    // Computed in float and then widened, because the channel is compared as a double but has only
    // float precision; 128 / 255.0 in double would differ by more than QCOMPARE allows.
    QTest::newRow("orange") << QColor(255, 128, 0, 255) << 1.0 << double(128 / 255.0f) << 0.0
                            << 1.0;
    QTest::newRow("half transparent") << QColor(0, 0, 255, 51) << 0.0 << 0.0 << 1.0 << 0.2;
    // An invalid colour reads as 0 in each channel, alpha included.
    QTest::newRow("invalid") << QColor() << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestGameItems::colourChannels()
{
    QFETCH(QColor, color);
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(double, alpha);
    ItemEditor editor;
    QCOMPARE(editor.readColorPropertyWithRed(color), red);
    QCOMPARE(editor.readColorPropertyWithGreen(color), green);
    QCOMPARE(editor.readColorPropertyWithBlue(color), blue);
    // 51 / 255 is 0.2, which float cannot hold exactly, so both sides are narrowed before
    // comparing.
    QCOMPARE(float(editor.readColorPropertyWithAlpha(color)), float(alpha));
}

void TestGameItems::editorFromQml()
{
    // Declared before the editor, so the editor is destroyed while its engine still exists.
    GameFixture fixture;
    // The string converts to a colour whose green is hex 80, or 128: 128 / 255 is about 0.50196,
    // within the tolerance below.
    std::unique_ptr<QObject> editor(fixture.create(
        "ItemEditorBase { property real green: readColorPropertyWithGreen('#ff8000')\n"
        " boolDelegate: Component { Item { } } }"));
    QVERIFY(editor);
    QVERIFY(qobject_cast<ItemEditor *>(editor.get())->boolDelegate());
    QVERIFY(std::abs(editor->property("green").toDouble() - 0.50196) < 1e-5);
}

QTEST_MAIN(TestGameItems)
#include "tst_gameitems.moc"
