#pragma once

#include "app/TrayControl.h"
#include "app/TrayIcon.h"
#include "data/DbConnection.h"
#include "data/DbDataSource.h"
#include "data/DbQuery.h"
#include "search/Paths.h"
#include "widgets/ImageList.h"

#include <QWidget>

#include <memory>

class AlphabetBar;
class BevelPanel;
class EntryPanel;
class PicturePane;
class ClickableImage;
class DictionaryChooser;
class StatusBar;
class DescriptionPane;
class ResultList;
class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QSplitter;
class QToolButton;

// The main window: assembles the controls and holds the handlers of their events.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Runs FormCreate with the database of the given folder (the executable's folder unless a
    // test names another); raises ProcessExit after a start-up error box.
    explicit MainWindow(const QString& databaseFolder = Paths::executableFolder(),
                      std::unique_ptr<TrayIcon> trayIcon = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString connectionStringFor(const QString& folder);
    static QString makerWebPage();
    // The program's title, shown as the tray icon's hint.
    static QString applicationTitle();

    // Start-up: identity, tray icon, database connection, default dictionary, focus.
    void FormCreate();
    // The word search; raises the engine's error when the query cannot be opened.
    void btnBulClick();
    // Key handler of the word box: Enter starts the search.
    void cmbKelimeKeyPress(QChar key);
    // Shows the status bar exactly when its menu item is checked (the menu flips the mark).
    void mnuStatusbarClick();
    void mnuKapatClick();
    void Image1Click();
    // The row-change notification of the result.
    void qryMainAfterScroll();
    // A click on a button of the alphabet bar: the letters are the button's, empty for "123".
    void btnIndexButtonClick(int buttonIndex, const QString& buttonCaption);
    // A double-click on the result list.
    void grdMainDblClick();
    // A double-click on the picture switches its stretching.
    void imgResimDblClick();

    DbConnection dbsPRJ;
    DbQuery qryMain;
    DbDataSource srcMain;
    std::unique_ptr<TrayControl> tryMain;
    ImageList imlMain;

    QMenu* popMain = nullptr;
    QAction* mnuStatusbar = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuKapat = nullptr;

    BevelPanel* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    ClickableImage* Image1 = nullptr;
    ClickableImage* Image2 = nullptr;
    BevelPanel* Panel1 = nullptr;
    DictionaryChooser* treKavrel = nullptr;
    QComboBox* cmbKelime = nullptr;
    QCheckBox* chkBulKelime = nullptr;
    QCheckBox* chkBulDetay = nullptr;
    QToolButton* btnBul = nullptr;
    StatusBar* staMain = nullptr;
    AlphabetBar* btnIndex = nullptr;
    BevelPanel* pnlKavrel = nullptr;
    ResultList* grdMain = nullptr;
    QSplitter* Splitter2 = nullptr;
    EntryPanel* pnlAciklama = nullptr;
    PicturePane* imgResim = nullptr;
    DescriptionPane* ricAciklama = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class CloseAction { None, Hide, Free, Minimize };
    void FormClose(CloseAction& action);
    [[noreturn]] void startupError(const QString& message);

    void createBanner();
    void createSearchPanel();
    void createResultArea();
    void createIndexBar();
    void createMenu();
    void setKeyboardOrder();

    const QString m_databaseFolder;
};
