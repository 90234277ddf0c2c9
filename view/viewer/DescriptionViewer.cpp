#include "view/viewer/DescriptionViewer.h"

#include "view/description/DescriptionPane.h"
#include "view/print/DocumentPrinter.h"
#include "view/description/FindDialog.h"
#include "view/print/PrintDialogs.h"
#include "view/viewer/ViewerPlacement.h"
#include "richtext/RtfDocumentWriter.h"
#include "richtext/TransferBuffer.h"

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

DescriptionViewer::ModalRunner modalRunner;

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

bool textNotEmpty(const QTextDocument& document)
{
    return document.blockCount() > 1 || !document.firstBlock().text().isEmpty();
}

} // namespace

DescriptionViewer::DescriptionViewer(DescriptionPane& source, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RichEditForm"));
    // The window takes its owner's font, as a child control would.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(source.EditorCaption);
    setSizeGripEnabled(false);
    setBackgroundRole(QPalette::Button);
    ImageList1.loadStrip(QPixmap(QStringLiteral(":/view/viewer-menu.png")));

    RichEdit1 = new DescriptionPane(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(source.EditorCaption);
    RichEdit1->setFont(source.font());
    RichEdit1->setPalette(source.palette());
    RichEdit1->setLineWrapMode(source.lineWrapMode());
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->PopupOptions = TextAreaPopupOptions;
    RichEdit1->EditorOptions = source.EditorOptions & ~ReadOnlyDropped;
    RichEdit1->MeasurementUnits = source.MeasurementUnits;
    RichEdit1->PrintMargins = source.PrintMargins;
    RichEdit1->PrintHeader = source.PrintHeader;
    RichEdit1->PrintFooter = source.PrintFooter;
    RichEdit1->PrintJobName = source.PrintJobName;
    RichEdit1->PaperSize = source.PaperSize;
    RichEdit1->installEventFilter(this);

    createMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(RichEdit1);
    RichEdit1->setFocus();

    copyPaneContent(source);
    refreshEditStates();
}

DescriptionViewer::~DescriptionViewer() = default;

void DescriptionViewer::setModalRunner(ModalRunner runner)
{
    modalRunner = std::move(runner);
}

void DescriptionViewer::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    addCommand(File1, ViewerCommand::Print, QStringLiteral("&Print"),
               QKeySequence(Qt::CTRL | Qt::Key_P), 3);
    QAction* pageSetup = File1->addAction(QStringLiteral("Page Set&up"));
    connect(pageSetup, &QAction::triggered, this, &DescriptionViewer::pageSetup);
    File1->addSeparator();
    QAction* exit = File1->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    connect(Edit1, &QMenu::aboutToShow, this, &DescriptionViewer::refreshEditStates);
    addCommand(Edit1, ViewerCommand::Undo, QStringLiteral("&Undo"),
               QKeySequence(Qt::CTRL | Qt::Key_Z), 4);
    addCommand(Edit1, ViewerCommand::Redo, QStringLiteral("&Redo"),
               QKeySequence(Qt::CTRL | Qt::Key_Y), 5);
    Edit1->addSeparator();
    addCommand(Edit1, ViewerCommand::Cut, QStringLiteral("Cu&t"),
               QKeySequence(Qt::CTRL | Qt::Key_X), 7);
    addCommand(Edit1, ViewerCommand::Copy, QStringLiteral("&Copy"),
               QKeySequence(Qt::CTRL | Qt::Key_C), 8);
    addCommand(Edit1, ViewerCommand::Paste, QStringLiteral("&Paste"),
               QKeySequence(Qt::CTRL | Qt::Key_V), 6);
    addCommand(Edit1, ViewerCommand::Clear, QStringLiteral("Cle&ar"));
    addCommand(Edit1, ViewerCommand::SelectAll, QStringLiteral("Select A&ll"),
               QKeySequence(Qt::CTRL | Qt::Key_A));
    Edit1->addSeparator();
    addCommand(Edit1, ViewerCommand::Find, QStringLiteral("&Find"),
               QKeySequence(Qt::CTRL | Qt::Key_F), 9);
    addCommand(Edit1, ViewerCommand::FindNext, QStringLiteral("Find &Next"),
               QKeySequence(Qt::Key_F3));
    addCommand(Edit1, ViewerCommand::Replace, QStringLiteral("R&eplace"),
               QKeySequence(Qt::CTRL | Qt::Key_H));
}

QAction* DescriptionViewer::addCommand(QMenu* menu, ViewerCommand command, const QString& caption,
                                   const QKeySequence& shortcut, int picture)
{
    QAction* action = menu->addAction(caption);
    // The shortcut is shown beside the entry; the window's key handling runs it.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    if (picture >= 0 && RichEdit1->EditorOptions.testFlag(EditorOption::ShowMainMenuIcons))
        action->setIcon(ImageList1.image(picture));
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    m_actions[command] = action;
    return action;
}

void DescriptionViewer::copyPaneContent(DescriptionPane& pane)
{
    RichText::TransferBuffer buffer;
    buffer.write(RichText::writeRtf(*pane.document()));
    const QByteArrayView stream = buffer.data();
    RichEdit1->loadRtf(QByteArray::fromRawData(stream.data(), stream.size()));
}

void DescriptionViewer::refreshEditStates()
{
    ViewerTextState state;
    state.textNotEmpty = textNotEmpty(*RichEdit1->document());
    state.textSelected = RichEdit1->textCursor().hasSelection();
    state.canUndo = RichEdit1->document()->isUndoAvailable() && !RichEdit1->isReadOnly();
    state.canRedo = RichEdit1->document()->isRedoAvailable() && !RichEdit1->isReadOnly();
    state.findTextUsed = RichEdit1->findTextUsed();
    for (const auto& [command, action] : m_actions)
        action->setEnabled(viewerCommandEnabled(command, state));
}

void DescriptionViewer::run(ViewerCommand command)
{
    refreshEditStates();
    if (m_actions.contains(command) && !m_actions.at(command)->isEnabled())
        return;
    switch (command) {
    case ViewerCommand::Print:
        print();
        break;
    case ViewerCommand::Undo:
        RichEdit1->undo();
        break;
    case ViewerCommand::Redo:
        RichEdit1->redo();
        break;
    case ViewerCommand::Cut:
        RichEdit1->cut();
        break;
    case ViewerCommand::Copy:
        RichEdit1->copy();
        break;
    case ViewerCommand::Paste:
        RichEdit1->paste();
        break;
    case ViewerCommand::Clear:
        RichEdit1->textCursor().removeSelectedText();
        break;
    case ViewerCommand::SelectAll:
        RichEdit1->selectAll();
        break;
    case ViewerCommand::Find:
        RichEdit1->openFindDialog();
        break;
    case ViewerCommand::FindNext:
        RichEdit1->findAgain();
        break;
    case ViewerCommand::Replace:
        break;
    case ViewerCommand::Close:
        reject();
        return;
    case ViewerCommand::SaveAndExit:
        accept();
        return;
    }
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
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const auto command = viewerCommandForKey(key->keyCombination())) {
            run(*command);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DescriptionViewer::open(DescriptionPane& pane)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool waiting = true;
    const auto restore = qScopeGuard([&] {
        if (waiting)
            QApplication::restoreOverrideCursor();
    });
    pane.LoadDescription();
    QWidget* owner = pane.window();
    DescriptionViewer form(pane, owner);
    QScreen* screen = pane.screen();
    const QRect frame = viewerFrameGeometry(pane.EditorPosition, screen->availableGeometry(),
                                            qRound(screen->logicalDotsPerInchX()));
    // The window manager's frame around the viewer is taken to be the main window's.
    const QSize decoration = owner->frameGeometry().size() - owner->size();
    form.resize(frame.size() - decoration);
    form.move(frame.topLeft());
    QApplication::restoreOverrideCursor();
    waiting = false;
    const int result = modalRunner ? modalRunner(form) : form.exec();
    if (result != QDialog::Accepted)
        return false;
    pane.PrintMargins = form.RichEdit1->PrintMargins;
    pane.PaperSize = form.RichEdit1->PaperSize;
    return true;
}

void DescriptionViewer::print()
{
    QPrinter& printer = programPrinter();
    if (RichEdit1->PaperSize.isValid())
        printer.setPageSize(RichEdit1->PaperSize);
    if (!PrintDialogs::current().choosePrinter(printer, this))
        return;
    printDocument(*RichEdit1->document(), printer,
                  {RichEdit1->PrintJobName, RichEdit1->PrintMargins, RichEdit1->PrintHeader,
                   RichEdit1->PrintFooter});
}

void DescriptionViewer::pageSetup()
{
    QPrinter& printer = programPrinter();
    if (RichEdit1->PaperSize.isValid())
        printer.setPageSize(RichEdit1->PaperSize);
    PrintMarginSet margins = RichEdit1->PrintMargins;
    if (!PrintDialogs::current().pageSetup(printer, margins, this))
        return;
    RichEdit1->PrintMargins = margins;
    RichEdit1->PaperSize = printer.pageLayout().pageSize();
}
