#include "app/MainWindow.h"

#include "app/AppIcon.h"
#include "widgets/BevelPanel.h"
#include "widgets/ClickableImage.h"
#include "app/EntryPanel.h"
#include "app/ErrorReport.h"
#include "app/JpegDecoder.h"
#include "app/ProcessExit.h"
#include "widgets/StatusBar.h"
#include "data/Catalogue.h"
#include "view/chooser/DictionaryChooser.h"
#include "search/Shell.h"
#include "search/WordSearch.h"
#include "view/alphabet/AlphabetBar.h"
#include "view/description/DescriptionPane.h"
#include "view/picture/PicturePane.h"
#include "view/list/ResultList.h"
#include "richtext/DescriptionSearch.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <exception>

namespace {

constexpr int kBorderWidth = 5;
constexpr QSize kClientSize(482, 538);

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

QPixmap jpegResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QPixmap::fromImage(decodeJpeg(file.readAll()))
                                          : QPixmap();
}

template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

MainWindow::MainWindow(const QString& databaseFolder, std::unique_ptr<TrayIcon> trayIcon,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , qryMain(&dbsPRJ)
    , m_databaseFolder(databaseFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kavrel"));
    setFont(tahoma(11));
    setBackgroundRole(QPalette::Button);
    setFixedSize(kClientSize + QSize(2 * kBorderWidth, 2 * kBorderWidth));
    imlMain.loadStrip(QPixmap(QStringLiteral(":/app/imlMain.png")));

    createMenu();
    tryMain = std::make_unique<TrayControl>(
        trayIcon ? std::move(trayIcon) : std::make_unique<SystemTrayIcon>(),
        std::make_unique<WidgetTrayWindow>(this, popMain), std::make_unique<QtTrayTimer>());
    createBanner();
    createSearchPanel();
    createResultArea();
    staMain = named(new StatusBar({75, 50}, this), "staMain");
    staMain->setFixedHeight(19);
    staMain->setAccessibleName(QStringLiteral("Durum Çubuğu"));
    createIndexBar();

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(pnlKavrel);
    middle->addWidget(btnIndex);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    window->setSpacing(0);
    window->addWidget(Panel2);
    window->addWidget(Panel1);
    window->addLayout(middle, 1);
    window->addWidget(staMain);
    setKeyboardOrder();

    move(screen()->availableGeometry().center() - rect().center());

    dbsPRJ.setDescriptionText(descriptionSearchText);
    srcMain.setDataSet(&qryMain);
    // Bound controls hear of a row change in this order: the list, the picture, the description.
    grdMain->setDataSource(&srcMain);
    imgResim->setDataSource(&srcMain);
    ricAciklama->setDataSource(&srcMain);
    qryMain.setAfterScroll([this] { qryMainAfterScroll(); });
    FormCreate();
}

MainWindow::~MainWindow()
{
    qryMain.close();
    dbsPRJ.close();
}

void MainWindow::createMenu()
{
    popMain = named(new QMenu(this), "popMain");
    mnuStatusbar = popMain->addAction(QStringLiteral("Durum Çubuğu"));
    mnuStatusbar->setObjectName(QStringLiteral("mnuStatusbar"));
    mnuStatusbar->setCheckable(true);
    mnuStatusbar->setChecked(true);
    N1 = popMain->addSeparator();
    mnuKapat = popMain->addAction(QStringLiteral("Kapat"));
    mnuKapat->setObjectName(QStringLiteral("mnuKapat"));
    connect(mnuStatusbar, &QAction::triggered, this,
            [this] { ErrorReport::guarded(this, [this] { mnuStatusbarClick(); }); });
    connect(mnuKapat, &QAction::triggered, this,
            [this] { ErrorReport::guarded(this, [this] { mnuKapatClick(); }); });
}

void MainWindow::createBanner()
{
    Panel2 = named(new BevelPanel(this), "Panel2");
    Panel2->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
    Panel2->setColor(QColor(239, 153, 66));
    Panel2->setFixedHeight(53);

    Panel3 = named(new QWidget(Panel2), "Panel3");
    Panel3->setFixedWidth(48);
    Panel3->setAutoFillBackground(true);
    // Its own background role: it would otherwise take the banner's, which is orange.
    Panel3->setBackgroundRole(QPalette::Window);
    QPalette black = Panel3->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel3->setPalette(black);
    Image1 = named(new ClickableImage(Panel3), "Image1");
    Image1->setGeometry(0, 1, 48, 50);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(jpegResource(QStringLiteral(":/app/banner-mark.jpg")));

    Image2 = named(new ClickableImage(Panel2), "Image2");
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(jpegResource(QStringLiteral(":/app/banner.jpg")));
    Image2->setMinimumSize(1, 1);
    for (ClickableImage* image : {Image1, Image2}) {
        image->setAccessibleName(QStringLiteral("Kavrel"));
        connect(image, &ClickableImage::clicked, this,
                [this] { ErrorReport::guarded(this, [this] { Image1Click(); }); });
    }

    auto* layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3);
    layout->addWidget(Image2, 1);
}

void MainWindow::createSearchPanel()
{
    Panel1 = named(new BevelPanel(this), "Panel1");
    Panel1->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised);
    Panel1->setFixedHeight(84);

    treKavrel = named(new DictionaryChooser(Panel1), "treKavrel");
    treKavrel->setAccessibleName(QStringLiteral("Sözlük"));
    treKavrel->setGeometry(6, 7, 405, 21);
    treKavrel->setImages(&imlMain);

    cmbKelime = named(new QComboBox(Panel1), "cmbKelime");
    cmbKelime->setAccessibleName(QStringLiteral("Kelime"));
    cmbKelime->setGeometry(6, 31, 405, 24);
    cmbKelime->setEditable(true);
    cmbKelime->lineEdit()->setMaxLength(WordSearch::MaxWordLength);
    cmbKelime->setCompleter(nullptr);
    cmbKelime->setInsertPolicy(QComboBox::NoInsert);
    cmbKelime->setFont(tahoma(13, true));
    cmbKelime->setItemDelegate(new HistoryItemDelegate(cmbKelime));
    cmbKelime->installEventFilter(this);

    chkBulKelime = named(new QCheckBox(QStringLiteral("Kelime içinde"), Panel1), "chkBulKelime");
    chkBulKelime->setGeometry(6, 60, 94, 17);
    chkBulKelime->setChecked(WordSearch::InsideWordAtStart);
    chkBulDetay = named(new QCheckBox(QStringLiteral("Açıklama içinde"), Panel1), "chkBulDetay");
    chkBulDetay->setChecked(WordSearch::InsideDescriptionAtStart);
    chkBulDetay->setGeometry(100, 60, 94, 17);

    btnBul = named(new QToolButton(Panel1), "btnBul");
    btnBul->setGeometry(420, 7, 53, 48);
    btnBul->setText(QStringLiteral("Ara"));
    btnBul->setAutoRaise(true);
    btnBul->setFocusPolicy(Qt::NoFocus);
    btnBul->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QPixmap magnifier(QStringLiteral(":/app/magnifier.bmp"));
    magnifier.setMask(magnifier.createMaskFromColor(Qt::magenta));
    btnBul->setIcon(magnifier);
    btnBul->setIconSize(QSize(16, 16));
    btnBul->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnBul, &QToolButton::clicked, this,
            [this] { ErrorReport::guarded(this, [this] { btnBulClick(); }); });
    connect(btnBul, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { popMain->popup(btnBul->mapToGlobal(at)); });
}

void MainWindow::createResultArea()
{
    pnlKavrel = named(new BevelPanel(this), "pnlKavrel");
    pnlKavrel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);

    grdMain = named(new ResultList, "grdMain");
    grdMain->setAccessibleName(QStringLiteral("Kelimeler"));
    grdMain->setFont(tahoma(11, true));
    connect(grdMain, &ResultList::doubleClicked, this,
            [this] { ErrorReport::guarded(this, [this] { grdMainDblClick(); }); });

    pnlAciklama = named(new EntryPanel, "pnlAciklama");
    imgResim = named(new PicturePane(pnlAciklama), "imgResim");
    imgResim->setAccessibleName(QStringLiteral("Resim"));
    imgResim->setDataField(QStringLiteral("f_resim"));
    connect(imgResim, &PicturePane::doubleClicked, this,
            [this] { ErrorReport::guarded(this, [this] { imgResimDblClick(); }); });
    ricAciklama = named(new DescriptionPane(pnlAciklama), "ricAciklama");
    ricAciklama->setAccessibleName(QStringLiteral("Açıklama"));
    ricAciklama->setDataField(QStringLiteral("f_aciklama"));
    pnlAciklama->setPanes(imgResim, ricAciklama);
    // Hidden at the start, docked at the left and 105 wide until the first row.
    pnlAciklama->arrange({false, false, 105});

    Splitter2 = named(new QSplitter(Qt::Vertical), "Splitter2");
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);
    // Neither side of the splitter becomes lower than 30 pixels.
    grdMain->setMinimumHeight(30);
    pnlAciklama->setMinimumHeight(30);
    Splitter2->addWidget(grdMain);
    Splitter2->addWidget(pnlAciklama);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({184, 380 - 184 - 3});

    auto* layout = new QVBoxLayout(pnlKavrel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter2);
}

void MainWindow::createIndexBar()
{
    btnIndex = named(new AlphabetBar(this), "btnIndex");
    btnIndex->setAccessibleName(QStringLiteral("Alfabe"));
    btnIndex->setFixedWidth(25);
    btnIndex->setSettings({QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 0, 2, 18});
    connect(btnIndex, &AlphabetBar::buttonClicked, this, [this](int index, const QString& letters) {
        ErrorReport::guarded(this, [&] { btnIndexButtonClick(index, letters); });
    });
}

void MainWindow::setKeyboardOrder()
{
    const QWidget* chain[] = {ricAciklama,  imgResim,    grdMain,  cmbKelime,
                              chkBulKelime, chkBulDetay, treKavrel};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));
}

QString MainWindow::connectionStringFor(const QString& folder)
{
    return QStringLiteral("Provider=%1;Data Source=%2Kavrel.mdb;Persist Security Info=False")
        .arg(QLatin1String(DbConnection::ProviderName), folder);
}

QString MainWindow::makerWebPage()
{
    return QStringLiteral("https://kavrel.example.org/");
}

QString MainWindow::applicationTitle()
{
    return QStringLiteral("Kavrel 2005");
}

void MainWindow::FormCreate()
{
    tryMain->setHint(applicationTitle());
    tryMain->setIcon(applicationIcon());
    tryMain->setActive(true);
    try {
        if (dbsPRJ.isOpen())
            startupError(QStringLiteral("Veritabanı bağlantısı açık kalmış!"));
        dbsPRJ.close();
        dbsPRJ.setConnectionString(connectionStringFor(m_databaseFolder));
        dbsPRJ.open();
    } catch (const std::exception&) {
        startupError(QStringLiteral("Veritabanı açılamadı ya da bulunamadı!"));
    }
    treKavrel->setCaption(Catalogue::defaultCaption());
    cmbKelime->setFocus();
}

void MainWindow::startupError(const QString& message)
{
    MessageBox::show(nullptr, QStringLiteral("Error"), message, MessageBox::Icon::Error,
                     MessageBox::Ok, MessageBox::Ok);
    throw ProcessExit{1};
}

void MainWindow::btnBulClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    // Whatever happens below, the time is shown and the pointer restored.
    const auto finish = qScopeGuard([&] {
        staMain->setPanelText(1, WordSearch::secondsText(clock.elapsed()));
        QApplication::restoreOverrideCursor();
    });

    qryMain.close();
    qryMain.sql().clear();
    qryMain.sql().append(Catalogue::baseStatement(treKavrel->caption()));

    const QString word = cmbKelime->currentText();
    QStringList history;
    for (int i = 0; i < cmbKelime->count(); ++i)
        history.append(cmbKelime->itemText(i));
    if (WordSearch::entersHistory(history, word)) {
        while (cmbKelime->count() >= WordSearch::MaxHistoryEntries)
            cmbKelime->removeItem(0);
        cmbKelime->addItem(word);
        if (cmbKelime->currentText() != word)
            cmbKelime->setEditText(word);
    }

    // An error that a pane raises on the first row (an unreadable picture) comes after the
    // result has opened: the search still shows its count, then reports it.
    std::exception_ptr firstRowFailure;
    try {
        WordSearch::run(qryMain, qryMain.sqlText(), word, chkBulKelime->isChecked(),
                        chkBulDetay->isChecked());
    } catch (...) {
        if (!qryMain.isActive())
            throw;
        firstRowFailure = std::current_exception();
    }
    staMain->setPanelText(0, QString::number(qryMain.recordCount()) + QStringLiteral(" adet"));
    cmbKelime->setFocus();
    if (firstRowFailure)
        std::rethrow_exception(firstRowFailure);
}

void MainWindow::cmbKelimeKeyPress(QChar key)
{
    if (key == QLatin1Char('\r'))
        btnBulClick();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box has the focus and hands the keys on to its line edit.
    if (watched == cmbKelime && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ErrorReport::guarded(this, [this] { cmbKelimeKeyPress(QLatin1Char('\r')); });
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::mnuStatusbarClick()
{
    staMain->setVisible(mnuStatusbar->isChecked());
}

void MainWindow::mnuKapatClick()
{
    close();
}

void MainWindow::Image1Click()
{
    Shell::current().open(makerWebPage());
}

void MainWindow::qryMainAfterScroll()
{
    staMain->setPanelText(2, qryMain.fieldText(QStringLiteral("f_kelime")));
    pnlAciklama->arrange(entryArrangement(qryMain.fieldIsNull(QStringLiteral("f_resim")),
                                          qryMain.fieldText(QStringLiteral("f_aciklama"))));
}

void MainWindow::btnIndexButtonClick(int, const QString& buttonCaption)
{
    if (!qryMain.isActive())
        return;
    const QString column = QStringLiteral("f_kelime");
    // The number button finds the first headword that begins with a digit, as its caption says;
    // a letter button the first that begins with its first letter.
    if (buttonCaption.isEmpty())
        qryMain.locateAny(column, AlphabetIndex::digitKeys());
    else
        qryMain.locate(column, buttonCaption.left(1), true);
}

void MainWindow::imgResimDblClick()
{
    imgResim->setStretch(!imgResim->stretch());
}

void MainWindow::grdMainDblClick()
{
    if (!qryMain.isActive())
        return;
    ricAciklama->EditorCaption = qryMain.fieldText(QStringLiteral("f_kelime"));
    const QRect frame = frameGeometry();
    ricAciklama->EditorPosition = {frame.left(), frame.top(), frame.width(), frame.height()};
    ricAciklama->OpenViewer();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    CloseAction action = CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::Free)
        setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void MainWindow::FormClose(CloseAction& action)
{
    action = CloseAction::Free;
    qryMain.close();
}
