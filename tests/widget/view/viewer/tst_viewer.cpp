/*
 * Drives the description viewer window that a DescriptionPane opens on its current result row,
 * through a test fixture that stands in for the program window. Viewer binds a result holding a
 * formatted "kitap" entry and an empty "boş" entry, and shows a pane in a window. It then installs
 * a modal runner, so each test script works the open viewer and closes it before openViewer
 * returns. PdfDialogs replaces the real print and page-setup dialogs: printing goes to a PDF file
 * in a temporary folder, and each margin the page setup was shown is recorded. External pdfinfo
 * and pdftoppm count the pages and render them. The tests cover the title, the ways to close,
 * read-only keys, the enabled commands, find, copy, the cut notice, placement, and whether print
 * settings and margins return to the pane. They also check that zoom and a dark palette leave
 * printed pages and copied RTF unchanged.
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
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// RTF source for the "kitap" entry, with a bold headword and two paragraphs; kKitapShown is the
// plain text the viewer must show for it.
const QString kKitap = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\\pard\\f0\\fs16 "
    "{\\b kitap} isim. \\'ddSTANBUL'da bas\\'fdld\\'fd.\\par ikinci sat\\'fdr\\par}");
const QString kKitapShown = QStringLiteral("kitap isim. İSTANBUL'da basıldı. ikinci satır");

// Returns an empty array when the file cannot be opened; the tests compare bytes before and after
// to prove the database file was untouched.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Print dialogs that print to a PDF file and remember the margins they were shown.
class PdfDialogs : public PrintDialogs {
public:
    // The PDF file name is set even when the answer is no; with no, the caller is expected not to
    // print, so no file appears.
    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        return answer;
    }
    // Records the left margin the dialog was shown before any change, then, when answering yes,
    // replaces it with newLeftMargin, as a user edit would.
    bool pageSetup(QPrinter&, PrintMarginSet& inches, QWidget*) override
    {
        shownLeftMargins.append(inches.left);
        if (answer)
            inches.left = newLeftMargin;
        return answer;
    }
    QString pdf() const { return folder.filePath(u"yazdir.pdf"_qs); }
    // Runs pdfinfo with a 30-second limit and parses the number after the six-character "Pages:"
    // prefix; returns -1 if the tool fails, times out or prints no such line.
    int pdfPages() const
    {
        QProcess info;
        info.start(u"pdfinfo"_qs, {pdf()});
        if (!info.waitForFinished(30000) || info.exitCode() != 0)
            return -1;
        for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        }
        return -1;
    }

    // Both dialogs answer with this flag; tests flip it to simulate cancelling.
    bool answer = true;
    double newLeftMargin = 0.5;
    QList<double> shownLeftMargins;
    // Owns the folder, so the PDF and rendered pages are removed when the fixture is destroyed.
    QTemporaryDir folder;
};

// A description pane on a result, in a shown window, and the viewer runs that tests script.
struct Viewer : BoundResult {
    Viewer()
    {
        // Two entries: a formatted one, and one with a null description for the empty-text cases.
        add(u"kitap"_qs, kKitap);
        add(u"boş"_qs, QString());
        auto* layout = new QVBoxLayout(&window);
        pane = new DescriptionPane(shell, messages);
        // The opener hands the viewer the PdfDialogs and the runner that open() sets, so no real
        // dialog or event loop blocks the test.
        pane->setViewerOpener([this](DescriptionPane& opened) {
            return DescriptionViewer::open(opened, printDialogs, m_runner);
        });
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        pane->setFont(font);
        layout->addWidget(pane);
        // Wired as the window wires it: the pane shows each new current row.
        pane->setModel(&results);
        QObject::connect(&results, &ResultModel::currentRowChanged, pane,
                         [this] { pane->showCurrentRow(); });
        window.resize(480, 300);
        window.show();
        // Key clicks and geometry checks need a window that is really on screen, so failure to
        // expose it aborts the run.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not shown");
        BoundResult::open();
        // Makes "kitap" the current row, which the connection above shows in the pane.
        results.locate(u"f_kelime"_qs, {u"kitap"_qs}, false);
    }
    // Opens the viewer; the script works the window while it is open and closes it.
    bool open(const std::function<void(DescriptionViewer&)>& script)
    {
        // The runner captures the script by reference; this is sound only because it runs inside
        // the openViewer call below, while the script still exists.
        m_runner = [&](DescriptionViewer& form) {
            form.show();
            if (!QTest::qWaitForWindowExposed(&form))
                qFatal("the viewer was not shown");
            ++openings;
            script(form);
            // A form left open counts as Rejected; a closed one reports its own result, which the
            // tests expect to be Accepted however it was closed.
            return form.isVisible() ? int(QDialog::Rejected) : form.result();
        };
        return pane->openViewer();
    }
    static QString shown(const DescriptionViewer& form)
    {
        return RichText::documentPlainText(*form.textArea()->document());
    }
    static QStringList menuTitles(const DescriptionViewer& form)
    {
        QStringList titles;
        // Only visible menu-bar entries are listed, so hidden menus do not appear in the expected
        // titles.
        for (QAction* action : form.menuBar()->actions()) {
            if (action->isVisible())
                titles.append(action->text());
        }
        return titles;
    }

    RecordingShell shell;
    AnsweringMessageBox messages;
    PdfDialogs printDialogs;
    QWidget window;
    DescriptionPane* pane = nullptr;
    int openings = 0;

private:
    // Assigned anew by each open() call.
    DescriptionViewer::ModalRunner m_runner;
};

} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void showsThePaneFormattedFromTheBeginning();
    void titleNamesTheHeadword_data();
    void titleNamesTheHeadword();
    void everyCloseCountsAsOk_data();
    void everyCloseCountsAsOk();
    void keysNeverChangeTheText_data();
    void keysNeverChangeTheText();
    void enabledStatesFollowTheText();
    void findWithTurkishLettersAndFindNext();
    void copyPutsTheSelectionOnTheClipboard();
    void cutDescriptionFoundAndCopiedAsShown_data();
    void cutDescriptionFoundAndCopiedAsShown();
    void textAreaMenuAndF2();
    void placementOverTheGivenBounds();
    void printSettingsComeBackToThePane();
    void printsTheWholeTextToTheChosenPrinter();
    void pageSetupMarginsSurviveReopening();
    void printsAndCopiesAtTheTextsOwnSizes_data();
    void printsAndCopiesAtTheTextsOwnSizes();
    void printsAndCopiesTheTextsOwnColours();
};

void TestViewer::showsThePaneFormattedFromTheBeginning()
{
    Viewer viewer;
    viewer.pane->setViewerCaption(u"kitap"_qs);
    const bool ok = viewer.open([&](DescriptionViewer& form) {
        QCOMPARE(form.windowTitle(), u"kitap"_qs);
        QCOMPARE(Viewer::shown(form), kKitapShown);
        const QTextCharFormat first =
            form.textArea()->document()->begin().begin().fragment().charFormat();
        QVERIFY(first.fontWeight() >= QFont::Bold);
        QCOMPARE(form.textArea()->textCursor().position(), 0);
        QVERIFY(form.textArea()->isReadOnly());
        // Only File and Edit are visible in the menu bar.
        QCOMPARE(Viewer::menuTitles(form), (QStringList{u"&File"_qs, u"&Edit"_qs}));
        QStringList file;
        for (QAction* action : form.fileMenu()->actions())
            file.append(action->isSeparator() ? u"-"_qs : action->text());
        QCOMPARE(file, (QStringList{u"&Print"_qs, u"Page Set&up"_qs, u"-"_qs, u"E&xit"_qs}));
        QCOMPARE(form.action(ViewerCommand::Print)->shortcut(), QKeySequence(u"Ctrl+P"_qs));
        QVERIFY(!form.action(ViewerCommand::Print)->icon().isNull());
        QCOMPARE(form.focusWidget(), form.textArea());
        form.close();
    });
    // Closing with the close box still makes openViewer return true.
    QVERIFY(ok);
    QCOMPARE(viewer.openings, 1);
}

void TestViewer::titleNamesTheHeadword_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("title");
    QTest::newRow("headword") << u"kitap"_qs << u"kitap"_qs;
    QTest::newRow("blank headword") << u"  "_qs << u"  "_qs;
    // The window system would name an untitled window after the executable.
    QTest::newRow("empty headword") << QString() << u"Kavrel"_qs;
}

void TestViewer::titleNamesTheHeadword()
{
    QFETCH(QString, headword);
    QFETCH(QString, title);
    Viewer viewer;
    viewer.pane->setViewerCaption(headword);
    const bool ok = viewer.open([&](DescriptionViewer& form) {
        QCOMPARE(form.windowTitle(), title);
        QCOMPARE(form.windowHandle()->title(), title);
        form.close();
    });
    QVERIFY(ok);
}

void TestViewer::everyCloseCountsAsOk_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << u"esc"_qs;
    QTest::newRow("Exit") << u"exit"_qs;
    QTest::newRow("close box") << u"close"_qs;
    QTest::newRow("Ctrl+S") << u"save"_qs;
}

void TestViewer::everyCloseCountsAsOk()
{
    QFETCH(QString, how);
    Viewer viewer;
    // The file bytes, pane text and message count taken here must all be the same after the viewer
    // closes.
    const QByteArray before = fileBytes(viewer.fixture.path());
    const QString paneText = RichText::documentPlainText(*viewer.pane->document());
    const int shownBefore = viewer.messages.shownCount();
    const bool ok = viewer.open([&](DescriptionViewer& form) {
        // Esc, File > Exit (the file menu's last action), the close box and Ctrl+S must each close
        // the viewer and leave open() returning true.
        if (how == u"esc")
            QTest::keyClick(form.textArea(), Qt::Key_Escape);
        else if (how == u"exit")
            form.fileMenu()->actions().last()->trigger();
        else if (how == u"close")
            form.close();
        else
            QTest::keyClick(form.textArea(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    });
    QVERIFY(ok);
    QCOMPARE(viewer.messages.shownCount(), shownBefore);
    QCOMPARE(RichText::documentPlainText(*viewer.pane->document()), paneText);
    QCOMPARE(viewer.results.state(), ResultModel::State::Browse);
    QCOMPARE(viewer.headword(), u"kitap"_qs);
    // The result and connection are closed before the file is reread, so its bytes are compared
    // with nothing still held open.
    viewer.results.close();
    viewer.connection.close();
    QCOMPARE(fileBytes(viewer.fixture.path()), before);
}

void TestViewer::keysNeverChangeTheText_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("letter") << QKeyCombination(Qt::Key_A);
    QTest::newRow("Enter") << QKeyCombination(Qt::Key_Return);
    QTest::newRow("Tab") << QKeyCombination(Qt::Key_Tab);
    QTest::newRow("Delete") << QKeyCombination(Qt::Key_Delete);
    QTest::newRow("Backspace") << QKeyCombination(Qt::Key_Backspace);
    QTest::newRow("Ctrl+X") << QKeyCombination(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Ctrl+V") << QKeyCombination(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Ctrl+H") << QKeyCombination(Qt::CTRL | Qt::Key_H);
    QTest::newRow("Ctrl+Z") << QKeyCombination(Qt::CTRL | Qt::Key_Z);
}

void TestViewer::keysNeverChangeTheText()
{
    QFETCH(QKeyCombination, key);
    Viewer viewer;
    // A clipboard text gives Ctrl+V something to paste, and selecting everything gives Delete,
    // Backspace and Ctrl+X something to remove, so a failure would show in the text.
    QGuiApplication::clipboard()->setText(u"pano"_qs);
    viewer.open([&](DescriptionViewer& form) {
        form.textArea()->selectAll();
        QTest::keyClick(form.textArea(), key.key(), key.keyboardModifiers());
        QCOMPARE(Viewer::shown(form), kKitapShown);
        QVERIFY(!form.textArea()->document()->isModified());
        QVERIFY(form.isVisible());
        // Tab and Enter belong to the text area: the focus stays.
        QCOMPARE(form.focusWidget(), form.textArea());
        form.close();
    });
}

void TestViewer::enabledStatesFollowTheText()
{
    Viewer viewer;
    const auto enabled = [](DescriptionViewer& form) {
        QList<ViewerCommand> on;
        // States are refreshed first, so the list reflects the current selection rather than a
        // stale one.
        form.refreshEditStates();
        for (ViewerCommand command :
             {ViewerCommand::Undo, ViewerCommand::Redo, ViewerCommand::Cut, ViewerCommand::Copy,
              ViewerCommand::Paste, ViewerCommand::Clear, ViewerCommand::SelectAll,
              ViewerCommand::Find, ViewerCommand::FindNext, ViewerCommand::Replace}) {
            if (form.action(command)->isEnabled())
                on.append(command);
        }
        return on;
    };
    viewer.open([&](DescriptionViewer& form) {
        // With no selection only Select All and Find are on; the read-only text keeps Undo, Cut,
        // Paste, Clear and Replace off even after a selection is made.
        QCOMPARE(enabled(form), (QList{ViewerCommand::SelectAll, ViewerCommand::Find}));
        QTest::keyClick(form.textArea(), Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects exactly the shown text, so its length equals kKitapShown's.
        QCOMPARE(form.textArea()->textCursor().selectedText().size(), kKitapShown.size());
        QCOMPARE(enabled(form),
                 (QList{ViewerCommand::Copy, ViewerCommand::SelectAll, ViewerCommand::Find}));
        form.close();
    });
    viewer.results.locate(u"f_kelime"_qs, {u"boş"_qs}, false);
    viewer.open([&](DescriptionViewer& form) {
        QCOMPARE(Viewer::shown(form), QString());
        // The empty entry enables nothing, and the shortcut of a disabled Find does not open the
        // dialog.
        QCOMPARE(enabled(form), QList<ViewerCommand>());
        // Disabled commands' keys do nothing.
        QTest::keyClick(form.textArea(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!form.textArea()->find()->dialog()->isVisible());
        form.close();
    });
}

void TestViewer::findWithTurkishLettersAndFindNext()
{
    Viewer viewer;
    viewer.open([&](DescriptionViewer& form) {
        QVERIFY(!form.action(ViewerCommand::FindNext)->isEnabled());
        QTest::keyClick(form.textArea(), Qt::Key_F, Qt::ControlModifier);
        FindDialog* dialog = form.textArea()->find()->dialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // Lowercase "istanbul" must find the dotted capital in the text, so matching follows
        // Turkish case rules.
        dialog->setFindText(u"istanbul"_qs);
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(form.textArea()->textCursor().selectedText(), u"İSTANBUL"_qs);
        form.refreshEditStates();
        QVERIFY(form.action(ViewerCommand::FindNext)->isEnabled());
        // F3 searches again: the only match wraps to itself and the cycle ends.
        viewer.messages.setNextAnswer(MessageBox::Ok);
        const int shown = viewer.messages.shownCount();
        QTest::keyClick(form.textArea(), Qt::Key_F3);
        QCOMPARE(viewer.messages.shownCount(), shown + 1);
        QCOMPARE(viewer.messages.lastShown().text, u"No more matches found"_qs);
        dialog->close();
        form.close();
    });
}

void TestViewer::copyPutsTheSelectionOnTheClipboard()
{
    Viewer viewer;
    viewer.open([&](DescriptionViewer& form) {
        QGuiApplication::clipboard()->setText(u"önceki"_qs);
        QTest::keyClick(form.textArea(), Qt::Key_C, Qt::ControlModifier);
        // Copy with no selection leaves the clipboard as it was.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"önceki"_qs);
        QTextCursor cursor(form.textArea()->document());
        cursor.setPosition(0);
        // Selecting positions 0 to 5 covers the headword, so the clipboard gets exactly "kitap".
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        form.textArea()->setTextCursor(cursor);
        QTest::keyClick(form.textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"kitap"_qs);
        form.close();
    });
}

void TestViewer::cutDescriptionFoundAndCopiedAsShown_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain text") << u"kitap defter kalem silgi"_qs;
    // The same cut applies to plain text and to RTF that has no paragraph mark.
    QTest::newRow("RTF without a paragraph mark")
        << u"{\\rtf1\\ansi\\pard kitap defter kalem silgi}"_qs;
}

// A description past the pane's bound: the viewer shows what the pane shows, the cut notice
// last, and its find and copy act on that.
void TestViewer::cutDescriptionFoundAndCopiedAsShown()
{
    QFETCH(QString, value);
    Viewer viewer;
    viewer.add(u"uzun"_qs, value);
    // With bound 12 the pane shows "kitap defter " and then cutNotice(12).
    viewer.pane->setShownBound({12, 100});
    viewer.results.close();
    viewer.BoundResult::open();
    QVERIFY(!viewer.results.locate(u"f_kelime"_qs, {u"uzun"_qs}, false));
    QCOMPARE(viewer.headword(), u"uzun"_qs);
    const QString paneShows = RichText::documentPlainText(*viewer.pane->document());
    QCOMPARE(paneShows, u"kitap defter "_qs + RichText::cutNotice(12));
    viewer.open([&](DescriptionViewer& form) {
        QCOMPARE(Viewer::shown(form), paneShows);
        QCOMPARE(form.textArea()->document()->lastBlock().text(), RichText::cutNotice(12));

        QTest::keyClick(form.textArea(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.textArea(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), form.textArea()->toPlainText());
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(RichText::cutNotice(12)));

        viewer.messages.setNextAnswer(MessageBox::Ok);
        const int messages = viewer.messages.shownCount();
        // "silgi" lies past the cut, so it is not found and the notice appears; "defter" lies
        // before it and is selected.
        form.textArea()->find()->findNext(u"silgi"_qs, {false, false});
        QCOMPARE(viewer.messages.shownCount(), messages + 1);
        QCOMPARE(viewer.messages.lastShown().text, u"No more matches found"_qs);
        form.textArea()->find()->findNext(u"defter"_qs, {false, false});
        QCOMPARE(form.textArea()->textCursor().selectedText(), u"defter"_qs);
        form.close();
    });
    // The viewer opened once, so neither find nor copy reopened it.
    QCOMPARE(viewer.openings, 1);
}

void TestViewer::textAreaMenuAndF2()
{
    Viewer viewer;
    viewer.open([&](DescriptionViewer& form) {
        DescriptionPane& text = *form.textArea();
        text.showPopupMenu(text.mapToGlobal(QPoint(5, 5)));
        // The text area's context menu offers exactly Cut, Copy and Paste.
        QCOMPARE(text.popupMenu()->visibleCaptions(),
                 (QStringList{u"Cu&t"_qs, u"&Copy"_qs, u"&Paste"_qs}));
        text.popupMenu()->menu()->close();
        // F2 inside the viewer neither closes it nor opens a second viewer, as the count of one
        // shows.
        QTest::keyClick(&text, Qt::Key_F2);
        QVERIFY(form.isVisible());
        form.close();
    });
    QCOMPARE(viewer.openings, 1);
}

void TestViewer::placementOverTheGivenBounds()
{
    Viewer viewer;
    viewer.pane->setViewerPosition({120, 80, 492, 548});
    viewer.open([&](DescriptionViewer& form) {
        // An explicit position is used as the outer frame, borders included.
        QCOMPARE(form.frameGeometry(), QRect(120, 80, 492, 548));
        form.close();
    });
    // With no position the frame is 610 by 455 and centred across the work area; on a 1920-wide
    // area its left is (1920-610)/2 = 655.
    viewer.pane->setViewerPosition({});
    viewer.open([&](DescriptionViewer& form) {
        const QRect work = form.screen()->availableGeometry();
        QCOMPARE(form.frameGeometry().size(), QSize(610, 455));
        QCOMPARE(form.frameGeometry().left(), work.left() + (work.width() - 610) / 2);
        form.close();
    });
}

void TestViewer::printSettingsComeBackToThePane()
{
    Viewer viewer;
    viewer.open([&](DescriptionViewer& form) {
        // The default left margin is one inch.
        QCOMPARE(form.textArea()->viewerSettings().printMargins.left, 1.0);
        PrintMarginSet margins = form.textArea()->viewerSettings().printMargins;
        margins.left = 0.5;
        form.textArea()->setPrintMargins(margins);
        form.textArea()->setPaperSize(QPageSize(QPageSize::A5));
        form.close();
    });
    // Margin and paper changes made in the viewer belong to the pane once the viewer closes, and a
    // reopened viewer starts from them.
    QCOMPARE(viewer.pane->viewerSettings().printMargins.left, 0.5);
    QCOMPARE(viewer.pane->viewerSettings().paperSize, QPageSize(QPageSize::A5));
    viewer.open([&](DescriptionViewer& form) {
        QCOMPARE(form.textArea()->viewerSettings().printMargins.left, 0.5);
        form.close();
    });
}

namespace {

// Gives the viewer's entry 150 lines of description, more than one page holds.
void describeAtLength(Viewer& viewer)
{
    QString senses;
    // Each line ends with an RTF paragraph mark, giving 150 paragraphs.
    for (int n = 1; n <= 150; ++n)
        senses += QStringLiteral("%1. anlam, uzun bir açıklama satırı\\par ").arg(n);
    viewer.fixture.exec(QStringLiteral("update %1 set f_aciklama = '{\\rtf1\\ansi %2}' "
                                       "where f_kelime = 'kitap'")
                            .arg(BoundResult::kTable, senses));
    // The result is reopened and the row relocated so the pane picks up the updated description.
    viewer.results.close();
    viewer.BoundResult::open();
    viewer.results.locate(u"f_kelime"_qs, {u"kitap"_qs}, false);
}

// Gives the viewer's entry a large navy headword.
void describeInNavy(Viewer& viewer)
{
    viewer.fixture.exec(
        QStringLiteral(
            "update %1 set f_aciklama = '{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue128;}"
            "\\cf1\\b\\fs72 KITAP\\par}' where f_kelime = 'kitap'")
            .arg(BoundResult::kTable));
    viewer.results.close();
    viewer.BoundResult::open();
    viewer.results.locate(u"f_kelime"_qs, {u"kitap"_qs}, false);
}

// The first page of a PDF file as a picture.
QImage firstPage(const QString& pdf, const QTemporaryDir& folder)
{
    const QString prefix = folder.filePath(u"sayfa"_qs);
    QProcess render;
    // Renders only page 1, at 100 dots per inch, into one PNG named prefix plus ".png".
    render.start(u"pdftoppm"_qs, {u"-r"_qs, u"100"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs,
                                  u"-png"_qs, u"-singlefile"_qs, pdf, prefix});
    // An empty image signals failure, which callers test with isNull.
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    return QImage(prefix + u".png"_qs);
}

// How many pixels of a picture are within a few steps of a colour in each channel.
int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 12 inclusive, which tolerates antialiasing around
            // glyph edges.
            if (qAbs(pixel.red() - colour.red()) <= 12 &&
                qAbs(pixel.green() - colour.green()) <= 12 &&
                qAbs(pixel.blue() - colour.blue()) <= 12)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestViewer::printsTheWholeTextToTheChosenPrinter()
{
    Viewer viewer;
    describeAtLength(viewer);
    PdfDialogs& dialogs = viewer.printDialogs;
    dialogs.answer = false;
    viewer.open([&](DescriptionViewer& form) {
        // A cancelled print dialog prints nothing.
        QTest::keyClick(form.textArea(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!QFile::exists(dialogs.pdf()));
        dialogs.answer = true;
        form.action(ViewerCommand::Print)->trigger();
        // Printing leaves the viewer open.
        QVERIFY(form.isVisible());
        form.close();
    });
    QVERIFY(QFile::exists(dialogs.pdf()));
    // 150 lines at about 13 pixels do not fit on one A4 or Letter page inside 1-inch margins.
    QVERIFY2(dialogs.pdfPages() >= 2, qPrintable(QString::number(dialogs.pdfPages())));
}

void TestViewer::pageSetupMarginsSurviveReopening()
{
    Viewer viewer;
    PdfDialogs& dialogs = viewer.printDialogs;
    dialogs.answer = false;
    viewer.open([&](DescriptionViewer& form) {
        // The file menu's second action is Page Setup; cancelling it must leave the one-inch
        // margin alone.
        form.fileMenu()->actions().at(1)->trigger();
        form.close();
    });
    QCOMPARE(viewer.pane->viewerSettings().printMargins.left, 1.0);
    dialogs.answer = true;
    viewer.open([&](DescriptionViewer& form) {
        form.fileMenu()->actions().at(1)->trigger();
        // Accepting sets the left margin to PdfDialogs' 0.5, seen at once in the viewer and, after
        // closing, in the pane.
        QCOMPARE(form.textArea()->viewerSettings().printMargins.left, 0.5);
        form.close();
    });
    QCOMPARE(viewer.pane->viewerSettings().printMargins.left, 0.5);
    QVERIFY(viewer.pane->viewerSettings().paperSize.isValid());
    viewer.open([&](DescriptionViewer& form) {
        form.fileMenu()->actions().at(1)->trigger();
        form.close();
    });
    // The dialog was shown 1.0 twice, then 0.5 on the third opening, so the accepted margin
    // survived reopening.
    QCOMPARE(dialogs.shownLeftMargins, (QList<double>{1.0, 1.0, 0.5}));
}

void TestViewer::printsAndCopiesAtTheTextsOwnSizes_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("smallest") << 50;
    QTest::newRow("twice") << 200;
    QTest::newRow("largest") << 400;
}

// Whatever size the pane and the viewer show the text at, the printed pages and the copied RTF
// are those of the text's own sizes.
void TestViewer::printsAndCopiesAtTheTextsOwnSizes()
{
    QFETCH(int, zoom);
    Viewer viewer;
    describeAtLength(viewer);
    PdfDialogs& dialogs = viewer.printDialogs;
    // Each call opens a new viewer and prints to the same PDF path, replacing the previous file
    // before its pages are counted.
    const auto printedPages = [&] {
        viewer.open([&](DescriptionViewer& form) {
            form.action(ViewerCommand::Print)->trigger();
            form.close();
        });
        return dialogs.pdfPages();
    };
    const auto copied = [&] {
        viewer.pane->selectAll();
        viewer.pane->copy();
        return QGuiApplication::clipboard()->mimeData()->data(RichText::RtfMimeType);
    };
    const int ownPages = printedPages();
    const QByteArray ownCopy = copied();
    QVERIFY(ownPages >= 2);
    QVERIFY(!ownCopy.isEmpty());

    // Both the pane's zoom and the viewer's zoom are changed; neither may change the page count or
    // the copied RTF.
    viewer.pane->setZoom(zoom);
    viewer.pane->setViewerZoom(zoom);
    QCOMPARE(printedPages(), ownPages);
    QCOMPARE(copied(), ownCopy);
}

// Under a dark palette the viewer shows coloured text readably, and still prints and copies it
// in its own colours: paper is white.
void TestViewer::printsAndCopiesTheTextsOwnColours()
{
    const QColor navy(0, 0, 0x80);
    Viewer viewer;
    describeInNavy(viewer);
    // The pane's dark palette must reach the viewer, which has to recolour navy text for reading
    // against a dark background.
    viewer.pane->setPalette(darkPalette());
    QColor shown;
    QByteArray copied;
    viewer.open([&](DescriptionViewer& form) {
        DescriptionPane& area = *form.textArea();
        QTextCursor cursor(area.document());
        // Position 1 lies inside the headword, so its format carries the shown text colour.
        cursor.setPosition(1);
        shown = cursor.charFormat().foreground().color();
        QVERIFY(RichText::contrastRatio(shown,
                                        area.palette().color(area.viewport()->backgroundRole())) >=
                RichText::ReadableContrast);
        area.selectAll();
        QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->mimeData()->data(RichText::RtfMimeType);
        form.action(ViewerCommand::Print)->trigger();
        form.close();
    });
    // The copied RTF keeps the navy colour-table entry rather than the display colour.
    QVERIFY(copied.contains("\\red0\\green0\\blue128"));
    const QImage page = firstPage(viewer.printDialogs.pdf(), viewer.printDialogs.folder);
    QVERIFY(!page.isNull());
    QVERIFY2(pixelsNear(page, navy) > 100, qPrintable(QString::number(pixelsNear(page, navy))));
    // The printed page shows navy and none of the display colour, so printing uses the text's own
    // colours on white paper.
    QCOMPARE(pixelsNear(page, shown), 0);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
