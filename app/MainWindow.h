#pragma once

#include "app/Desktop.h"
#include "app/InstanceMessage.h"
#include "app/JetStartup.h"
#include "app/Tray.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "desktop/Paths.h"
#include "search/BackgroundDerivation.h"
#include "search/OtherDictionariesLookup.h"
#include "search/SuggestionLookup.h"
#include "search/WordSearch.h"
#include "view/list/ResultModel.h"
#include "widgets/ImageList.h"

#include <QWidget>

#include <memory>
#include <optional>

class AlphabetBar;
class BevelPanel;
class EntryPanel;
class PicturePane;
class ClickableImage;
class DictionaryChooser;
class StatusBar;
class SuggestionBar;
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
    // Runs start() with the database of the given folder (the executable's folder unless a
    // test names another), on the desktop given; raises ProcessExit after a start-up error box.
    explicit MainWindow(const Desktop& desktop,
                        const QString& databaseFolder = Paths::executableFolder(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The database file of a folder.
    static QString databaseFile(const QString& folder);
    static QString makerWebPage();
    // The program's title, shown as the tray icon's hint.
    static QString applicationTitle();

    // Start-up: identity, tray icon, database connection, default dictionary, focus.
    void start();
    // The search that the controls show: the chosen dictionary, the word box and the check boxes.
    WordSearch::Search typedSearch() const;
    // The word search, then the suggestions for the word when it is not a headword, in place of
    // those shown; raises the engine's error when the query cannot be opened. Enter in the word
    // box, the search button and a later start's word come here; a chosen suggestion searches
    // through lookUp and keeps the suggestions.
    void search(const WordSearch::Search& search);
    // A request of a start: the window comes to the front with the focus in the word box; the
    // named dictionary is chosen, then the word put into the word box and searched, or the word
    // box emptied.
    void takeRequest(const StartRequest& request);
    // A suggestion clicked or chosen with a key: the word goes into the word box and is searched;
    // the suggestions stay.
    void onSuggestionChosen(const QString& word);
    // Another dictionary that has the word, clicked or chosen with a key: it is chosen in the
    // chooser and the word searched there with the same check boxes.
    void onOtherDictionaryChosen(const QString& caption);
    // Key handler of the word box: Enter starts the search.
    void onWordBoxKey(QChar key);
    // Shows the status bar exactly when its menu item is checked (the menu flips the mark).
    void onStatusBarToggled();
    void onCloseTriggered();
    void openMakerWebPage();
    // The row-change notification of the result, after the list and the panes have shown the row.
    void onCurrentRowChanged();
    // A click on a button of the alphabet bar: the letters are the button's, empty for "123".
    void onAlphabetButton(int buttonIndex, const QString& buttonCaption);
    // A double-click on the result list.
    void openViewer();
    // A double-click on the picture switches its stretching.
    void toggleStretch();

    // The parts that are not widgets, for tests and benchmarks; the controls are found by their
    // object names.
    DbConnection& connection() { return m_connection; }
    DbQuery& query() { return m_query; }
    ResultModel& results() { return m_results; }
    Tray& tray() const { return *m_tray; }
    const ImageList& images() const { return m_images; }
    const SuggestionLookup& suggestionLookup() const { return m_suggestionLookup; }
    const OtherDictionariesLookup& otherDictionariesLookup() const
    {
        return m_otherDictionariesLookup;
    }
    const BackgroundDerivation& derivation() const { return m_derivation; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class CloseAction { None, Hide, Free, Minimize };
    void prepareClose(CloseAction& action);
    [[noreturn]] void startupError(const QString& message);

    void createBanner();
    void createSearchPanel();
    // The «Öneriler:» row under the word box, and what shows and hides it.
    void createSuggestionRow();
    // The «Başka sözlüklerde:» row under it, and what shows and hides it.
    void createOtherDictionariesRow();
    void connectRowKeys();
    void createResultArea();
    void createIndexBar();
    void createMenu();
    void setKeyboardOrder();
    // Opens the result of a search; a first row that cannot be read comes after the result has
    // opened, which shows its count, and is returned.
    ResultModel::Failure findWord(const WordSearch::Search& search);
    // Puts a searched word into the word box's history.
    void remember(const QString& word);
    // Tells the panes and the window of the current row, in this order; an unreadable picture is
    // reported once all have been told.
    void showCurrentEntry();
    // The result's row count in the status bar.
    void showCount();
    // The search without the suggestions: opens the result and reports a row that cannot be
    // read, false then; raises as search() does.
    bool lookUp(const WordSearch::Search& search);
    // Looks for suggestions for the searched word; they show when found.
    void offerSuggestions(const WordSearch::Search& search);
    // Shows the suggestions found and puts them into the focus chain.
    void showSuggestions(const QStringList& words);
    // Hides the suggestions shown and drops those still being looked for.
    void dropSuggestions();
    // Looks for the other dictionaries that have the searched word; they show when found.
    void offerOtherDictionaries(const WordSearch::Search& search);
    // Shows the other dictionaries found and puts them into the focus chain.
    void showOtherDictionaries(const QList<OtherDictionaries::Found>& dictionaries);
    // Hides the other dictionaries shown and drops those still being looked for.
    void dropOtherDictionaries();
    // Derives the data of the dictionaries chosen in the background, as the search box would
    // search them, so that their next search finds it at hand.
    void deriveAhead();
    void takeDerived();

    const Desktop m_desktop;
    JetStartup m_jetStartup;
    DbConnection m_connection;
    DbQuery m_query;
    ResultModel m_results{m_query};
    std::unique_ptr<Tray> m_tray;
    ImageList m_images;
    SuggestionLookup m_suggestionLookup;
    OtherDictionariesLookup m_otherDictionariesLookup;
    // Derives the chosen dictionaries' data while the reader types: the searches scan meanwhile.
    BackgroundDerivation m_derivation;
    // A search whose suggestions wait for its dictionary's headword index.
    std::optional<WordSearch::Search> m_suggestionsDue;
    // Set while a chosen suggestion goes into the word box: that change does not hide them.
    bool m_keepingSuggestions = false;

    QMenu* m_popupMenu = nullptr;
    QAction* m_statusBarAction = nullptr;
    QAction* m_closeAction = nullptr;

    BevelPanel* m_banner = nullptr;
    QWidget* m_bannerMarkFrame = nullptr;
    ClickableImage* m_bannerMark = nullptr;
    ClickableImage* m_bannerPicture = nullptr;
    BevelPanel* m_searchPanel = nullptr;
    DictionaryChooser* m_dictionaryChooser = nullptr;
    QComboBox* m_wordBox = nullptr;
    QCheckBox* m_insideWordBox = nullptr;
    QCheckBox* m_insideDescriptionBox = nullptr;
    QToolButton* m_searchButton = nullptr;
    SuggestionBar* m_suggestionBar = nullptr;
    SuggestionBar* m_otherDictionariesBar = nullptr;
    StatusBar* m_statusBar = nullptr;
    AlphabetBar* m_alphabetBar = nullptr;
    BevelPanel* m_resultPanel = nullptr;
    ResultList* m_resultList = nullptr;
    QSplitter* m_splitter = nullptr;
    EntryPanel* m_entryPanel = nullptr;
    PicturePane* m_picturePane = nullptr;
    DescriptionPane* m_descriptionPane = nullptr;

    const QString m_databaseFolder;
};
