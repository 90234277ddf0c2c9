/*
 * Qt Test suite that drives a ResultList bound to a ResultModel and checks what the list draws,
 * which row is current, where the scroll bar thumb sits and what screen readers see. Each test
 * builds a Bound: a BoundResult filled with words, shown in a window with the list above a line
 * edit, with the list focused. Most tests then call open() before moving through the rows by keys,
 * mouse, wheel, scroll bar or the model. Tests read the results' notifications counter and the
 * shared message box's shownCount before acting and compare the changes afterwards.
 */
#include "app/KavrelApplication.h"
#include "richtext/ReadableColour.h"
#include "tests/support/AnsweringMessageBox.h"
#include "tests/support/BoundResult.h"
#include "tests/support/DarkPalette.h"
#include "view/list/CellHint.h"
#include "view/list/ResultList.h"
#include "view/list/RowColours.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The background of the current row: the palette's highlight, made readable for its text.
QColor currentRowFill(const QPalette& palette)
{
    // Expectations compare pixels against this value rather than the bare palette highlight, so
    // they follow whatever adjustment rowColours makes; the dereference assumes rowColours returns
    // a fill for these arguments.
    return *rowColours(palette, true, false).fill;
}

// Words are "w" plus the index padded to six digits, so 7 gives "w000007" and 99999 gives
// "w099999"; a test can predict a row's text from its number, and a count of zero gives an empty
// list.
QStringList numberedWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')));
    return words;
}

// A result list bound to a result, in a window beside another control, as the main window has it.
struct Bound : BoundResult {
    // Steps run in a fixed order: the words go in before the results are connected, the list gets
    // its model only once it is in the layout, and the focus is set only after the window is
    // active. The counter therefore also counts moves made later by open() and moveBy, so tests
    // read it just before the action they check.
    Bound(MessageBox& messages, const QStringList& words, bool readOnly = false)
        : BoundResult(readOnly)
    {
        addWords(words);
        // The lambda captures this, so it counts every currentRowChanged for as long as the Bound
        // lives.
        QObject::connect(&results, &ResultModel::currentRowChanged, [this] { ++notifications; });
        // The layout is parented to the window and reparents both widgets into it, so the window
        // member owns them; members are destroyed before the BoundResult base, so the list goes
        // before the results it shows.
        auto* layout = new QVBoxLayout(&window);
        list = new ResultList(messages);
        // A fixed font and height fix the geometry the tests assert: rows 16 pixels high at a
        // pitch of 17, so 10 rows fit in 184 pixels (11 would need 187).
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        font.setBold(true);
        list->setFont(font);
        list->setFixedHeight(184);
        other = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(other);
        list->setResultModel(&results);
        window.resize(455, 260);
        window.show();
        // If the window never activates, focus and key tests cannot work, so the whole run stops
        // here instead of failing later.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
        list->setFocus();
    }
    // After each move the tests expect only a few values here: 0 on the first row, 4 on the last
    // row or the appended blank row, and 2 elsewhere.
    int thumb() const { return list->verticalScrollBar()->value(); }

    QWidget window;
    ResultList* list = nullptr;
    QLineEdit* other = nullptr;
    int notifications = 0;
};

// Counts the times a widget is shown.
class ShowCount : public QObject {
public:
    // The filter stays installed for the object's lifetime; Qt removes a filter object's hooks
    // when it is destroyed.
    explicit ShowCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets the Show event reach the widget, so counting does not change behaviour;
    // a hide and re-show counts twice.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
};

} // namespace

// QTest::qExec runs the private slots in declaration order, and each slot ending in _data supplies
// the rows for the slot of the same name.
class TestResultList : public QObject {
    Q_OBJECT
public:
    explicit TestResultList(AnsweringMessageBox& messages)
        : m_messages(messages)
    {
    }

private slots:
    void beforeTheFirstSearch();
    void emptyResultShowsOneSelectedRow();
    void rowsFollowTheResult();
    void focusMarkOnTheCurrentRow_data();
    void focusMarkOnTheCurrentRow();
    void keys_data();
    void keys();
    void keysThatDoNothing_data();
    void keysThatDoNothing();
    void tabLeavesTheList();
    void blankRowAppendedAndDropped_data();
    void blankRowAppendedAndDropped();
    void downAtTheEndOfAReadOnlyResult();
    void escapeWithAPendingChange_data();
    void escapeWithAPendingChange();
    void scrollBar_data();
    void scrollBar();
    void mouse();
    void wheel();
    void cellHint_data();
    void cellHint();
    void accentedCapitalsDrawnWhole();
    void heightChangeKeepsTheCurrentRow();
    void scrollDrawsOnlyTheNewRows();
    void walkingAHundredThousandRows();
    void accessibleRows();
    void accessibleRowsGoWithTheList();
    void rowsChangedByAnotherProgram();

private:
    // A reference to the box created in main, which outlives this object; tests set its next
    // answer and read what it recorded.
    AnsweringMessageBox& m_messages;
};

// Without open(), the list draws nothing, selects nothing and hides its scroll bar. A double click
// still emits doubleClicked, and Down does not start the query.
void TestResultList::beforeTheFirstSearch()
{
    Bound bound(m_messages, numberedWords(3));
    QCOMPARE(bound.list->drawnRowCount(), 0);
    QCOMPARE(bound.list->selectedRow(), -1);
    QVERIFY(!bound.list->verticalScrollBar()->isVisible());
    QSignalSpy doubleClicks(bound.list, &ResultList::doubleClicked);
    QTest::mouseDClick(bound.list->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(doubleClicks.count(), 1);
    QTest::keyClick(bound.list, Qt::Key_Down);
    QVERIFY(!bound.query.isActive());
}

// With a search that finds nothing, the list still draws one blank row, selected, with the scroll
// bar shown and its thumb at the start; opening sends no row-change notification.
void TestResultList::emptyResultShowsOneSelectedRow()
{
    Bound bound(m_messages, {});
    bound.open();
    QCOMPARE(bound.query.recordCount(), 0);
    QCOMPARE(bound.list->drawnRowCount(), 1);
    QCOMPARE(bound.list->selectedRow(), 0);
    QCOMPARE(bound.list->rowText(0), QString());
    QVERIFY(bound.list->verticalScrollBar()->isVisible());
    QCOMPARE(bound.thumb(), 0);
    QCOMPARE(bound.notifications, 0);
    // The list's highlight runs across the empty row.
    const QImage picture = bound.list->viewport()->grab().toImage();
    // The point (200, 5) is well inside the single 16-pixel row, so it samples the highlight
    // itself and not the row's line.
    QCOMPARE(picture.pixelColor(200, 5), currentRowFill(bound.list->palette()));
}

void TestResultList::rowsFollowTheResult()
{
    // Row k covers y = 17k to 17k + 15 and its line is at 17k + 16; the pixel checks below use
    // that layout.
    Bound bound(m_messages, numberedWords(100));
    bound.open();
    const int shown = bound.list->rowsShown();
    const ListGeometry geometry = bound.list->geometry();
    // Tahoma's line is 13 pixels at 11: rows of 16 at a pitch of 17, ten in the 184 pixels.
    QCOMPARE(geometry.rowHeight, 16);
    QCOMPARE(shown, 10);
    QCOMPARE(bound.list->rowWindow().size, shown);
    QCOMPARE(bound.list->drawnRowCount(), shown);
    QCOMPARE(bound.list->rowText(0), u"w000000"_qs);
    QCOMPARE(bound.list->rowText(shown - 1),
             QStringLiteral("w%1").arg(shown - 1, 6, 10, QChar(u'0')));
    QCOMPARE(bound.thumb(), 0);

    // The picture: highlight on the first row, a light grey line under each row, white below.
    const QImage picture = bound.list->viewport()->grab().toImage();
    const QPalette palette = bound.list->palette();
    QCOMPARE(picture.pixelColor(300, 1), currentRowFill(palette));
    // y = 16 is the line under row 0; y = pitch + 1 = 18 lies inside row 1, which is not current
    // and so shows the base colour; y = 2 × pitch − 1 = 33 is row 1's line.
    QCOMPARE(picture.pixelColor(300, geometry.rowHeight), QColor(230, 230, 230));
    QCOMPARE(picture.pixelColor(300, geometry.pitch() + 1), palette.color(QPalette::Base));
    QCOMPARE(picture.pixelColor(300, 2 * geometry.pitch() - 1), QColor(230, 230, 230));

    // The highlight stays when the list loses the focus.
    bound.other->setFocus();
    QTRY_VERIFY(bound.other->hasFocus());
    QCOMPARE(bound.list->viewport()->grab().toImage().pixelColor(300, 1), currentRowFill(palette));
}

// Runs the focus mark check once with the default palette and once with the dark one.
void TestResultList::focusMarkOnTheCurrentRow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// While the list has the keyboard focus the current row shows a mark along its edges, in a
// colour that shows on the highlight; without the focus it shows none.
void TestResultList::focusMarkOnTheCurrentRow()
{
    QFETCH(bool, dark);
    Bound bound(m_messages, numberedWords(5));
    if (dark)
        bound.list->setPalette(darkPalette());
    bound.open();
    QTRY_VERIFY(bound.list->hasFocus());
    const QPalette palette = bound.list->palette();
    const QColor highlight = currentRowFill(palette);
    const int rowHeight = bound.list->geometry().rowHeight;
    // The pixels of the current row's left and right edges that stand out from the highlight:
    // the row's lines run along its top and bottom.
    const auto marks = [&] {
        const QImage picture = bound.list->viewport()->grab().toImage();
        int count = 0;
        for (const int x : {0, picture.width() - 1}) {
            for (int y = 1; y < rowHeight - 1; ++y) {
                const QColor pixel = picture.pixelColor(x, y);
                if (RichText::contrastRatio(pixel, highlight) >= RichText::MarkContrast)
                    ++count;
            }
        }
        return count;
    };
    // marks() runs twice here, once for the check and once for the message, and grabs the viewport
    // each time.
    QVERIFY2(marks() >= rowHeight - 2, qPrintable(QString::number(marks())));
    // The line below the rows shows without glaring on either background.
    const double line = RichText::contrastRatio(bound.list->viewport()->grab().toImage().pixelColor(
                                                    300, 2 * bound.list->geometry().pitch() - 1),
                                                palette.color(QPalette::Base));
    // Both bounds matter: a ratio of 1.1 or less would hide the line, and 1.6 or more would make
    // it glare.
    QVERIFY2(line > 1.1 && line < 1.6, qPrintable(QString::number(line)));

    bound.other->setFocus();
    QTRY_VERIFY(bound.other->hasFocus());
    // With the focus on the line edit, no edge pixel may stand out; giving the focus back must
    // bring the mark back.
    QCOMPARE(marks(), 0);
    bound.list->setFocus();
    QTRY_VERIFY(bound.list->hasFocus());
    QVERIFY(marks() >= rowHeight - 2);
}

void TestResultList::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Expected current row: base + perPage × rows shown (at most the last row).
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("thumb");
    // Number of currentRowChanged notifications the key must cause: 0 when the row cannot or
    // should not move.
    QTest::addColumn<int>("notified");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Down") << 0 << int(Qt::Key_Down) << none << 1 << 0 << 2 << 1;
    QTest::newRow("Right") << 0 << int(Qt::Key_Right) << none << 1 << 0 << 2 << 1;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << none << 4 << 0 << 2 << 1;
    QTest::newRow("Left") << 5 << int(Qt::Key_Left) << none << 4 << 0 << 2 << 1;
    QTest::newRow("Up on the first row") << 0 << int(Qt::Key_Up) << none << 0 << 0 << 0 << 0;
    QTest::newRow("Page Down") << 0 << int(Qt::Key_PageDown) << none << 0 << 1 << 2 << 1;
    QTest::newRow("Page Up") << 50 << int(Qt::Key_PageUp) << none << 50 << -1 << 2 << 1;
    QTest::newRow("Page Up near the start") << 3 << int(Qt::Key_PageUp) << none << 0 << 0 << 0 << 1;
    // Page Down from 97 would give 107, but the expected row is clamped to 99, the last of 100, so
    // the thumb ends at 4.
    QTest::newRow("Page Down near the end")
        << 97 << int(Qt::Key_PageDown) << none << 99 << 0 << 4 << 1;
    QTest::newRow("Home") << 50 << int(Qt::Key_Home) << none << 0 << 0 << 0 << 1;
    QTest::newRow("Ctrl+Home") << 50 << int(Qt::Key_Home) << ctrl << 0 << 0 << 0 << 1;
    QTest::newRow("End") << 0 << int(Qt::Key_End) << none << 99 << 0 << 4 << 1;
    QTest::newRow("Ctrl+End") << 0 << int(Qt::Key_End) << ctrl << 99 << 0 << 4 << 1;
    QTest::newRow("Ctrl+Up: top row shown") << 5 << int(Qt::Key_Up) << ctrl << 0 << 0 << 2 << 1;
    QTest::newRow("Ctrl+Page Up: top row shown")
        << 5 << int(Qt::Key_PageUp) << ctrl << 0 << 0 << 2 << 1;
    QTest::newRow("Ctrl+Down: bottom row shown")
        << 5 << int(Qt::Key_Down) << ctrl << -1 << 1 << 2 << 1;
    QTest::newRow("Ctrl+Page Down: bottom row shown")
        << 5 << int(Qt::Key_PageDown) << ctrl << -1 << 1 << 2 << 1;
    // Escape on a row with nothing to discard leaves the row as it is and sends no notification.
    QTest::newRow("Esc on a saved row") << 5 << int(Qt::Key_Escape) << none << 5 << 0 << 2 << 0;
}

void TestResultList::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, base);
    QFETCH(int, perPage);
    QFETCH(int, thumb);
    QFETCH(int, notified);

    Bound bound(m_messages, numberedWords(100));
    bound.open();
    if (start > 0)
        bound.results.moveBy(start);
    const int before = bound.notifications;
    QTest::keyClick(bound.list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // 99 is the last row of the 100 words, matching the clamp in the data rows.
    const int expected = std::min(99, base + perPage * bound.list->rowsShown());
    QCOMPARE(bound.results.currentRow(), expected);
    QCOMPARE(bound.list->selectedRow(), bound.list->selectedRow());
    // The list's selected row must show the model's current headword, so the list and the model
    // agree after the key.
    QCOMPARE(bound.list->rowText(bound.list->selectedRow()), bound.headword());
    QCOMPARE(bound.thumb(), thumb);
    QCOMPARE(bound.notifications - before, notified);
}

// Keys with no meaning in the list; each one is also sent with Ctrl.
void TestResultList::keysThatDoNothing_data()
{
    QTest::addColumn<int>("key");
    for (const auto& [name, key] :
         std::initializer_list<std::pair<const char*, int>>{{"Enter", Qt::Key_Return},
                                                            {"Insert", Qt::Key_Insert},
                                                            {"Delete", Qt::Key_Delete},
                                                            {"Space", Qt::Key_Space},
                                                            {"F2", Qt::Key_F2},
                                                            {"letter", Qt::Key_A}})
        QTest::newRow(name) << key;
}

// None of these keys, plain or with Ctrl, may move the row, leave Browse state or send a
// notification.
void TestResultList::keysThatDoNothing()
{
    QFETCH(int, key);
    Bound bound(m_messages, numberedWords(10));
    bound.open();
    bound.results.moveBy(3);
    const int before = bound.notifications;
    QTest::keyClick(bound.list, Qt::Key(key));
    QTest::keyClick(bound.list, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(bound.results.currentRow(), 3);
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
    QCOMPARE(bound.notifications, before);
}

// Tab is not used by the list: the focus moves on to the line edit, and the current row stays
// where it was.
void TestResultList::tabLeavesTheList()
{
    Bound bound(m_messages, numberedWords(10));
    bound.open();
    QTRY_VERIFY(bound.list->hasFocus());
    QTest::keyClick(bound.list, Qt::Key_Tab);
    QTRY_VERIFY(bound.other->hasFocus());
    QCOMPARE(bound.results.currentRow(), 0);
}

// Each name picks, in the test below, one way of leaving the appended blank row.
void TestResultList::blankRowAppendedAndDropped_data()
{
    QTest::addColumn<QString>("drop");
    QTest::newRow("Up") << u"up"_qs;
    QTest::newRow("Left") << u"left"_qs;
    QTest::newRow("Esc") << u"esc"_qs;
    QTest::newRow("Home") << u"home"_qs;
    QTest::newRow("click on a row") << u"click"_qs;
    QTest::newRow("focus elsewhere") << u"focus"_qs;
}

// Down on the last row of a writable result enters Insert state and adds a fourth, blank, selected
// row with the thumb at 4; a second Down does nothing more.
void TestResultList::blankRowAppendedAndDropped()
{
    QFETCH(QString, drop);
    Bound bound(m_messages, {u"a"_qs, u"b"_qs, u"c"_qs});
    bound.open();
    bound.results.last();
    const int before = bound.notifications;

    QTest::keyClick(bound.list, Qt::Key_Down);
    QCOMPARE(bound.results.state(), ResultModel::State::Insert);
    QCOMPARE(bound.notifications, before + 1);
    QCOMPARE(bound.list->drawnRowCount(), 4);
    QCOMPARE(bound.list->selectedRow(), 3);
    QCOMPARE(bound.list->rowText(3), QString());
    QCOMPARE(bound.thumb(), 4);
    // Down on the blank row does nothing.
    QTest::keyClick(bound.list, Qt::Key_Down);
    QCOMPARE(bound.notifications, before + 1);
    QCOMPARE(bound.list->drawnRowCount(), 4);

    // Up, Left, Esc and moving the focus away all return to row 2, the last real row; Home goes to
    // row 0, and a click at y = pitch + 3 lands in row 1.
    int expected = 2;
    if (drop == u"up")
        QTest::keyClick(bound.list, Qt::Key_Up);
    else if (drop == u"left")
        QTest::keyClick(bound.list, Qt::Key_Left);
    else if (drop == u"esc")
        QTest::keyClick(bound.list, Qt::Key_Escape);
    else if (drop == u"home") {
        QTest::keyClick(bound.list, Qt::Key_Home);
        expected = 0;
    } else if (drop == u"click") {
        QTest::mouseClick(bound.list->viewport(), Qt::LeftButton, {},
                          QPoint(30, bound.list->geometry().pitch() + 3));
        expected = 1;
    } else {
        bound.other->setFocus();
        QTRY_VERIFY(bound.other->hasFocus());
    }
    // Whichever way is used, the list goes back to Browse state and three rows, the blank row is
    // never saved as a record, and exactly one more notification is sent.
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
    QCOMPARE(bound.results.currentRow(), expected);
    QCOMPARE(bound.list->drawnRowCount(), 3);
    QCOMPARE(bound.notifications, before + 2);
    QCOMPARE(bound.query.recordCount(), 3);
}

// In a read-only result, Down on the last row adds no blank row: the state stays Browse, row 1
// stays current and the thumb sits at 4.
void TestResultList::downAtTheEndOfAReadOnlyResult()
{
    Bound bound(m_messages, {u"a"_qs, u"b"_qs}, true);
    bound.open();
    QTest::keyClick(bound.list, Qt::Key_Down);
    QTest::keyClick(bound.list, Qt::Key_Down);
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
    QCOMPARE(bound.results.currentRow(), 1);
    QCOMPARE(bound.list->drawnRowCount(), 2);
    QCOMPARE(bound.thumb(), 4);
}

// The answer the message box gives, and whether the record should still be modified afterwards.
void TestResultList::escapeWithAPendingChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Yes drops the change") << int(MessageBox::Yes) << false;
    QTest::newRow("No keeps it") << int(MessageBox::No) << true;
}

void TestResultList::escapeWithAPendingChange()
{
    QFETCH(int, answer);
    QFETCH(bool, kept);
    Bound bound(m_messages, {u"a"_qs, u"b"_qs});
    bound.open();
    // Changing the picture makes the current record modified, so Escape must ask before dropping
    // the change.
    bound.results.edit().setPicture(QByteArray("BM1234"));
    const int boxes = m_messages.shownCount();
    const int before = bound.notifications;
    // The answer is set before the key, because the box is shown and answered while the key is
    // being handled.
    m_messages.setNextAnswer(MessageBox::Button(answer));
    QTest::keyClick(bound.list, Qt::Key_Escape);
    QCOMPARE(m_messages.shownCount(), boxes + 1);
    const AnsweringMessageBox::Shown& box = m_messages.lastShown();
    QCOMPARE(box.title, u"Confirm"_qs);
    QCOMPARE(box.text, u"Discard changes to this record?"_qs);
    QCOMPARE(box.icon, MessageBox::Icon::Question);
    QCOMPARE(box.buttons, MessageBox::Yes | MessageBox::No);
    QCOMPARE(bound.results.edit().isModified(), kept);
    // Either answer leaves the row on 0 and sends no notification; only the modification differs.
    QCOMPARE(bound.results.currentRow(), 0);
    QCOMPARE(bound.notifications, before);
}

void TestResultList::scrollBar_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("thumb");

    // Actions below 100 are QAbstractSlider actions; the expected row uses the same base + perPage
    // × rows shown rule as keys_data, so the track above from 30 gives 30 − 10 = 20.
    QTest::newRow("arrow down") << 10 << int(QAbstractSlider::SliderSingleStepAdd) << 11 << 0 << 2;
    QTest::newRow("arrow up") << 10 << int(QAbstractSlider::SliderSingleStepSub) << 9 << 0 << 2;
    QTest::newRow("track below") << 10 << int(QAbstractSlider::SliderPageStepAdd) << 10 << 1 << 2;
    QTest::newRow("track above") << 30 << int(QAbstractSlider::SliderPageStepSub) << 30 << -1 << 2;
    QTest::newRow("to top") << 30 << int(QAbstractSlider::SliderToMinimum) << 0 << 0 << 0;
    QTest::newRow("to bottom") << 30 << int(QAbstractSlider::SliderToMaximum) << 99 << 0 << 4;
    QTest::newRow("arrow down on the last row never appends")
        << 99 << int(QAbstractSlider::SliderSingleStepAdd) << 99 << 0 << 4;
    // Thumb released at a position: actions 100 + position.
    QTest::newRow("released at 0") << 30 << 100 << 0 << 0 << 0;
    QTest::newRow("released at 1") << 30 << 101 << 30 << -1 << 2;
    QTest::newRow("released at 2") << 30 << 102 << 30 << 0 << 2;
    QTest::newRow("released at 3") << 30 << 103 << 30 << 1 << 2;
    QTest::newRow("released at 4") << 30 << 104 << 99 << 0 << 4;
}

void TestResultList::scrollBar()
{
    QFETCH(int, start);
    QFETCH(int, action);
    QFETCH(int, base);
    QFETCH(int, perPage);
    QFETCH(int, thumb);

    Bound bound(m_messages, numberedWords(100));
    bound.open();
    bound.results.moveBy(start);
    // The focus goes elsewhere first, so the last check proves that using the scroll bar gives the
    // list the focus.
    bound.other->setFocus();
    QScrollBar* bar = bound.list->verticalScrollBar();
    if (action >= 100) {
        // Pressing, moving and releasing the slider acts like dragging the thumb and dropping it
        // at that position.
        bar->setSliderDown(true);
        bar->setSliderPosition(action - 100);
        bar->setSliderDown(false);
    } else {
        bar->triggerAction(QAbstractSlider::SliderAction(action));
    }
    // After any action the thumb must sit at the position that matches the new row, and the scroll
    // bar never enters Insert state.
    QCOMPARE(bound.results.currentRow(), std::min(99, base + perPage * bound.list->rowsShown()));
    QCOMPARE(bar->sliderPosition(), thumb);
    QCOMPARE(bound.thumb(), thumb);
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
    QTRY_VERIFY(bound.list->hasFocus());
}

void TestResultList::mouse()
{
    Bound bound(m_messages, numberedWords(100));
    bound.open();
    const int pitch = bound.list->geometry().pitch();
    bound.results.moveBy(2);
    bound.other->setFocus();
    const int before = bound.notifications;
    // With the current row at 2 the rows still start at 0, so y = 5 × pitch + 3 falls inside row
    // 5.
    QTest::mouseClick(bound.list->viewport(), Qt::LeftButton, {}, QPoint(40, 5 * pitch + 3));
    QCOMPARE(bound.results.currentRow(), 5);
    QCOMPARE(bound.notifications, before + 1);
    QTRY_VERIFY(bound.list->hasFocus());

    QSignalSpy doubleClicks(bound.list, &ResultList::doubleClicked);
    // A double click emits doubleClicked only once and also makes the clicked row current.
    QTest::mouseDClick(bound.list->viewport(), Qt::LeftButton, {}, QPoint(40, 7 * pitch + 3));
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(bound.results.currentRow(), 7);

    // A second window is built while the first still exists; a click at y = 150, below its two
    // rows, keeps row 0 but still focuses the list.
    Bound few(m_messages, {u"a"_qs, u"b"_qs});
    few.open();
    few.other->setFocus();
    QTest::mouseClick(few.list->viewport(), Qt::LeftButton, {}, QPoint(40, 150));
    QCOMPARE(few.results.currentRow(), 0);
    QTRY_VERIFY(few.list->hasFocus());
}

void TestResultList::wheel()
{
    Bound bound(m_messages, numberedWords(100));
    bound.open();
    bound.results.moveBy(10);
    const QPoint at(40, 40);
    // Wheel events carry both the local and the global position, so the global one is mapped from
    // the same viewport point.
    const QPoint global = bound.list->viewport()->mapToGlobal(at);
    auto turn = [&](int delta) {
        QWheelEvent event(at, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bound.list->viewport(), &event);
    };
    // An angle delta of −240 is two notches of 120 toward the user, which moves two rows down: 10
    // to 12.
    turn(-240);
    QCOMPARE(bound.results.currentRow(), 12);
    turn(120);
    QCOMPARE(bound.results.currentRow(), 11);
    // Two half notches of 60 add up to one notch, so the row moves only once, from 11 back to 10.
    turn(60);
    turn(60);
    QCOMPARE(bound.results.currentRow(), 10);
    bound.other->setFocus();
    QTRY_VERIFY(bound.other->hasFocus());
    // Once the list has lost the focus, the wheel no longer moves the row.
    turn(-120);
    QCOMPARE(bound.results.currentRow(), 10);
}

// Whether a hint should appear over the row with this headword: only for text that does not fit
// its cell.
void TestResultList::cellHint_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<bool>("shown");
    QTest::newRow("short") << u"kitap"_qs << false;
    QTest::newRow("wider than the list") << QString(60, QLatin1Char('W')) << true;
    QTest::newRow("words that wrap to two lines")
        << u"çok uzun bir başlık "_qs.repeated(8).trimmed() << true;
    // Turkish capitals with marks above that still fit their width must not be mistaken for
    // overflow.
    QTest::newRow("capitals that fit") << u"ÜLKE İSTANBUL ÖĞRETMEN ÇAĞ ŞİŞ Âdem"_qs << false;
}

void TestResultList::cellHint()
{
    QFETCH(QString, headword);
    QFETCH(bool, shown);
    // A row whose hint is always shown: once it shows, the moves before it have been handled.
    const QString wide(60, QLatin1Char('X'));
    Bound bound(m_messages, {u"a"_qs, headword, wide});
    bound.open();
    auto* hint = bound.list->findChild<CellHintWindow*>();
    QVERIFY(hint);
    ShowCount hintShows(hint);
    // The pointer starts outside the list, wherever the last test left it.
    QTest::mouseMove(bound.other);
    // Picks a point 4 pixels into the row that shows the text; qFatal does not return, so the
    // lambda needs no other return.
    const auto pointAt = [&](const QString& text) {
        for (int row = 0; row < bound.list->drawnRowCount(); ++row) {
            if (bound.list->rowText(row) == text)
                return QPoint(50, row * bound.list->geometry().pitch() + 4);
        }
        qFatal("no row shows %s", qPrintable(text));
    };
    // Over the cell, then over the wide one: one hint only, the wide cell's.
    const auto noHintOver = [&](const QString& text) {
        // The count must grow by exactly one, so no hint flashed over the tested row before the
        // wide row's hint.
        const int before = hintShows.count;
        QTest::mouseMove(bound.list->viewport(), pointAt(text));
        QVERIFY(!bound.list->hintShown());
        QTest::mouseMove(bound.list->viewport(), pointAt(wide));
        QTRY_VERIFY(bound.list->hintShown());
        QCOMPARE(bound.list->hintText(), wide);
        QCOMPARE(hintShows.count, before + 1);
    };

    if (shown) {
        QTest::mouseMove(bound.list->viewport(), pointAt(headword));
        QTRY_VERIFY(bound.list->hintShown());
        QCOMPARE(bound.list->hintText(), headword);
        // A click that lands on the hint reaches the list: the row under it becomes current,
        // and the move of the current row closes the hint.
        QTest::mouseClick(hint, Qt::LeftButton, {}, QPoint(20, hint->height() / 2));
        QCOMPARE(bound.headword(), headword);
        QVERIFY(!bound.list->hintShown());
    } else {
        noHintOver(headword);
        // A failed QVERIFY or QCOMPARE inside the lambda only returns from the lambda, so the test
        // checks for failure and returns here itself.
        if (QTest::currentTestFailed())
            return;
    }
    // The first row is short: no hint.
    noHintOver(u"a"_qs);
}

// Every mark of a row of accented capitals lies inside its row: the row holds as much ink as the
// same text drawn with nothing to cut it off.
void TestResultList::accentedCapitalsDrawnWhole()
{
    const QString headword = u"ÜLKE İSTANBUL ÖĞRETMEN ÇAĞ ŞİŞ Âdem"_qs;
    Bound bound(m_messages, {u"a"_qs, headword});
    bound.open();
    QCOMPARE(bound.list->rowText(1), headword);
    const ListGeometry geometry = bound.list->geometry();
    const QPalette palette = bound.list->palette();
    // Counts pixels darker than grey level 160 in the area, both edges included.
    const auto ink = [&palette](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    ++count;
        return count;
    };
    const QImage picture = bound.list->viewport()->grab().toImage();
    // The reference image is three pitches tall, with the text drawn on a baseline at 2 × pitch,
    // which leaves a full pitch above for the accents; nothing in it clips the text.
    QImage unclipped(picture.width(), 3 * geometry.pitch(), QImage::Format_RGB32);
    unclipped.fill(palette.color(QPalette::Base));
    {
        QPainter painter(&unclipped);
        painter.setFont(bound.list->font());
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(QPoint(2, 2 * geometry.pitch()), headword);
    }
    // Row 1 is not current, so its background is the base colour, as in the reference image.
    const QRect row = geometry.cellRect(1).intersected(picture.rect());
    // A lower bound makes sure the comparison below is not between two blank images.
    QVERIFY(ink(unclipped, unclipped.rect()) > 100);
    QCOMPARE(ink(picture, row), ink(unclipped, unclipped.rect()));
}

void TestResultList::heightChangeKeepsTheCurrentRow()
{
    Bound bound(m_messages, numberedWords(100));
    bound.open();
    bound.results.moveBy(8);
    const int before = bound.notifications;
    const int pitch = bound.list->geometry().pitch();
    // At 3 × pitch + 5 only three rows fit; row 8 stays current and shows as the third, so the
    // rows shown are 6 to 8.
    bound.list->setFixedHeight(3 * pitch + 5);
    QTRY_COMPARE(bound.list->rowsShown(), 3);
    QCOMPARE(bound.results.currentRow(), 8);
    QCOMPARE(bound.list->selectedRow(), 2);
    QCOMPARE(bound.list->rowText(2), u"w000008"_qs);
    bound.list->setFixedHeight(300);
    // At 300 pixels, 300 / 17 = 17 rows fit; the current row stays 8 and resizing sends no
    // notification.
    QTRY_COMPARE(bound.list->rowsShown(), 300 / pitch);
    QCOMPARE(bound.results.currentRow(), 8);
    QCOMPARE(bound.list->rowText(bound.list->selectedRow()), u"w000008"_qs);
    QCOMPARE(bound.notifications, before);
}

void TestResultList::scrollDrawsOnlyTheNewRows()
{
    Bound bound(m_messages, numberedWords(100));
    bound.open();
    const int shown = bound.list->rowsShown();
    // The current row is moved to the last row shown, so the next Down has to scroll.
    bound.results.moveBy(shown - 1);
    int drawn = bound.list->rowsDrawn();
    QTest::keyClick(bound.list, Qt::Key_Down);
    // The row that came in (now selected) and the old selected row.
    QCOMPARE(bound.list->rowsDrawn() - drawn, 2);
    drawn = bound.list->rowsDrawn();
    QTest::keyClick(bound.list, Qt::Key_PageDown);
    // A page scroll repaints every row shown, 10 here, and no more.
    QCOMPARE(bound.list->rowsDrawn() - drawn, shown);
    // The picture moved: the rows show the window after the scroll.
    const QImage picture = bound.list->viewport()->grab().toImage();
    // Page Down from 10 goes to 20, which is now the last row shown, so the highlight is at the
    // bottom.
    QCOMPARE(picture.pixelColor(300, (shown - 1) * bound.list->geometry().pitch() + 1),
             currentRowFill(bound.list->palette()));
}

void TestResultList::walkingAHundredThousandRows()
{
    Bound bound(m_messages, numberedWords(100000));
    bound.open();
    QCOMPARE(bound.query.recordCount(), 100000);
    const int shown = bound.list->rowsShown();
    const int boxes = m_messages.shownCount();
    int steps = 0;
    // A QVERIFY that fails inside the loop returns from the test function, so a failure stops the
    // walk.
    while (!bound.results.atEnd()) {
        const int drawn = bound.list->rowsDrawn();
        QTest::keyClick(bound.list, Qt::Key_PageDown);
        ++steps;
        QVERIFY(bound.list->rowWindow().size == shown);
        QVERIFY(bound.list->drawnRowCount() <= shown);
        QVERIFY(bound.list->rowsDrawn() - drawn <= shown);
    }
    // No move of the walk meets an error, which would have shown a box.
    QCOMPARE(m_messages.shownCount(), boxes);
    QCOMPARE(bound.results.currentRow(), 99999);
    // Each Page Down moves 10 rows; 9999 steps reach 99990 and one more is clamped to 99999,
    // giving 10000 steps.
    QCOMPARE(steps, 99999 / shown + 1);
    QCOMPARE(bound.list->rowText(bound.list->selectedRow()), u"w099999"_qs);
}

void TestResultList::accessibleRows()
{
    Bound bound(m_messages, numberedWords(30));
    bound.open();
    bound.results.moveBy(3);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bound.list);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // There are only as many children as rows shown (10), not one for each of the 30 records.
    QCOMPARE(list->childCount(), bound.list->rowsShown());
    QCOMPARE(list->text(QAccessible::Value), u"w000003"_qs);
    // The rows start at 0, so child 3 is record 3, the current row.
    QAccessibleInterface* row = list->child(3);
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), u"w000003"_qs);
    QVERIFY(row->state().selected);
    QVERIFY(!list->child(2)->state().selected);
    QCOMPARE(list->indexOfChild(row), 3);
    QCOMPARE(row->parent(), list);
    // Closing the results removes every row child.
    bound.results.close();
    QCOMPARE(list->childCount(), 0);
}

// The rows' interfaces go with the list; none is left registered.
void TestResultList::accessibleRowsGoWithTheList()
{
    Bound bound(m_messages, numberedWords(30));
    bound.open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bound.list);
    QVERIFY(list);
    std::vector<QAccessible::Id> rows;
    for (int i = 0; i < list->childCount(); ++i)
        rows.push_back(QAccessible::uniqueId(list->child(i)));
    QVERIFY(!rows.empty());
    // Deleting a child QObject removes it from its parent, so the window's later destruction does
    // not delete the list a second time.
    delete bound.list;
    for (const QAccessible::Id id : rows)
        QVERIFY(!QAccessible::accessibleInterface(id));
}

// The list shows one version of the file. Rows that another program changed stay as searched
// until the next key, which shows the new version around the current row. A row that can no longer
// be read in the version shown (the current row's values, dropped by the save of its picture after
// another program's commit) is an empty row that screen readers learn is deleted.
void TestResultList::rowsChangedByAnotherProgram()
{
    Bound bound(m_messages, {u"kalem"_qs, u"kitap"_qs, u"kitapçı dükkanı"_qs});
    bound.open();
    bound.fixture.exec(u"DELETE FROM t_kavrel_turkce_ingilizce WHERE f_kelime = 'kitap'"_qs);
    bound.fixture.exec(u"UPDATE t_kavrel_turkce_ingilizce SET f_kelime = 'DEĞİŞTİ' "
                       "WHERE f_kelime = 'kitapçı dükkanı'"_qs);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bound.list);
    QVERIFY(list);
    // Before any key, the list still shows the rows as they were when searched, marked Present.
    QCOMPARE(bound.list->rowText(1), u"kitap"_qs);
    QCOMPARE(bound.list->rowState(1), RowState::Present);
    QCOMPARE(list->child(2)->text(QAccessible::Name), u"kitapçı dükkanı"_qs);

    // End makes the list read the new version: two rows remain, the renamed one first and "kalem"
    // selected second.
    QTest::keyClick(bound.list, Qt::Key_End);
    QCOMPARE(bound.list->drawnRowCount(), 2);
    QCOMPARE(bound.list->selectedRow(), 1);
    QCOMPARE(bound.headword(), u"kalem"_qs);
    QCOMPARE(bound.list->rowText(0), u"DEĞİŞTİ"_qs);
    QCOMPARE(list->child(0)->text(QAccessible::Name), u"DEĞİŞTİ"_qs);
    QCOMPARE(list->child(1)->text(QAccessible::Name), u"kalem"_qs);
    QCOMPARE(list->child(1)->text(QAccessible::Description), QString());

    bound.fixture.exec(u"UPDATE t_kavrel_turkce_ingilizce SET f_aciklama = 'yeni' "
                       "WHERE f_kelime = 'DEĞİŞTİ'"_qs);
    // Saving the current record's picture after the other program's update leaves that row
    // unreadable in the version shown: empty text, Deleted state, and a description in place of a
    // name.
    bound.query.savePicture(QByteArray("BM"));
    QCOMPARE(bound.list->rowText(1), QString());
    QCOMPARE(bound.list->rowState(1), RowState::Deleted);
    QAccessibleInterface* deleted = list->child(1);
    QCOMPARE(deleted->text(QAccessible::Name), QString());
    QCOMPARE(deleted->text(QAccessible::Description), u"Silinmiş kayıt"_qs);
    QCOMPARE(list->child(0)->text(QAccessible::Name), u"DEĞİŞTİ"_qs);
    QCOMPARE(bound.list->rowState(0), RowState::Present);

    // Moving up shows the newer version again: the renamed row carries the other program's
    // description, "kalem" reads as Present, and its saved picture is in the table.
    QTest::keyClick(bound.list, Qt::Key_Up);
    QCOMPARE(bound.headword(), u"DEĞİŞTİ"_qs);
    QCOMPARE(bound.results.fieldText(u"f_aciklama"_qs), u"yeni"_qs);
    QCOMPARE(list->child(1)->text(QAccessible::Name), u"kalem"_qs);
    QCOMPARE(bound.list->rowState(1), RowState::Present);
    QCOMPARE(bound.fixture.picture(u"t_kavrel_turkce_ingilizce"_qs, u"kalem"_qs), QByteArray("BM"));
}

// The message box is created first and passed by reference, so it outlives the test object; qExec
// returns non-zero when any test fails.
int main(int argc, char** argv)
{
    AnsweringMessageBox messages;
    KavrelApplication application(argc, argv);
    TestResultList test(messages);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultlist.moc"
