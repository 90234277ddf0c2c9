#include "app/MainWindow.h"

#include "app/AppIcon.h"
#include "app/EntryPanel.h"
#include "app/ProcessExit.h"
#include "app/ResourceImage.h"
#include "app/ZoomSettings.h"
#include "data/Catalogue.h"
#include "data/DerivedCache.h"
#include "data/EngineError.h"
#include "desktop/Shell.h"
#include "richtext/DescriptionSearch.h"
#include "search/WordSuggestions.h"
#include "text/TurkishText.h"
#include "view/alphabet/AlphabetBar.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "view/list/ResultList.h"
#include "view/picture/PicturePane.h"
#include "view/viewer/DescriptionViewer.h"
#include "widgets/BevelPanel.h"
#include "widgets/ClickableImage.h"
#include "widgets/ErrorReport.h"
#include "widgets/MenuKeys.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramName.h"
#include "widgets/StatusBar.h"
#include "widgets/SuggestionBar.h"
#include "widgets/SuggestionKeys.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr int kBorderWidth = 5;
constexpr QSize kClientSize(482, 582);

// Rows of the word box's history list are 16 pixels high.
class HistoryItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

QFont tahoma(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

MainWindow::MainWindow(const Desktop& desktop, const QString& databaseFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , m_desktop(desktop)
    , m_jetStartup(desktop.messages, desktop.converterProgram)
    , m_query(&m_connection)
    , m_databaseFolder(databaseFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(programName());
    setFont(tahoma(11));
    setBackgroundRole(QPalette::Button);
    setFixedSize(kClientSize + QSize(2 * kBorderWidth, 2 * kBorderWidth));
    m_images.loadStrip(
        QPixmap::fromImage(resourceImage(QStringLiteral(":/app/imlMain.png"), "png")));

    createMenu();
    m_tray = std::make_unique<Tray>(this, m_popupMenu, desktop.trayAvailable);
    createBanner();
    createSearchPanel();
    createResultArea();
    m_statusBar = named(new StatusBar({75, 50}, this), "staMain");
    m_statusBar->setFixedHeight(19);
    m_statusBar->setAccessibleName(QStringLiteral("Durum Çubuğu"));
    createIndexBar();

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(m_resultPanel);
    middle->addWidget(m_alphabetBar);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    window->setSpacing(0);
    window->addWidget(m_banner);
    window->addWidget(m_searchPanel);
    window->addLayout(middle, 1);
    window->addWidget(m_statusBar);
    setKeyboardOrder();

    move(screen()->availableGeometry().center() - rect().center());

    m_connection.setDescriptionText(descriptionSearchText);
    m_connection.setCacheFolder(DerivedCache::defaultFolder());
    // The data derived in the background reaches the window through the cache; without one, a
    // search derives what it needs itself.
    m_connection.setSearchesDerive(m_connection.cacheFolder().isEmpty());
    connect(m_dictionaryChooser, &DictionaryChooser::changed, this, &MainWindow::deriveAhead);
    connect(m_insideDescriptionBox, &QCheckBox::toggled, this, &MainWindow::deriveAhead);
    connect(&m_derivation, &BackgroundDerivation::derived, this, &MainWindow::takeDerived);
    // The views hear of a new result in this order: the list, the picture, the description;
    // the list then draws a new current row before the window tells the panes of it.
    // The model is the result's data source, which the window's views share.
    m_results.setObjectName(QStringLiteral("srcMain"));
    m_resultList->setResultModel(&m_results);
    m_picturePane->setModel(&m_results);
    m_descriptionPane->setModel(&m_results);
    connect(&m_results, &ResultModel::currentRowChanged, this, &MainWindow::showCurrentEntry);
    const auto report = [this](const QString& message) {
        ErrorReport::show(m_desktop.messages, this, message);
    };
    connect(m_resultList, &ResultList::failed, this, report);
    connect(m_picturePane, &PicturePane::failed, this, report);
    start();
}

MainWindow::~MainWindow()
{
    m_results.close();
    m_connection.close();
}

void MainWindow::createMenu()
{
    m_popupMenu = named(new QMenu(this), "popMain");
    m_statusBarAction = m_popupMenu->addAction(QStringLiteral("Durum Çubuğu"));
    m_statusBarAction->setObjectName(QStringLiteral("mnuStatusbar"));
    m_statusBarAction->setCheckable(true);
    m_statusBarAction->setChecked(true);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("menuSeparator"));
    m_closeAction = m_popupMenu->addAction(QStringLiteral("Kapat"));
    m_closeAction->setObjectName(QStringLiteral("mnuKapat"));
    connect(m_statusBarAction, &QAction::triggered, this, [this] {
        ErrorReport::guarded(m_desktop.messages, this, [this] { onStatusBarToggled(); });
    });
    connect(m_closeAction, &QAction::triggered, this, [this] {
        ErrorReport::guarded(m_desktop.messages, this, [this] { onCloseTriggered(); });
    });
}

void MainWindow::createBanner()
{
    m_banner = named(new BevelPanel(this), "bannerPanel");
    m_banner->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
    m_banner->setColor(QColor(239, 153, 66));
    m_banner->setFixedHeight(53);

    m_bannerMarkFrame = named(new QWidget(m_banner), "bannerMarkFrame");
    m_bannerMarkFrame->setFixedWidth(48);
    m_bannerMarkFrame->setAutoFillBackground(true);
    // Its own background role: it would otherwise take the banner's, which is orange.
    m_bannerMarkFrame->setBackgroundRole(QPalette::Window);
    QPalette black = m_bannerMarkFrame->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_bannerMarkFrame->setPalette(black);
    m_bannerMark = named(new ClickableImage(m_bannerMarkFrame), "bannerMark");
    m_bannerMark->setGeometry(0, 1, 48, 50);
    m_bannerMark->setAlignment(Qt::AlignCenter);
    m_bannerMark->setPixmap(
        QPixmap::fromImage(resourceImage(QStringLiteral(":/app/banner-mark.jpg"), "jpeg")));

    m_bannerPicture = named(new ClickableImage(m_banner), "bannerPicture");
    m_bannerPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bannerPicture->setPixmap(
        QPixmap::fromImage(resourceImage(QStringLiteral(":/app/banner.jpg"), "jpeg")));
    m_bannerPicture->setMinimumSize(1, 1);
    for (ClickableImage* image : {m_bannerMark, m_bannerPicture}) {
        image->setAccessibleName(programName());
        connect(image, &ClickableImage::clicked, this, [this] {
            ErrorReport::guarded(m_desktop.messages, this, [this] { openMakerWebPage(); });
        });
    }

    auto* layout = new QHBoxLayout(m_banner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bannerMarkFrame);
    layout->addWidget(m_bannerPicture, 1);
}

void MainWindow::createSearchPanel()
{
    m_searchPanel = named(new BevelPanel(this), "searchPanel");
    m_searchPanel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised);
    m_searchPanel->setFixedHeight(128);

    m_dictionaryChooser = named(new DictionaryChooser(m_searchPanel), "treKavrel");
    m_dictionaryChooser->setAccessibleName(QStringLiteral("Sözlük"));
    m_dictionaryChooser->setGeometry(6, 7, 405, 21);
    m_dictionaryChooser->setImages(&m_images);

    m_wordBox = named(new QComboBox(m_searchPanel), "cmbKelime");
    m_wordBox->setAccessibleName(QStringLiteral("Kelime"));
    m_wordBox->setGeometry(6, 31, 405, 24);
    m_wordBox->setEditable(true);
    m_wordBox->lineEdit()->setMaxLength(WordSearch::MaxWordLength);
    m_wordBox->setCompleter(nullptr);
    m_wordBox->setInsertPolicy(QComboBox::NoInsert);
    m_wordBox->setFont(tahoma(13, true));
    m_wordBox->setItemDelegate(new HistoryItemDelegate(m_wordBox));
    m_wordBox->installEventFilter(this);

    m_insideWordBox =
        named(new QCheckBox(QStringLiteral("Kelime içinde"), m_searchPanel), "chkBulKelime");
    m_insideWordBox->setGeometry(6, 104, 94, 17);
    m_insideWordBox->setChecked(WordSearch::InsideWordAtStart);
    m_insideDescriptionBox =
        named(new QCheckBox(QStringLiteral("Açıklama içinde"), m_searchPanel), "chkBulDetay");
    m_insideDescriptionBox->setChecked(WordSearch::InsideDescriptionAtStart);
    m_insideDescriptionBox->setGeometry(100, 104, 94, 17);

    m_searchButton = named(new QToolButton(m_searchPanel), "btnBul");
    m_searchButton->setGeometry(420, 7, 53, 48);
    m_searchButton->setText(QStringLiteral("Ara"));
    m_searchButton->setAutoRaise(true);
    m_searchButton->setFocusPolicy(Qt::NoFocus);
    m_searchButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QPixmap magnifier =
        QPixmap::fromImage(resourceImage(QStringLiteral(":/app/magnifier.bmp"), "bmp"));
    magnifier.setMask(magnifier.createMaskFromColor(Qt::magenta));
    m_searchButton->setIcon(magnifier);
    m_searchButton->setIconSize(QSize(16, 16));
    m_searchButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_searchButton, &QToolButton::clicked, this, [this] {
        ErrorReport::guarded(m_desktop.messages, this, [this] { search(typedSearch()); });
    });
    connect(m_searchButton, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popupMenu->popup(m_searchButton->mapToGlobal(at)); });
    createSuggestionRow();
    createOtherDictionariesRow();
    connectRowKeys();
}

void MainWindow::connectRowKeys()
{
    // Up and Down move between the word box, the suggested words and the other dictionaries, over
    // a row that offers nothing; Escape goes back to the word box from either row.
    const auto focusWordBox = [this] {
        m_wordBox->setFocus(Qt::BacktabFocusReason);
    };
    for (SuggestionBar* row : {m_suggestionBar, m_otherDictionariesBar})
        connect(row, &SuggestionBar::leaveRequested, this, focusWordBox);
    connect(m_suggestionBar, &SuggestionBar::rowAboveRequested, this, focusWordBox);
    connect(m_suggestionBar, &SuggestionBar::rowBelowRequested, this,
            [this] { m_otherDictionariesBar->focusWord(0); });
    connect(m_otherDictionariesBar, &SuggestionBar::rowAboveRequested, this, [=, this] {
        if (m_suggestionBar->words().isEmpty())
            focusWordBox();
        else
            m_suggestionBar->focusWord(0);
    });
}

void MainWindow::createSuggestionRow()
{
    // A row of its own under the word box and the search button, above the check boxes; its room
    // is kept while it is hidden, so that nothing moves when words are offered.
    m_suggestionBar = named(new SuggestionBar(m_searchPanel), "suggestionBar");
    m_suggestionBar->setGeometry(6, 58, 467, 21);
    connect(m_suggestionBar, &SuggestionBar::chosen, this, [this](const QString& word) {
        ErrorReport::guarded(m_desktop.messages, this, [&] { onSuggestionChosen(word); });
    });
    connect(&m_suggestionLookup, &SuggestionLookup::found, this, &MainWindow::showSuggestions);
    connect(m_wordBox, &QComboBox::editTextChanged, this, [this] {
        if (!m_keepingSuggestions)
            dropSuggestions();
    });
}

void MainWindow::createOtherDictionariesRow()
{
    // A row of its own under the suggestions, its room kept as theirs is. Its items are long:
    // those that fit whole are shown, in the order of the catalogue, and the bar's tooltip names
    // the others.
    m_otherDictionariesBar =
        named(new SuggestionBar(m_searchPanel, QStringLiteral("Başka sözlüklerde"),
                                SuggestionBar::Overflow::Drop),
              "otherDictionariesBar");
    m_otherDictionariesBar->setGeometry(6, 80, 467, 21);
    connect(m_otherDictionariesBar, &SuggestionBar::chosen, this, [this](const QString& caption) {
        ErrorReport::guarded(m_desktop.messages, this, [&] { onOtherDictionaryChosen(caption); });
    });
    connect(&m_otherDictionariesLookup, &OtherDictionariesLookup::found, this,
            &MainWindow::showOtherDictionaries);
    // Any change of the word, a chosen suggestion's too, makes the row out of date.
    connect(m_wordBox, &QComboBox::editTextChanged, this, &MainWindow::dropOtherDictionaries);
}

void MainWindow::createResultArea()
{
    m_resultPanel = named(new BevelPanel(this), "pnlKavrel");
    m_resultPanel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);

    m_resultList = named(new ResultList(m_desktop.messages), "grdMain");
    m_resultList->setAccessibleName(QStringLiteral("Kelimeler"));
    m_resultList->setFont(tahoma(11, true));
    connect(m_resultList, &ResultList::doubleClicked, this,
            [this] { ErrorReport::guarded(m_desktop.messages, this, [this] { openViewer(); }); });

    m_entryPanel = named(new EntryPanel, "pnlAciklama");
    m_picturePane = named(new PicturePane(m_entryPanel), "imgResim");
    m_picturePane->setAccessibleName(QStringLiteral("Resim"));
    m_picturePane->setDataField(QStringLiteral("f_resim"));
    connect(m_picturePane, &PicturePane::doubleClicked, this, [this] {
        ErrorReport::guarded(m_desktop.messages, this, [this] { toggleStretch(); });
    });
    m_descriptionPane = named(
        new DescriptionPane(m_desktop.shell, m_desktop.messages, m_entryPanel), "ricAciklama");
    m_descriptionPane->setViewerOpener([this](DescriptionPane& pane) {
        const bool closed =
            DescriptionViewer::open(pane, m_desktop.printDialogs, m_desktop.runViewer);
        ZoomSettings::storeViewerZoom(pane);
        return closed;
    });
    ZoomSettings::keep(*m_descriptionPane);
    m_descriptionPane->setAccessibleName(QStringLiteral("Açıklama"));
    m_descriptionPane->setDataField(QStringLiteral("f_aciklama"));
    m_entryPanel->setPanes(m_picturePane, m_descriptionPane);
    // Hidden at the start, docked at the left and 105 wide until the first row.
    m_entryPanel->arrange({false, false, 105});

    m_splitter = named(new QSplitter(Qt::Vertical), "resultSplitter");
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    // Neither side of the splitter becomes lower than 30 pixels.
    m_resultList->setMinimumHeight(30);
    m_entryPanel->setMinimumHeight(30);
    m_splitter->addWidget(m_resultList);
    m_splitter->addWidget(m_entryPanel);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({184, 380 - 184 - 3});

    auto* layout = new QVBoxLayout(m_resultPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

void MainWindow::createIndexBar()
{
    m_alphabetBar = named(new AlphabetBar(this), "btnIndex");
    m_alphabetBar->setAccessibleName(QStringLiteral("Alfabe"));
    m_alphabetBar->setFixedWidth(25);
    m_alphabetBar->setSettings({QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 0, 2, 18});
    connect(m_alphabetBar, &AlphabetBar::buttonClicked, this,
            [this](int index, const QString& letters) {
                ErrorReport::guarded(m_desktop.messages, this,
                                     [&] { onAlphabetButton(index, letters); });
            });
}

void MainWindow::setKeyboardOrder()
{
    // The suggested words and then the other dictionaries, when there are any, come right after
    // the word box.
    QList<QWidget*> chain{m_descriptionPane, m_picturePane, m_resultList, m_wordBox};
    for (QToolButton* word : m_suggestionBar->buttons())
        chain.append(word);
    for (QToolButton* dictionary : m_otherDictionariesBar->buttons())
        chain.append(dictionary);
    chain.append({m_insideWordBox, m_insideDescriptionBox, m_dictionaryChooser});
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QString MainWindow::databaseFile(const QString& folder)
{
    return folder + QStringLiteral("Kavrel.mdb");
}

QString MainWindow::makerWebPage()
{
    return QStringLiteral("https://kavrel.example.org/");
}

QString MainWindow::applicationTitle()
{
    return QStringLiteral("Kavrel 2005");
}

void MainWindow::start()
{
    m_tray->setHint(applicationTitle());
    m_tray->setIcon(applicationIcon());
    m_tray->setActive(true);
    const QString failed = QStringLiteral("Veritabanı açılamadı ya da bulunamadı!");
    if (m_connection.isOpen())
        startupError(QStringLiteral("Veritabanı bağlantısı açık kalmış!"));
    QString path;
    try {
        path = m_jetStartup.databaseToOpen(databaseFile(m_databaseFolder), this);
    } catch (const EngineError& error) {
        // The old program's database that could not be converted: the reason on a line of its
        // own.
        startupError(failed + QLatin1Char('\n') + error.message());
    }
    try {
        m_connection.close();
        m_connection.setPath(path);
        m_connection.open();
    } catch (const std::exception&) {
        startupError(failed);
    }
    m_dictionaryChooser->setCaption(Catalogue::defaultCaption());
    m_wordBox->setFocus();
    deriveAhead();
}

void MainWindow::startupError(const QString& message)
{
    m_desktop.messages.show(nullptr, QStringLiteral("Error"), message, MessageBox::Icon::Error,
                            MessageBox::Ok, MessageBox::Ok);
    throw ProcessExit{1};
}

WordSearch::Search MainWindow::typedSearch() const
{
    return {Catalogue::tablesUnder(m_dictionaryChooser->caption()), m_wordBox->currentText(),
            m_insideWordBox->isChecked(), m_insideDescriptionBox->isChecked()};
}

void MainWindow::search(const WordSearch::Search& search)
{
    dropSuggestions();
    dropOtherDictionaries();
    if (lookUp(search)) {
        offerSuggestions(search);
        offerOtherDictionaries(search);
    }
    // A search that scanned is the next one's reason to have the data.
    deriveAhead();
}

bool MainWindow::lookUp(const WordSearch::Search& search)
{
    if (const ResultModel::Failure failure = findWord(search)) {
        ErrorReport::show(m_desktop.messages, this, *failure);
        return false;
    }
    return true;
}

ResultModel::Failure MainWindow::findWord(const WordSearch::Search& search)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    // Whatever happens below, the time is shown and the pointer restored.
    const auto finish = qScopeGuard([&] {
        m_statusBar->setPanelText(1, WordSearch::secondsText(clock.elapsed()));
        QApplication::restoreOverrideCursor();
    });

    m_results.close();
    remember(search.word);

    const ResultModel::Failure failure = m_results.open(WordSearch::request(search));
    if (failure && !m_results.isActive())
        throw EngineError(*failure);
    showCount();
    m_wordBox->setFocus();
    return failure;
}

void MainWindow::remember(const QString& word)
{
    QStringList history;
    for (int i = 0; i < m_wordBox->count(); ++i)
        history.append(m_wordBox->itemText(i));
    if (!WordSearch::entersHistory(history, word))
        return;
    while (m_wordBox->count() >= WordSearch::MaxHistoryEntries)
        m_wordBox->removeItem(0);
    m_wordBox->addItem(word);
    if (m_wordBox->currentText() != word)
        m_wordBox->setEditText(word);
}

void MainWindow::showCount()
{
    m_statusBar->setPanelText(0, QString::number(m_query.recordCount()) + QStringLiteral(" adet"));
}

void MainWindow::offerSuggestions(const WordSearch::Search& search)
{
    // A blank word, which lists the whole dictionary, has nothing to suggest; the words suggested
    // are those of one dictionary.
    if (TurkishText::trimmed(search.word).isEmpty() || search.tables.size() != 1)
        return;
    const QString& table = search.tables.front();
    // The index is derived in the background when it is not at hand yet; the suggestions follow.
    std::shared_ptr<const HeadwordIndex> headwords = m_connection.searchesDerive()
                                                         ? m_connection.headwordIndex(table)
                                                         : m_connection.headwordIndexAtHand(table);
    if (!headwords) {
        m_suggestionsDue = search;
        return;
    }
    m_suggestionLookup.request(
        std::move(headwords), search.word, WordSuggestions::stemsFor(table),
        WordSuggestions::countsTurkish(table)
            ? CountedText{m_connection.path(), m_connection.descriptionText()}
            : CountedText{});
}

void MainWindow::showSuggestions(const QStringList& words)
{
    m_suggestionBar->setWords(words);
    setKeyboardOrder();
}

void MainWindow::dropSuggestions()
{
    m_suggestionsDue.reset();
    m_suggestionLookup.cancel();
    m_suggestionBar->clear();
}

void MainWindow::offerOtherDictionaries(const WordSearch::Search& search)
{
    if (!TurkishText::trimmed(search.word).isEmpty())
        m_otherDictionariesLookup.request(m_connection, search);
}

void MainWindow::showOtherDictionaries(const QList<OtherDictionaries::Found>& dictionaries)
{
    QList<SuggestionBar::Item> items;
    for (const OtherDictionaries::Found& dictionary : dictionaries)
        items.append({OtherDictionaries::itemText(dictionary), dictionary.caption});
    m_otherDictionariesBar->setItems(items);
    setKeyboardOrder();
}

void MainWindow::dropOtherDictionaries()
{
    m_otherDictionariesLookup.cancel();
    m_otherDictionariesBar->clear();
}

// Takes the data derived in the background into the window's connection while the reader has
// not typed yet, so that the next search finds it in memory, and offers the suggestions that
// waited for it.
void MainWindow::takeDerived()
{
    try {
        for (const QString& table : Catalogue::tablesUnder(m_dictionaryChooser->caption())) {
            const std::shared_ptr<const HeadwordIndex> index =
                m_connection.headwordIndexAtHand(table);
            if (index && m_insideDescriptionBox->isChecked())
                m_connection.descriptionIndex(table, index);
        }
    } catch (const EngineError&) {
        // The next search reads the file itself, and reports what is wrong with it.
    }
    if (const std::optional<WordSearch::Search> due = std::exchange(m_suggestionsDue, {}))
        ErrorReport::guarded(m_desktop.messages, this, [&] { offerSuggestions(*due); });
}

void MainWindow::deriveAhead()
{
    if (m_connection.isOpen())
        m_derivation.request(m_connection, Catalogue::tablesUnder(m_dictionaryChooser->caption()),
                             m_insideDescriptionBox->isChecked());
}

void MainWindow::takeRequest(const StartRequest& request)
{
    m_tray->bringToFront();
    m_wordBox->setFocus();
    if (!request.caption.isEmpty())
        m_dictionaryChooser->showDictionary(request.caption);
    switch (request.action) {
    case StartRequest::Action::Show:
        break;
    case StartRequest::Action::Search:
        m_wordBox->setEditText(request.word);
        search(typedSearch());
        break;
    case StartRequest::Action::Clear:
        m_wordBox->setEditText(QString());
        break;
    }
}

void MainWindow::onSuggestionChosen(const QString& word)
{
    // The row stays, so that the reader may try another of its words: the chosen word is a
    // headword, whose own search would offer nothing, and putting it into the word box is no edit.
    const QScopedValueRollback keeping(m_keepingSuggestions, true);
    m_wordBox->setEditText(word);
    lookUp(typedSearch());
}

void MainWindow::onOtherDictionaryChosen(const QString& caption)
{
    m_dictionaryChooser->showDictionary(caption);
    search(typedSearch());
}

void MainWindow::onWordBoxKey(QChar key)
{
    if (key == QLatin1Char('\r'))
        search(typedSearch());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box has the focus and hands the keys on to its line edit.
    if (watched == m_wordBox && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ErrorReport::guarded(m_desktop.messages, this,
                                 [this] { onWordBoxKey(QLatin1Char('\r')); });
        // Down goes to the first row that offers something.
        SuggestionBar* row =
            m_suggestionBar->words().isEmpty() ? m_otherDictionariesBar : m_suggestionBar;
        if (SuggestionKeys::inWordBox(key, keyEvent->modifiers(),
                                      static_cast<int>(row->words().size())) ==
            SuggestionKeys::Command::EnterRow) {
            row->focusWord(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 asks the focused control for its menu as the menu key does; a control without a
    // menu of its own leaves the request to the window.
    if (MenuKeys::of(event->key(), event->modifiers()) == MenuKeys::Key::ShiftF10) {
        event->accept();
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != this)
            focused = this;
        const QPoint at(0, focused->height());
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at),
                                  event->modifiers());
        QApplication::sendEvent(focused, &request);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse opens the window's menu on the «Ara» button alone; the menu keys open it, under
    // that button, from every control that has no menu of its own.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    m_popupMenu->popup(m_searchButton->mapToGlobal(QPoint(0, m_searchButton->height())));
}

void MainWindow::onStatusBarToggled()
{
    m_statusBar->setVisible(m_statusBarAction->isChecked());
}

void MainWindow::onCloseTriggered()
{
    close();
}

void MainWindow::openMakerWebPage()
{
    m_desktop.shell.open(makerWebPage());
}

void MainWindow::showCurrentEntry()
{
    const std::optional<QString> failure = m_picturePane->showCurrentRow();
    m_descriptionPane->showCurrentRow();
    onCurrentRowChanged();
    if (failure)
        ErrorReport::show(m_desktop.messages, this, *failure);
}

void MainWindow::onCurrentRowChanged()
{
    // A move after another program's commit may have searched again.
    showCount();
    m_statusBar->setPanelText(2, m_results.fieldText(QStringLiteral("f_kelime")));
    m_entryPanel->arrange(entryArrangement(m_results.fieldValue(QStringLiteral("f_resim")).isNull(),
                                           m_results.fieldText(QStringLiteral("f_aciklama"))));
}

void MainWindow::onAlphabetButton(int, const QString& buttonCaption)
{
    // The number button finds the first headword that begins with a digit, as its caption says;
    // a letter button the first that begins with its first letter.
    const QStringList keys =
        buttonCaption.isEmpty() ? AlphabetIndex::digitKeys() : QStringList{buttonCaption.left(1)};
    if (const ResultModel::Failure failure =
            m_results.locate(QStringLiteral("f_kelime"), keys, true))
        ErrorReport::show(m_desktop.messages, this, *failure);
}

void MainWindow::toggleStretch()
{
    m_picturePane->setStretch(!m_picturePane->stretch());
}

void MainWindow::openViewer()
{
    if (!m_results.isActive())
        return;
    m_descriptionPane->setViewerCaption(m_results.fieldText(QStringLiteral("f_kelime")));
    const QRect frame = frameGeometry();
    m_descriptionPane->setViewerPosition(
        {frame.left(), frame.top(), frame.width(), frame.height()});
    m_descriptionPane->openViewer();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    CloseAction action = CloseAction::Hide;
    prepareClose(action);
    if (action == CloseAction::Free)
        setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void MainWindow::prepareClose(CloseAction& action)
{
    action = CloseAction::Free;
    m_results.close();
}
