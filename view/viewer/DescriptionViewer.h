#pragma once

#include "view/viewer/ViewerCommands.h"
#include "widgets/ImageList.h"

#include <QDialog>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class DescriptionPane;
class PrintDialogs;

// The large viewer window of a description pane, in its read-only configuration: the pane's
// content in a text area of the pane's own class, the "&File" and "&Edit" menus, and nothing
// that could change the text. Every way of closing it counts as OK.
class DescriptionViewer : public QDialog {
    Q_OBJECT
public:
    // The "&File" menu prints through the print dialogs given.
    DescriptionViewer(DescriptionPane& source, PrintDialogs& printDialogs,
                      QWidget* parent = nullptr);
    ~DescriptionViewer() override;

    // How the window is run modally: the program runs the window's own event loop (exec); tests
    // work the open window and close it.
    using ModalRunner = std::function<int(DescriptionViewer&)>;

    // Opens the viewer for a pane, modally with the runner, and returns whether it closed with
    // OK (always, as closing never asks). The pane's print margins and paper size come back from
    // the window.
    static bool open(DescriptionPane& pane, PrintDialogs& printDialogs, const ModalRunner& run);

    DescriptionPane* textArea() const { return m_textArea; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QAction* action(ViewerCommand command) const { return m_actions.at(command); }

    // Sets every command's enabled state from the text area.
    void refreshEditStates();
    // Runs a command when it is enabled, after refreshing the states.
    void run(ViewerCommand command);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    QAction* addCommand(QMenu* menu, ViewerCommand command, const QString& caption,
                        const QKeySequence& shortcut = {}, int picture = -1);
    void copyPaneContent(DescriptionPane& pane);
    void print();
    void pageSetup();

    PrintDialogs& m_printDialogs;
    ImageList m_images;
    DescriptionPane* m_textArea = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    std::map<ViewerCommand, QAction*> m_actions;
};
