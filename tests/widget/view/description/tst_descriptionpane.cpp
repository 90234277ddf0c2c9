/*
 * Tests a DescriptionPane bound to a result model: when and how it loads a stored description
 * (RTF, plain text or binary), that keys never edit it, its links, context menu, find dialog and
 * viewer, how it cuts values past its shown bound, and how it recolours text under a dark palette.
 * Bound builds a window around the pane, wires the model's currentRowChanged to showCurrentRow as
 * the main window does, and gives the pane a recording shell and an answering message box. Tests
 * add rows, show the window and then open the result; ViewerSpy replaces the viewer opener with
 * one that records what each viewer showed and accepts at once. The helpers read character colours
 * and turn link text into points in the viewport.
 */
#include "richtext/DocumentText.h"
#include "richtext/ReadableColour.h"
#include "richtext/RichTextMimeData.h"
#include "richtext/ShownBound.h"
#include "tests/support/AnsweringMessageBox.h"
#include "tests/support/BoundResult.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/RecordingShell.h"
#include "view/description/DescriptionFind.h"
#include "view/description/DescriptionMenu.h"
#include "view/description/DescriptionPane.h"
#include "view/description/FindDialog.h"
#include "view/print/PrintDialogs.h"
#include "view/viewer/DescriptionViewer.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

namespace {

// Wraps body in an RTF header whose font table uses code page 1254 and whose colour table has one
// entry, red, so \cf1 in a body selects red; the trailing \par ends the last paragraph.
QString rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 "
                          "Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs16 ") +
           body + QStringLiteral("\\par}");
}

// 80 paragraphs, far more than the 300 x 200 window shows, so the pane has a scroll range.
QString longDescription()
{
    QString body;
    for (int i = 0; i < 80; ++i)
        body += QStringLiteral("Satır %1 uzun bir açıklama metni\\par ").arg(i);
    return rtf(body);
}

// How many blocks from the document's beginning are laid out: they are laid out in order.
int laidOutBlocks(const QTextDocument& document)
{
    // Binary search over block numbers; it relies on layout proceeding in block order, so the
    // laid-out blocks form a prefix. With 100 blocks of which the first 30 have lines it returns
    // 30; with all laid out it returns blockCount().
    int low = 0;
    int high = document.blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (document.findBlockByNumber(middle).layout()->lineCount() > 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// A window that records the keys its children leave to it, modifier keys alone left out.
class KeyRecorder : public QWidget {
public:
    QList<QKeyCombination> keys;

protected:
    // Lone Control, Shift and Alt presses are dropped, so combinations such as Ctrl+V are recorded
    // at most by their main key.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            keys.append(event->keyCombination());
    }
};

// A description pane bound to a result, in a shown window, as the main window has it.
struct Bound : BoundResult {
    Bound()
    {
        auto* layout = new QVBoxLayout(&window);
        // shell and messages are declared before the pane and are constructed before this body
        // runs, so the pane is given live objects.
        pane = new DescriptionPane(shell, messages);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        // valuesThatAreNotRtf checks that unformatted text takes this family.
        pane->setFont(font);
        layout->addWidget(pane);
        // Wired as the window wires it: the pane shows each new current row.
        pane->setModel(&results);
        QObject::connect(&results, &ResultModel::currentRowChanged, pane,
                         [this] { pane->showCurrentRow(); });
        // Small enough that longDescription() needs scrolling.
        window.resize(300, 200);
    }
    void addHex(const QString& headword, const char* hex)
    {
        // The hex literal puts exactly these bytes into the description column, with no conversion
        // on the way in.
        fixture.exec(QStringLiteral("insert into %1 (f_kelime, f_aciklama) values ('%2', x'%3')")
                         .arg(kTable, headword, QLatin1String(hex)));
    }
    void show()
    {
        window.show();
        // Every test that calls show() needs an exposed window, so a failure ends the run instead
        // of letting the test go on.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not shown");
    }
    QString shown() const { return RichText::documentPlainText(*pane->document()); }

    RecordingShell shell;
    AnsweringMessageBox messages;
    KeyRecorder window;
    DescriptionPane* pane = nullptr;
    QMenu* menu() const { return pane->popupMenu()->menu(); }
    bool enabled(PopupEntry entry) const { return pane->popupMenu()->action(entry)->isEnabled(); }
    // The anchor goes to start and the caret to end, as a drag from start to end would leave them.
    void select(int start, int end)
    {
        QTextCursor cursor(pane->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }
};

// Print dialogs that are never asked for here.
class NoPrintDialogs : public PrintDialogs {
public:
    // Both report a cancelled dialog.
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
    bool pageSetup(QPrinter&, PrintMarginSet&, QWidget*) override { return false; }
};

// Opens the pane's viewer windows, as the main window does, and answers each at once,
// remembering the captions and texts it showed.
struct ViewerSpy {
    explicit ViewerSpy(DescriptionPane& pane)
    {
        // The opener must outlive its use by the pane, since both lambdas capture this ViewerSpy.
        pane.setViewerOpener([this](DescriptionPane& opened) {
            return DescriptionViewer::open(opened, printDialogs, [this](DescriptionViewer& form) {
                captions.append(form.windowTitle());
                texts.append(RichText::documentPlainText(*form.textArea()->document()));
                // Returning Accepted at once lets the viewer finish without waiting for input,
                // after its caption and text have been recorded.
                return int(QDialog::Accepted);
            });
        });
    }
    NoPrintDialogs printDialogs;
    QStringList captions;
    QStringList texts;
};

// The colour that navyDescription's colour table defines as index 1.
const QColor kNavy(0, 0, 0x80);

// A description with a navy headword and a link, padded with plain text to a length.
QString navyDescription(const QString& headword, int length)
{
    // The headword is navy and bold through \cf1 \b; \cf0 \b0 return to the default colour and
    // weight before the link text.
    QString body = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue128;}\\cf1\\b ") +
                   headword + QStringLiteral("\\cf0\\b0  isim. bkz. http://kavrel.org/ ");
    // Padding comes in 24-character pieces until the body reaches length; a length of 0 adds none.
    while (body.size() < length)
        body += QStringLiteral("uzun bir açıklama metni ");
    return body + QStringLiteral("\\par}");
}

// The colour of a character of a document.
QColor colourAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    // A cursor's charFormat is the format of the character before it, so the cursor is placed one
    // past position to read that character.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

// The colour the pane shows a character of its document in.
QColor shownColour(const DescriptionPane& pane, int position)
{
    return colourAt(*pane.document(), position);
}

QColor paneBackground(const DescriptionPane& pane)
{
    // The colour actually painted behind the text is the viewport's background role, not the
    // pane's window colour.
    return pane.palette().color(pane.viewport()->backgroundRole());
}

// The middle of the first link's characters, in the pane's viewport.
QPoint linkPoint(const DescriptionPane& pane, const QString& linkText)
{
    const int at = RichText::documentPlainText(*pane.document()).indexOf(linkText);
    QTextCursor cursor(pane.document());
    // Two characters into the link, so the cursor rectangle lies within it; the extra pixel moves
    // the point off the caret's edge into the character.
    cursor.setPosition(at + 2);
    return pane.cursorRect(cursor).center() + QPoint(1, 0);
}

} // namespace

class TestDescriptionPane : public QObject {
    Q_OBJECT
private slots:
    void initialDocument();
    void searchShowsTheFirstRowOnce();
    void closedResultClearsThePane();
    void emptyValueKeepsNoFormat_data();
    void emptyValueKeepsNoFormat();
    void valuesThatAreNotRtf_data();
    void valuesThatAreNotRtf();
    void escapeReloadsFromTheBeginning();
    void longTextIsLaidOutInSteps();
    void keysNeverChangeTheText_data();
    void keysNeverChangeTheText();
    void keysSelectAndMoveTheCaret();
    void hiddenPaneLoadsWhenShown();
    void doubleClickLoadsButNeverOpensTheViewer();
    void f2OpensTheViewer();
    void paneWithoutAnOpenerOpensNoViewer();
    void textInset();
    void links_data();
    void links();
    void rightClickMenu_data();
    void rightClickMenu();
    void rightReleaseWithoutPressShowsNoMenu();
    void menuKeysOpenAtTheTopLeft_data();
    void menuKeysOpenAtTheTopLeft();
    void menuEntriesAct();
    void pasteKeysSwallowedWithNothingToPaste();
    void findThroughTheDialog_data();
    void findThroughTheDialog();
    void descriptionPastTheBound_data();
    void descriptionPastTheBound();
    void oneParagraphPastTheRealBound();
    void colouredTextReadsOnThePalette_data();
    void colouredTextReadsOnThePalette();
};

void TestDescriptionPane::initialDocument()
{
    const QByteArray stream = initialDocumentStream();
    // The stream is four plus 120 bytes long with fixed leading bytes and a trailing zero.
    QCOMPARE(stream.size(), 4 + 120);
    QCOMPARE(stream.left(4), QByteArray::fromHex("78000000"));
    QVERIFY(stream.endsWith('\0'));
    QVERIFY(documentOfStream(stream).startsWith("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055"));
    // A stream cut short yields no document at all rather than a partial one.
    QVERIFY(documentOfStream(stream.left(100)).isEmpty());

    Bound bound;
    bound.show();
    // Before anything loads the pane holds one empty paragraph, and its viewer settings are the
    // defaults.
    QCOMPARE(bound.pane->document()->blockCount(), 1);
    QCOMPARE(bound.pane->toPlainText(), QString());
    QVERIFY(!bound.pane->isLoaded());
    QCOMPARE(bound.pane->viewerSettings().caption, u"Edit Rich Text"_qs);
    QCOMPARE(bound.pane->viewerSettings().position, EditorRect{});
}

void TestDescriptionPane::searchShowsTheFirstRowOnce()
{
    Bound bound;
    bound.add(u"ağaç"_qs, rtf(u"{\\b tree} ağaç"_qs));
    bound.add(u"bal"_qs, rtf(u"honey"_qs));
    bound.add(u"cam"_qs, rtf(u"glass"_qs));
    bound.show();
    QSignalSpy loads(bound.pane, &DescriptionPane::descriptionLoaded);
    bound.open();
    // Opening loads the first row once; each move of the current row loads once more.
    QCOMPARE(loads.count(), 1);
    QCOMPARE(bound.shown(), u"tree ağaç"_qs);
    QVERIFY(bound.pane->document()->begin().begin().fragment().charFormat().fontWeight() >=
            QFont::Bold);
    bound.results.moveBy(1);
    QCOMPARE(loads.count(), 2);
    QCOMPARE(bound.shown(), u"honey"_qs);
    bound.results.moveBy(1);
    QCOMPARE(loads.count(), 3);
    QCOMPARE(bound.shown(), u"glass"_qs);
    // Painting, scrolling and selecting never load again.
    bound.pane->repaint();
    bound.pane->selectAll();
    bound.pane->verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    QCOMPARE(loads.count(), 3);
    QVERIFY(bound.pane->isReadOnly());
    QVERIFY(!bound.pane->document()->isModified());
}

void TestDescriptionPane::closedResultClearsThePane()
{
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"honey"_qs));
    bound.show();
    bound.open();
    QCOMPARE(bound.shown(), u"honey"_qs);
    // Closing the result empties the pane and marks it not loaded.
    bound.results.close();
    QCOMPARE(bound.pane->toPlainText(), QString());
    QVERIFY(!bound.pane->isLoaded());
    // An empty result leaves the pane empty.
    bound.open({u"yok"_qs});
    QCOMPARE(bound.pane->toPlainText(), QString());
}

void TestDescriptionPane::emptyValueKeepsNoFormat_data()
{
    QTest::addColumn<std::optional<QString>>("empty");
    QTest::newRow("null") << std::optional<QString>();
    QTest::newRow("empty text") << std::optional<QString>(QString());
}

void TestDescriptionPane::emptyValueKeepsNoFormat()
{
    QFETCH(std::optional<QString>, empty);
    Bound bound;
    // A centred, red, bulleted last paragraph with a hanging indent.
    bound.add(u"a"_qs, rtf(u"ilk\\par\\pard\\qc{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt"
                           u"{\\pntxtb\\'b7}}\\fi-360\\li720\\cf1 madde"_qs));
    bound.add(u"b"_qs, empty);
    bound.show();
    bound.open();
    QTextCursor last(bound.pane->document());
    last.movePosition(QTextCursor::End);
    QCOMPARE(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(last.blockFormat().leftMargin() > 0);
    // Red is the paragraph's own colour; the pane shows it as dark as it needs to read.
    const std::unique_ptr<QTextDocument> own = bound.pane->ownDocument();
    // characterCount() includes the closing paragraph separator, so characterCount() - 2 is the
    // last letter of "madde", whose own colour is red.
    QCOMPARE(colourAt(*own, own->characterCount() - 2), QColor(Qt::red));
    QCOMPARE(last.charFormat().foreground().color(),
             RichText::readableColour(Qt::red, paneBackground(*bound.pane)));

    bound.results.moveBy(1);
    // A null value and an empty text both give one empty paragraph with no list, no alignment, no
    // margins and the palette's WindowText colour, for the document and for text typed next.
    QCOMPARE(bound.pane->toPlainText(), QString());
    QCOMPARE(bound.pane->document()->blockCount(), 1);
    QTextCursor cursor(bound.pane->document());
    QVERIFY(cursor.currentList() == nullptr);
    QVERIFY(!(cursor.blockFormat().alignment() & (Qt::AlignHCenter | Qt::AlignRight)));
    QCOMPARE(cursor.blockFormat().leftMargin(), 0.0);
    QCOMPARE(cursor.blockFormat().textIndent(), 0.0);
    QCOMPARE(cursor.charFormat().foreground().color(),
             bound.pane->palette().color(QPalette::WindowText));
    QCOMPARE(bound.pane->currentCharFormat().foreground().color(),
             bound.pane->palette().color(QPalette::WindowText));
}

void TestDescriptionPane::valuesThatAreNotRtf_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("paragraphs");
    // "bir\nsatır\niki" in UTF-8.
    QTest::newRow("plain text, LF breaks")
        << QByteArray("6269720a736174c4b1720a696b69") << u"bir satır iki"_qs << 3;
    // A line break in plain text gives two paragraphs.
    QTest::newRow("plain text in code page 1254")
        << QByteArray("c7fd6b6d617a0d0a796f6c") << u"Çıkmaz yol"_qs << 2;
    // Bytes that are neither RTF nor text show this message in one paragraph.
    QTest::newRow("binary data") << QByteArray("0102030405ff") << u"(Failed to Load Stream)"_qs
                                 << 1;
}

void TestDescriptionPane::valuesThatAreNotRtf()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, shown);
    QFETCH(int, paragraphs);
    Bound bound;
    bound.addHex(u"kelime"_qs, hex.constData());
    bound.show();
    bound.open();
    QCOMPARE(bound.shown(), shown);
    QCOMPARE(bound.pane->document()->blockCount(), paragraphs);
    // Text without formats of its own is in the pane's font.
    const QFont font = bound.pane->document()->begin().charFormat().font();
    QCOMPARE(font.family(), u"Tahoma"_qs);
}

void TestDescriptionPane::escapeReloadsFromTheBeginning()
{
    Bound bound;
    bound.add(u"uzun"_qs, longDescription());
    bound.show();
    bound.open();
    // The spy starts after the first load, so it counts only reloads.
    QSignalSpy loads(bound.pane, &DescriptionPane::descriptionLoaded);
    QScrollBar* bar = bound.pane->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTextCursor selection(bound.pane->document());
    selection.setPosition(100);
    selection.setPosition(140, QTextCursor::KeepAnchor);
    bound.pane->setTextCursor(selection);
    bound.pane->setFocus();
    QTest::keyClick(bound.pane, Qt::Key_Escape);
    // Escape reloads once, scrolls back to the top and leaves the caret at 0 with no selection.
    QCOMPARE(loads.count(), 1);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bound.pane->textCursor().hasSelection());
    QCOMPARE(bound.pane->textCursor().position(), 0);

    // With the result closed, Esc does nothing.
    bound.results.close();
    QTest::keyClick(bound.pane, Qt::Key_Escape);
    // With the result closed there is nothing to reload.
    QCOMPARE(loads.count(), 1);
}

// A description of megabytes shows its beginning at once and lays out the rest between events,
// instead of holding the window until every line of it is placed.
void TestDescriptionPane::longTextIsLaidOutInSteps()
{
    Bound bound;
    QString body;
    // 40000 bold-headed paragraphs, far more than one pass of layout covers.
    for (int i = 0; i < 40000; ++i)
        body += QStringLiteral("{\\b Satır %1} uzun bir açıklama metni\\par ").arg(i);
    bound.add(u"uzun"_qs, rtf(body));
    bound.add(u"kısa"_qs, rtf(u"kısa"_qs));
    // A bound that holds the whole text (1.4 million characters, past the default one).
    bound.pane->setShownBound({2'000'000, RichText::ShownBound().paragraph});
    bound.show();
    bound.open();
    QVERIFY(!bound.results.locate(u"f_kelime"_qs, {u"uzun"_qs}, false));
    QCOMPARE(bound.headword(), u"uzun"_qs);
    const QTextDocument& document = *bound.pane->document();
    QVERIFY(document.blockCount() > 40000);
    QVERIFY(document.firstBlock().layout()->lineCount() > 0);
    // Right after opening the first paragraph is laid out and the last is not yet.
    QCOMPARE(document.lastBlock().layout()->lineCount(), 0);
    QCOMPARE(bound.pane->textCursor().position(), 0);
    QCOMPARE(bound.pane->verticalScrollBar()->value(), 0);

    // Between events the laid-out part grows, step by step, to the end: a timer that runs
    // between them sees it at the beginning, part of the way at least once, and at the end.
    QList<int> seen{laidOutBlocks(document)};
    QTimer betweenEvents;
    connect(&betweenEvents, &QTimer::timeout, [&] {
        const int laidOut = laidOutBlocks(document);
        if (laidOut != seen.last())
            seen.append(laidOut);
    });
    // A zero-interval timer runs once per pass of the event loop, so it samples the laid-out count
    // between layout steps.
    betweenEvents.start(0);
    // Layout of 40000 paragraphs may take long, so the wait allows 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(seen.last(), document.blockCount(), 60000);
    betweenEvents.stop();
    // At least three samples are needed: the start, at least one point part of the way, and the
    // end.
    QVERIFY2(seen.size() >= 3, qPrintable(u"laid out in %1 steps"_qs.arg(seen.size() - 1)));
    // The laid-out part never shrinks.
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

    // The other row replaces it whole.
    bound.results.first();
    QCOMPARE(bound.shown(), u"kısa"_qs);
}

void TestDescriptionPane::keysNeverChangeTheText_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << QKeySequence() << u"yazi 1"_qs;
    QTest::newRow("Enter") << QKeySequence(Qt::Key_Return) << QString();
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << QString();
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace) << QString();
    QTest::newRow("Tab") << QKeySequence(Qt::Key_Tab) << QString();
    QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X) << QString();
    QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V) << QString();
    QTest::newRow("Shift+Insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << QString();
}

void TestDescriptionPane::keysNeverChangeTheText()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"honey bee"_qs));
    bound.show();
    bound.open();
    // The clipboard holds text, so the paste keys have something they could paste.
    QGuiApplication::clipboard()->setText(u"yapıştırılan"_qs);
    bound.pane->setFocus();
    // Everything is selected, so any key that edits would replace the whole text.
    bound.pane->selectAll();
    if (keys.isEmpty())
        QTest::keyClicks(bound.pane, typed);
    else
        QTest::keySequence(bound.pane, keys);
    QCOMPARE(bound.shown(), u"honey bee"_qs);
    QVERIFY(!bound.pane->document()->isModified());
    // No key puts the result model into an editing state.
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
}

void TestDescriptionPane::keysSelectAndMoveTheCaret()
{
    Bound bound;
    bound.add(u"kitap"_qs, rtf(u"book, volume\\par second line"_qs));
    bound.show();
    bound.open();
    QVERIFY(bound.pane->document()->blockCount() >= 2);
    // A click puts the caret into the text, as a reader does before using the keys.
    QTest::mouseClick(bound.pane->viewport(), Qt::LeftButton, {},
                      bound.pane->cursorRect(QTextCursor(bound.pane->document())).center());
    QVERIFY(bound.pane->hasFocus());
    QCOMPARE(bound.pane->textCursor().position(), 0);

    QTest::keyClick(bound.pane, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(bound.pane->textCursor().selectedText(), u"book, volume"_qs);
    QTest::keyClick(bound.pane, Qt::Key_Down, Qt::ShiftModifier);
    // selectedText joins paragraphs with U+2029, the paragraph separator.
    QVERIFY(bound.pane->textCursor().selectedText().startsWith(u"book, volume\u2029second"_qs));
    QTest::keyClick(bound.pane, Qt::Key_Right);
    QVERIFY(!bound.pane->textCursor().hasSelection());
    // "book, volume\n" has 13 characters: the first line plus its separator, so Right leaves the
    // caret on the second line.
    QVERIFY(bound.pane->textCursor().position() > int(u"book, volume\n"_qs.size()));
    QTest::keyClick(bound.pane, Qt::Key_Home);
    QCOMPARE(bound.pane->textCursor().position(), int(u"book, volume\n"_qs.size()));
    // The caret is drawn where the keys put it.
    QVERIFY(bound.pane->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(!bound.pane->document()->isModified());
}

void TestDescriptionPane::hiddenPaneLoadsWhenShown()
{
    Bound bound;
    bound.add(u"a"_qs, rtf(u"birinci"_qs));
    bound.add(u"b"_qs, rtf(u"ikinci"_qs));
    QSignalSpy loads(bound.pane, &DescriptionPane::descriptionLoaded);
    bound.open();
    bound.results.moveBy(1);
    // While the window is hidden, row changes load nothing.
    QCOMPARE(loads.count(), 0);
    QVERIFY(!bound.pane->isLoaded());
    bound.show();
    // Showing the pane loads the current row, the second, once.
    QTRY_COMPARE(loads.count(), 1);
    QCOMPARE(bound.shown(), u"ikinci"_qs);
}

void TestDescriptionPane::doubleClickLoadsButNeverOpensTheViewer()
{
    Bound bound;
    bound.add(u"a"_qs, rtf(u"birinci kelime"_qs));
    ViewerSpy viewers(*bound.pane);
    QSignalSpy loads(bound.pane, &DescriptionPane::descriptionLoaded);
    bound.open();
    QVERIFY(!bound.pane->isLoaded());
    // Sent while hidden, before any paint could load it.
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A double-click delivered while hidden loads the description at once.
    QCoreApplication::sendEvent(bound.pane->viewport(), &press);
    QCOMPARE(loads.count(), 1);
    bound.show();
    QTest::mouseDClick(bound.pane->viewport(), Qt::LeftButton, {}, QPoint(8, 6));
    // The second double-click, on the shown pane, selects a word without loading again or opening
    // a viewer.
    QCOMPARE(loads.count(), 1);
    QCOMPARE(viewers.captions.size(), 0);
    QCOMPARE(bound.pane->textCursor().selectedText(), u"birinci"_qs);
}

void TestDescriptionPane::f2OpensTheViewer()
{
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"honey"_qs));
    bound.show();
    ViewerSpy viewers(*bound.pane);
    bound.pane->setFocus();
    // F2 opens the viewer even with no result open, under the default caption.
    QTest::keyClick(bound.pane, Qt::Key_F2);
    QCOMPARE(viewers.captions, QStringList{u"Edit Rich Text"_qs});
    bound.open();
    bound.pane->setViewerCaption(u"bal"_qs);
    QTest::keyClick(bound.pane, Qt::Key_F2);
    QCOMPARE(viewers.captions.last(), u"bal"_qs);
    QCOMPARE(viewers.texts.last(), u"honey"_qs);
    // A control whose menu lacks the viewer entry does not open it.
    bound.pane->setPopupOptions(bound.pane->popupOptions() & ~PopupOptions(PopupOption::Edit));
    QTest::keyClick(bound.pane, Qt::Key_F2);
    QCOMPARE(viewers.captions.size(), 2);
}

// The pane opens its viewer only through the opener that its window gave it.
void TestDescriptionPane::paneWithoutAnOpenerOpensNoViewer()
{
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"honey"_qs));
    bound.show();
    bound.open();
    bound.pane->setFocus();
    QTest::keyClick(bound.pane, Qt::Key_F2);
    // Without an opener set, F2 opens nothing, openViewer() returns false and focus stays on the
    // pane.
    QVERIFY(!bound.pane->openViewer());
    QVERIFY(bound.pane->hasFocus());
}

void TestDescriptionPane::textInset()
{
    Bound bound;
    bound.add(u"uzun"_qs, longDescription());
    bound.show();
    bound.open();
    const QRect pane = bound.pane->rect();
    const QRect text = bound.pane->viewport()->geometry();
    // The vertical scroll bar, when shown, sits between the text rectangle and the right edge.
    const int bar =
        bound.pane->verticalScrollBar()->isVisible() ? bound.pane->verticalScrollBar()->width() : 0;
    // The text area is inset 1 pixel on the left and 2 on the other sides, with no document margin
    // added.
    QCOMPARE(text.left(), 1);
    QCOMPARE(text.top(), 2);
    QCOMPARE(pane.right() - bar - text.right(), 2);
    QCOMPARE(pane.bottom() - text.bottom(), 2);
    QCOMPARE(bound.pane->document()->documentMargin(), 0.0);
    // Lines wrap at the text rectangle's right edge.
    QCOMPARE(bound.pane->document()->textWidth(), qreal(text.width()));
}

void TestDescriptionPane::links_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("pressOnLink");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("opened");
    // Only a left press and release both on the link open it through the shell; a press elsewhere,
    // a right click, or a file link open nothing.
    const QString web = rtf(u"bak: https://tdk.gov.tr/sozluk ve devamı"_qs);
    QTest::newRow("press and release on the link")
        << web << u"https://tdk.gov.tr/sozluk"_qs << true << Qt::LeftButton
        << QStringList{u"https://tdk.gov.tr/sozluk"_qs};
    QTest::newRow("press elsewhere, release on the link")
        << web << u"https://tdk.gov.tr/sozluk"_qs << false << Qt::LeftButton << QStringList();
    QTest::newRow("right click on the link")
        << web << u"https://tdk.gov.tr/sozluk"_qs << true << Qt::RightButton << QStringList();
    QTest::newRow("file link stays inert")
        << rtf(u"dosya file:///etc/passwd burada"_qs) << u"file:///etc/passwd"_qs << true
        << Qt::LeftButton << QStringList();
}

void TestDescriptionPane::links()
{
    QFETCH(QString, description);
    QFETCH(QString, link);
    QFETCH(bool, pressOnLink);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, opened);
    Bound bound;
    bound.add(u"bağ"_qs, description);
    bound.show();
    bound.open();
    QWidget* viewport = bound.pane->viewport();
    const QPoint onLink = linkPoint(*bound.pane, link);
    QCOMPARE(bound.pane->anchorAt(onLink), link);
    const QPoint away = linkPoint(*bound.pane, bound.shown().left(3));
    // The press is made either on the link or on the first three characters of the text.
    QTest::mousePress(viewport, button, {}, pressOnLink ? onLink : away);
    QTest::mouseMove(viewport, onLink);
    QTest::mouseRelease(viewport, button, {}, onLink);
    QCOMPARE(bound.shell.opened, opened);
    // Every release clears the mark: a release alone afterwards opens nothing.
    bound.shell.opened.clear();
    // A release alone after the first one opens nothing.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onLink);
    QCOMPARE(bound.shell.opened, QStringList());
}

void TestDescriptionPane::rightClickMenu_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("nothing selected") << false;
    QTest::newRow("text selected") << true;
}

void TestDescriptionPane::rightClickMenu()
{
    QFETCH(bool, selected);
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"honey bee"_qs));
    bound.show();
    bound.open();
    QGuiApplication::clipboard()->setText(u"pano"_qs);
    // Selects the first five characters, "honey".
    if (selected)
        bound.select(0, 5);
    const QTextCursor before = bound.pane->textCursor();
    QTest::mouseClick(bound.pane->viewport(), Qt::RightButton, {}, QPoint(40, 6));
    QTRY_VERIFY(bound.menu()->isVisible());
    QCOMPARE(bound.pane->popupMenu()->visibleCaptions(),
             (QStringList{u"&View"_qs, u"-"_qs, u"Cu&t"_qs, u"&Copy"_qs, u"&Paste"_qs, u"-"_qs,
                          u"Fin&d"_qs}));
    // The pane is read-only, so Cut and Paste stay disabled even with text on the clipboard; Copy
    // follows the selection; View and Find are always enabled here.
    QVERIFY(bound.enabled(PopupEntry::Edit));
    QVERIFY(!bound.enabled(PopupEntry::Cut));
    QCOMPARE(bound.enabled(PopupEntry::Copy), selected);
    QVERIFY(!bound.enabled(PopupEntry::Paste));
    QVERIFY(bound.enabled(PopupEntry::Find));
    bound.menu()->close();
    // The caret and the selection stay where they were.
    QCOMPARE(bound.pane->textCursor().anchor(), before.anchor());
    // The right click at (40, 6) does not move the caret or change the selection.
    QCOMPARE(bound.pane->textCursor().position(), before.position());
}

void TestDescriptionPane::rightReleaseWithoutPressShowsNoMenu()
{
    Bound bound;
    bound.show();
    // Only a release, with no press before it.
    QTest::mouseRelease(bound.pane->viewport(), Qt::RightButton, {}, QPoint(20, 6));
    QCoreApplication::processEvents();
    QVERIFY(!bound.menu()->isVisible());
}

void TestDescriptionPane::menuKeysOpenAtTheTopLeft_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("menu key") << QKeyCombination(Qt::Key_Menu);
    QTest::newRow("Shift+F10") << QKeyCombination(Qt::SHIFT | Qt::Key_F10);
}

void TestDescriptionPane::menuKeysOpenAtTheTopLeft()
{
    QFETCH(QKeyCombination, key);
    Bound bound;
    bound.show();
    bound.pane->setFocus();
    QTest::keyClick(bound.pane, key.key(), key.keyboardModifiers());
    QTRY_VERIFY(bound.menu()->isVisible());
    // The keyboard opens the menu at the pane's top-left corner.
    QCOMPARE(bound.menu()->pos(), bound.pane->mapToGlobal(QPoint(0, 0)));
    bound.menu()->close();
}

void TestDescriptionPane::menuEntriesAct()
{
    Bound bound;
    bound.add(u"bal"_qs, rtf(u"{\\b honey} bee"_qs));
    bound.show();
    bound.open();
    ViewerSpy viewers(*bound.pane);
    // Nine characters: "honey bee".
    bound.select(0, 9);
    bound.pane->showPopupMenu(bound.pane->mapToGlobal(QPoint(10, 10)));
    bound.pane->popupMenu()->action(PopupEntry::Copy)->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), u"honey bee"_qs);
    // The copy carries an RTF form besides plain text, and it keeps the bold.
    QVERIFY(copied->data(RichText::RtfMimeType).contains("\\b"));
    bound.pane->popupMenu()->action(PopupEntry::Edit)->trigger();
    QCOMPARE(viewers.captions.size(), 1);
    bound.pane->popupMenu()->action(PopupEntry::Find)->trigger();
    QVERIFY(bound.pane->find()->dialog()->isVisible());
    // Find opens a modeless dialog filled with the selected text.
    QVERIFY(!bound.pane->find()->dialog()->isModal());
    QCOMPARE(bound.pane->find()->dialog()->findText(), u"honey bee"_qs);
    bound.menu()->close();
}

void TestDescriptionPane::pasteKeysSwallowedWithNothingToPaste()
{
    Bound bound;
    bound.show();
    bound.pane->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(bound.pane, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(bound.pane, Qt::Key_Insert, Qt::ShiftModifier);
    // With an empty clipboard, Ctrl+V and Shift+Insert are swallowed by the pane: neither reaches
    // the window.
    QCOMPARE(bound.window.keys, QList<QKeyCombination>());
    // Keys that the pane does not handle still reach its window.
    QTest::keyClick(bound.pane, Qt::Key_F5);
    QCOMPARE(bound.window.keys, QList<QKeyCombination>{QKeyCombination(Qt::Key_F5)});
}

void TestDescriptionPane::findThroughTheDialog_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("starts");
    // "İSTANBUL ve istanbul, Istanbul" as the pane shows it; -1 is "No more matches found".
    QTest::newRow("any case, caret at the start")
        << u"istanbul"_qs << false << QList<int>{12, 22, 0, -1, 12};
    // Matching case finds only the lowercase word at 12.
    QTest::newRow("match case") << u"istanbul"_qs << true << QList<int>{12, -1, 12};
    QTest::newRow("dotless ı finds I") << u"ıstanbul"_qs << false << QList<int>{12, 22, 0, -1};
}

void TestDescriptionPane::findThroughTheDialog()
{
    QFETCH(QString, word);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, starts);
    Bound bound;
    bound.add(u"şehir"_qs, rtf(u"\\'ddSTANBUL ve istanbul, Istanbul"_qs));
    bound.show();
    bound.open();
    bound.pane->find()->openDialog();
    QVERIFY(bound.pane->find()->dialog()->isVisible());
    for (int expected : starts) {
        const int shownBefore = bound.messages.shownCount();
        // The message box is answered in advance, so "No more matches found" does not wait for
        // input.
        bound.messages.setNextAnswer(MessageBox::Ok);
        bound.pane->find()->findNext(word, {matchCase, false});
        const QTextCursor selection = bound.pane->textCursor();
        if (expected < 0) {
            QCOMPARE(bound.messages.shownCount(), shownBefore + 1);
            QCOMPARE(bound.messages.lastShown().text, u"No more matches found"_qs);
            QCOMPARE(bound.messages.lastShown().buttons, int(MessageBox::Ok));
        } else {
            QCOMPARE(bound.messages.shownCount(), shownBefore);
            QCOMPARE(selection.selectionStart(), expected);
            // Each match selects as many characters as the word has.
            QCOMPARE(selection.selectedText().size(), word.size());
        }
    }
}

void TestDescriptionPane::descriptionPastTheBound_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("paragraphs"); // shown before the cut notice
    // With a bound of 12 characters, "kitap defter kalem silgi" is cut to "kitap defter", its
    // first 12.
    QTest::newRow("plain text, one paragraph")
        << u"kitap defter kalem silgi"_qs << QStringList{u"kitap defter"_qs};
    QTest::newRow("RTF without a paragraph mark")
        << rtf(u"kitap defter kalem silgi"_qs) << QStringList{u"kitap defter"_qs};
    // The cut falls inside the second paragraph: 5 characters of "kitap", then 6 of "defter" with
    // the paragraph break counted.
    QTest::newRow("RTF, cut in the second of three paragraphs")
        << rtf(u"kitap\\par defter kalem silgi\\par bal"_qs)
        << QStringList{u"kitap"_qs, u"defter"_qs};
}

// Past its bound the pane shows the description's beginning and the cut notice, without
// changing the stored value; find, copy and the viewer see what the pane shows.
void TestDescriptionPane::descriptionPastTheBound()
{
    QFETCH(QString, value);
    QFETCH(QStringList, paragraphs);
    Bound bound;
    bound.pane->setShownBound({12, 100});
    bound.add(u"uzun"_qs, value);
    bound.show();
    bound.open();
    const QTextDocument& document = *bound.pane->document();
    QStringList shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        shown.append(block.text());
    // The cut notice follows as a paragraph of its own.
    QCOMPARE(shown, paragraphs + QStringList{RichText::cutNotice(12)});
    QVERIFY(bound.pane->isReadOnly());
    QVERIFY(!document.isModified());
    // The stored value stays whole.
    QCOMPARE(bound.results.fieldValue(u"f_aciklama"_qs).toString(), value);

    // Find: what is shown is found, what was cut is not.
    bound.messages.setNextAnswer(MessageBox::Ok);
    const int messages = bound.messages.shownCount();
    // "silgi" was cut off, so find reports no match.
    bound.pane->find()->findNext(u"silgi"_qs, {false, false});
    QCOMPARE(bound.messages.shownCount(), messages + 1);
    QCOMPARE(bound.messages.lastShown().text, u"No more matches found"_qs);
    // The notice is part of the shown text, so its words can be found.
    bound.pane->find()->findNext(u"gösterilmedi"_qs, {false, false});
    QCOMPARE(bound.pane->textCursor().selectedText(), u"gösterilmedi"_qs);

    // Copy: the text as shown, the notice with it.
    bound.pane->selectAll();
    bound.pane->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), bound.pane->toPlainText());
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(RichText::cutNotice(12)));

    // The viewer shows the same, cut at the same place.
    ViewerSpy viewers(*bound.pane);
    QVERIFY(bound.pane->openViewer());
    QCOMPARE(viewers.texts, QStringList{bound.shown()});
}

// A one-paragraph description just past the program's own bound, in a shown pane: cut, in
// paragraphs no longer than the limit, laid out from its beginning.
void TestDescriptionPane::oneParagraphPastTheRealBound()
{
    const RichText::ShownBound real;
    QString text;
    // Grows by 7-character words until past the default bound, then cuts to one character over it.
    while (text.size() <= real.characters)
        text += u"kelime "_qs;
    text.truncate(real.characters + 1);
    Bound bound;
    bound.add(u"uzun"_qs, text);
    bound.show();
    bound.open();
    const QTextDocument& document = *bound.pane->document();
    QCOMPARE(document.lastBlock().text(), RichText::cutNotice(real.characters));
    // One long paragraph is split into pieces of at most the paragraph limit, so there are more
    // blocks than characters divided by that limit.
    QVERIFY(document.blockCount() > real.characters / real.paragraph);
    // length() counts the block's separator, hence the - 1.
    QVERIFY(document.firstBlock().length() - 1 <= real.paragraph);
    QVERIFY(document.firstBlock().layout()->lineCount() > 0);
    // Repainting after the cut must run without failing the test.
    bound.pane->repaint();
}

void TestDescriptionPane::colouredTextReadsOnThePalette_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("short") << 0;
    // Large values go into a new document.
    QTest::newRow("large") << 40 * 1024;
}

// Under a dark palette coloured text is shown readably, while copy and the viewer keep its own
// colours; under a light one it keeps them exactly.
void TestDescriptionPane::colouredTextReadsOnThePalette()
{
    QFETCH(int, length);
    Bound bound;
    bound.add(u"defter"_qs, navyDescription(u"defter"_qs, length));
    bound.add(u"kitap"_qs, navyDescription(u"kitap"_qs, length));
    bound.show();
    bound.open();
    const int link = bound.shown().indexOf(u"http"_qs);
    QCOMPARE(shownColour(*bound.pane, 0), kNavy);
    // Under the default palette the headword keeps its navy and the link is shown in pure blue.
    QCOMPARE(shownColour(*bound.pane, link), QColor(0, 0, 0xff));

    // A palette that changes under a shown description, and a description loaded under it.
    bound.pane->setPalette(darkPalette());
    // Under the dark palette the shown headword and link must both reach readable contrast against
    // the viewport's background.
    const auto readable = [&bound](int position) {
        return RichText::contrastRatio(shownColour(*bound.pane, position),
                                       paneBackground(*bound.pane)) >= RichText::ReadableContrast;
    };
    QVERIFY(readable(0));
    QVERIFY(readable(link));
    bound.results.moveBy(1);
    QCOMPARE(bound.headword(), u"kitap"_qs);
    // A description loaded under the dark palette is made readable in the same way.
    QVERIFY(bound.pane->isLoaded());
    QVERIFY(readable(0));
    QVERIFY(readable(link));

    bound.select(0, 5);
    bound.pane->copy();
    // Copying keeps the headword's own navy in the RTF, and the pane's own document still holds
    // navy.
    QVERIFY(QGuiApplication::clipboard()
                ->mimeData()
                ->data(RichText::RtfMimeType)
                .contains("\\red0\\green0\\blue128"));
    QCOMPARE(colourAt(*bound.pane->ownDocument(), 0), kNavy);
    // The next description's selection is copied from its own text, not from the one before.
    bound.results.moveBy(-1);
    QCOMPARE(bound.headword(), u"defter"_qs);
    // Six characters: "defter", the headword of the row now shown.
    bound.select(0, 6);
    bound.pane->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"defter"_qs);

    // Back under a light palette the original colours return exactly.
    bound.pane->setPalette(QPalette());
    QCOMPARE(shownColour(*bound.pane, 0), kNavy);
    QCOMPARE(shownColour(*bound.pane, link), QColor(0, 0, 0xff));
}

QTEST_MAIN(TestDescriptionPane)
#include "tst_descriptionpane.moc"
