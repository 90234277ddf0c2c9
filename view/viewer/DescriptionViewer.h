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

// The large viewer window of a description pane, in its read-only configuration: the pane's
// content in a text area of the pane's own class, the "&File" and "&Edit" menus, and nothing
// that could change the text. Every way of closing it counts as OK.
class DescriptionViewer : public QDialog {
    Q_OBJECT
public:
    explicit DescriptionViewer(DescriptionPane& source, QWidget* parent = nullptr);
    ~DescriptionViewer() override;

    // Opens the viewer for a pane, modally, and returns whether it closed with OK (always, as
    // closing never asks). The pane's print margins and paper size come back from the window.
    static bool open(DescriptionPane& pane);

    // How the window is run modally; tests put in a runner that works the open window and
    // closes it. The default runs the window's own event loop (exec).
    using ModalRunner = std::function<int(DescriptionViewer&)>;
    static void setModalRunner(ModalRunner runner);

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

    ImageList m_images;
    DescriptionPane* m_textArea = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    std::map<ViewerCommand, QAction*> m_actions;
};
