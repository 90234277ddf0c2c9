/*
 * Shows a description pane's content in a modal dialog that has its own DescriptionPane and a File
 * and an Edit menu. open loads the pane, builds the window, places it from the saved position,
 * runs it through the given runner and, on OK, copies the chosen print margins, paper size and
 * zoom back to the pane. The content travels as RTF, written from the source document and loaded
 * into the new text area. Every menu action and every mapped key pass through run, which first
 * refreshes the enabled states and does nothing for a disabled command.
 */
#include "view/viewer/DescriptionViewer.h"

#include "richtext/RtfDocumentWriter.h"
#include "richtext/TransferBuffer.h"
#include "view/description/DescriptionFind.h"
#include "view/description/DescriptionPane.h"
#include "view/print/DocumentPrinter.h"
#include "view/print/PrintDialogs.h"
#include "view/viewer/ViewerPlacement.h"
#include "widgets/ErrorReport.h"
#include "widgets/ProgramName.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The options that a read-only text area drops: its window offers no loading, saving, bars,
// ruler or spell check.
constexpr EditorOptionSet ReadOnlyDropped =
    EditorOptionSet(EditorOption::ShowLoad) | EditorOption::ShowSaveAs |
    EditorOption::ShowSaveExit | EditorOption::ShowFormatBar | EditorOption::ShowToolBar |
    EditorOption::ShowStatusBar | EditorOption::ShowRuler | EditorOption::ShowSpellCheck;

// The pop-up entries of the viewer's text area.
constexpr PopupOptions TextAreaPopupOptions = PopupOptions(PopupOption::Cut) | PopupOption::Copy |
                                              PopupOption::Paste | PopupOption::Font |
                                              PopupOption::Bullet | PopupOption::Paragraph;

// An empty document still has one block, so a single block with no text counts as empty, and any
// second block counts as text.
bool textNotEmpty(const QTextDocument& document)
{
    return document.blockCount() > 1 || !document.firstBlock().text().isEmpty();
}

} // namespace

DescriptionViewer::DescriptionViewer(DescriptionPane& source, PrintDialogs& printDialogs,
                                     QWidget* parent)
    : QDialog(parent)
    , m_printDialogs(printDialogs)
{
    setObjectName(QStringLiteral("RichEditForm"));
    // The window takes its owner's font, as a child control would.
    setAttribute(Qt::WA_WindowPropagation);
    const ViewerSettings& given = source.viewerSettings();
    // The window system names a window without a title after the executable ("kavrel"); an
    // empty headword's viewer gets the program's name instead.
    setWindowTitle(given.caption.isEmpty() ? programName() : given.caption);
    setSizeGripEnabled(false);
    setBackgroundRole(QPalette::Button);
    m_images.loadStrip(QPixmap(QStringLiteral(":/view/viewer-menu.png")));

    // The text area shares the source pane's shell and messages.
    m_textArea = new DescriptionPane(source.shell(), source.messages(), this);
    m_textArea->setObjectName(QStringLiteral("viewerText"));
    m_textArea->setAccessibleName(given.caption);
    // Font, shown bound, palette and wrapping are copied so the text looks as it does in the
    // source pane.
    m_textArea->setFont(source.font());
    m_textArea->setShownBound(source.shownBound());
    m_textArea->setPalette(source.palette());
    m_textArea->setLineWrapMode(source.lineWrapMode());
    m_textArea->setTabChangesFocus(false);
    m_textArea->setPopupOptions(TextAreaPopupOptions);
    // A fresh settings object carries over only the listed fields; the caption and position are
    // not copied into it.
    ViewerSettings settings;
    // Loading, saving, the bars, the ruler and spell check are removed from the source's options.
    settings.options = given.options & ~ReadOnlyDropped;
    settings.measurementUnits = given.measurementUnits;
    settings.printMargins = given.printMargins;
    settings.printHeader = given.printHeader;
    settings.printFooter = given.printFooter;
    settings.printJobName = given.printJobName;
    settings.paperSize = given.paperSize;
    m_textArea->setViewerSettings(settings);
    m_textArea->setZoom(given.zoom);
    // The filter lets eventFilter see the text area's keys before the text area does.
    m_textArea->installEventFilter(this);

    // The text area must already exist here, because addCommand reads its options to decide on
    // icons.
    createMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_textArea);
    m_textArea->setFocus();

    // The content is copied last, and the states refreshed after it, so the commands match the
    // loaded text.
    copyPaneContent(source);
    refreshEditStates();
}

DescriptionViewer::~DescriptionViewer() = default;

void DescriptionViewer::createMenus()
{
    m_menuBar = new QMenuBar(this);
    m_fileMenu = m_menuBar->addMenu(QStringLiteral("&File"));
    // The number is a picture index in the image strip, used only when the ShowMainMenuIcons
    // option is set.
    addCommand(m_fileMenu, ViewerCommand::Print, QStringLiteral("&Print"),
               QKeySequence(Qt::CTRL | Qt::Key_P), 3);
    QAction* pageSetup = m_fileMenu->addAction(QStringLiteral("Page Set&up"));
    connect(pageSetup, &QAction::triggered, this, &DescriptionViewer::pageSetup);
    m_fileMenu->addSeparator();
    QAction* exit = m_fileMenu->addAction(QStringLiteral("E&xit"));
    // Exit goes through reject, which this class turns into accept.
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    m_editMenu = m_menuBar->addMenu(QStringLiteral("&Edit"));
    // The Edit entries' states are refreshed each time the menu opens.
    connect(m_editMenu, &QMenu::aboutToShow, this, &DescriptionViewer::refreshEditStates);
    addCommand(m_editMenu, ViewerCommand::Undo, QStringLiteral("&Undo"),
               QKeySequence(Qt::CTRL | Qt::Key_Z), 4);
    addCommand(m_editMenu, ViewerCommand::Redo, QStringLiteral("&Redo"),
               QKeySequence(Qt::CTRL | Qt::Key_Y), 5);
    m_editMenu->addSeparator();
    addCommand(m_editMenu, ViewerCommand::Cut, QStringLiteral("Cu&t"),
               QKeySequence(Qt::CTRL | Qt::Key_X), 7);
    addCommand(m_editMenu, ViewerCommand::Copy, QStringLiteral("&Copy"),
               QKeySequence(Qt::CTRL | Qt::Key_C), 8);
    addCommand(m_editMenu, ViewerCommand::Paste, QStringLiteral("&Paste"),
               QKeySequence(Qt::CTRL | Qt::Key_V), 6);
    addCommand(m_editMenu, ViewerCommand::Clear, QStringLiteral("Cle&ar"));
    addCommand(m_editMenu, ViewerCommand::SelectAll, QStringLiteral("Select A&ll"),
               QKeySequence(Qt::CTRL | Qt::Key_A));
    m_editMenu->addSeparator();
    addCommand(m_editMenu, ViewerCommand::Find, QStringLiteral("&Find"),
               QKeySequence(Qt::CTRL | Qt::Key_F), 9);
    addCommand(m_editMenu, ViewerCommand::FindNext, QStringLiteral("Find &Next"),
               QKeySequence(Qt::Key_F3));
    addCommand(m_editMenu, ViewerCommand::Replace, QStringLiteral("R&eplace"),
               QKeySequence(Qt::CTRL | Qt::Key_H));
}

QAction* DescriptionViewer::addCommand(QMenu* menu, ViewerCommand command, const QString& caption,
                                       const QKeySequence& shortcut, int picture)
{
    QAction* action = menu->addAction(caption);
    // The shortcut is shown beside the entry; the window's key handling runs it.
    action->setShortcut(shortcut);
    // WidgetShortcut limits the shortcut to when the menu itself has focus, so keys typed in the
    // text area reach eventFilter instead.
    action->setShortcutContext(Qt::WidgetShortcut);
    if (picture >= 0 &&
        m_textArea->viewerSettings().options.testFlag(EditorOption::ShowMainMenuIcons))
        action->setIcon(m_images.image(picture));
    connect(action, &QAction::triggered, this, [this, command] {
        // A menu click goes through run, so a disabled command does nothing here as well.
        ErrorReport::guarded(m_textArea->messages(), this, [&] { run(command); });
    });
    // The map holds one action per command; a second entry for the same command would replace the
    // first.
    m_actions[command] = action;
    return action;
}

void DescriptionViewer::copyPaneContent(DescriptionPane& pane)
{
    RichText::TransferBuffer buffer;
    buffer.write(RichText::writeRtf(*pane.ownDocument()));
    const QByteArrayView stream = buffer.data();
    // fromRawData does not copy, so the bytes belong to the buffer, which lives until the end of
    // this function, after loadRtf returns.
    m_textArea->loadRtf(QByteArray::fromRawData(stream.data(), stream.size()));
}

void DescriptionViewer::refreshEditStates()
{
    ViewerTextState state;
    state.textNotEmpty = textNotEmpty(*m_textArea->document());
    state.textSelected = m_textArea->textCursor().hasSelection();
    // Undo and redo also need a writable text area.
    state.canUndo = m_textArea->document()->isUndoAvailable() && !m_textArea->isReadOnly();
    state.canRedo = m_textArea->document()->isRedoAvailable() && !m_textArea->isReadOnly();
    state.findTextUsed = m_textArea->find()->textUsed();
    // Only commands with a menu action get a state; Close and SaveAndExit have none.
    for (const auto& [command, action] : m_actions)
        action->setEnabled(viewerCommandEnabled(command, state));
}

void DescriptionViewer::run(ViewerCommand command)
{
    refreshEditStates();
    // A command without an action skips this check; viewerCommandEnabled always allows Close and
    // SaveAndExit.
    if (m_actions.contains(command) && !m_actions.at(command)->isEnabled())
        return;
    switch (command) {
    case ViewerCommand::Print:
        print();
        break;
    case ViewerCommand::Undo:
        m_textArea->undo();
        break;
    case ViewerCommand::Redo:
        m_textArea->redo();
        break;
    case ViewerCommand::Cut:
        m_textArea->cut();
        break;
    case ViewerCommand::Copy:
        m_textArea->copy();
        break;
    case ViewerCommand::Paste:
        m_textArea->paste();
        break;
    case ViewerCommand::Clear:
        m_textArea->textCursor().removeSelectedText();
        break;
    case ViewerCommand::SelectAll:
        m_textArea->selectAll();
        break;
    case ViewerCommand::Find:
        m_textArea->find()->openDialog();
        break;
    case ViewerCommand::FindNext:
        m_textArea->find()->findAgain();
        break;
    case ViewerCommand::Replace:
        break;
    case ViewerCommand::Close:
        reject();
        // Returning skips the second refresh, because the window is closing.
        return;
    case ViewerCommand::SaveAndExit:
        accept();
        return;
    }
    // The second refresh picks up the selection and undo changes that the command made.
    refreshEditStates();
}

void DescriptionViewer::reject()
{
    // Closing never asks and always counts as OK: nothing in the window can be changed.
    accept();
}

bool DescriptionViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the text area's keys first.
    if (watched == m_textArea && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys with no command fall through to the text area.
        if (const auto command = viewerCommandForKey(key->keyCombination())) {
            run(*command);
            // Consuming the key keeps the text area from handling it too; a disabled command's key
            // is also swallowed, because run only returns.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DescriptionViewer::open(DescriptionPane& pane, PrintDialogs& printDialogs,
                             const ModalRunner& run)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag tells the guard whether the cursor is still overridden, so it is restored once,
    // whether the steps below finish or throw.
    bool waiting = true;
    const auto restore = qScopeGuard([&] {
        if (waiting)
            QApplication::restoreOverrideCursor();
    });
    // The description is loaded first because the constructor copies the pane's content.
    pane.loadDescription();
    QWidget* owner = pane.window();
    DescriptionViewer form(pane, printDialogs, owner);
    QScreen* screen = pane.screen();
    // The saved size is scaled by the screen's logical dpi.
    const QRect frame =
        viewerFrameGeometry(pane.viewerSettings().position, screen->availableGeometry(),
                            qRound(screen->logicalDotsPerInchX()));
    // The window manager's frame around the viewer is taken to be the main window's.
    const QSize decoration = owner->frameGeometry().size() - owner->size();
    // resize sets the client size, while the computed rectangle includes the frame; for example,
    // 610x455 with a 16x39 frame gives a client of 594x416.
    form.resize(frame.size() - decoration);
    form.move(frame.topLeft());
    QApplication::restoreOverrideCursor();
    waiting = false;
    const int result = run(form);
    // Any runner result other than Accepted leaves the pane unchanged.
    if (result != QDialog::Accepted)
        return false;
    // The settings are read from the window while it still exists; it is destroyed when open
    // returns.
    const ViewerSettings& chosen = form.m_textArea->viewerSettings();
    pane.setPrintMargins(chosen.printMargins);
    pane.setPaperSize(chosen.paperSize);
    pane.setViewerZoom(form.m_textArea->zoom());
    return true;
}

void DescriptionViewer::print()
{
    QPrinter& printer = programPrinter();
    const ViewerSettings& settings = m_textArea->viewerSettings();
    // A saved paper size is put on the program printer before its dialog opens; an invalid one
    // leaves the printer's current page size.
    if (settings.paperSize.isValid())
        printer.setPageSize(settings.paperSize);
    // Cancelling the printer dialog prints nothing.
    if (!m_printDialogs.choosePrinter(printer, this))
        return;
    // Printed at the text's own sizes and in its own colours, whatever the window shows.
    printDocument(
        *m_textArea->ownDocument(), printer,
        {settings.printJobName, settings.printMargins, settings.printHeader, settings.printFooter});
}

void DescriptionViewer::pageSetup()
{
    QPrinter& printer = programPrinter();
    const ViewerSettings& settings = m_textArea->viewerSettings();
    if (settings.paperSize.isValid())
        printer.setPageSize(settings.paperSize);
    // The dialog edits a copy of the margins, which is stored only when it is accepted.
    PrintMarginSet margins = settings.printMargins;
    if (!m_printDialogs.pageSetup(printer, margins, this))
        return;
    m_textArea->setPrintMargins(margins);
    // The paper size is read back from the printer's layout as the dialog left it.
    m_textArea->setPaperSize(printer.pageLayout().pageSize());
}
