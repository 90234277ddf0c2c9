/*
 * Builds the main window: on the first build in the process it installs an accessibility factory,
 * then places the dictionary chooser and an editable word box at fixed positions and centres the
 * window on its screen. FormCreate then sets the title, shows the tray icon and opens the database
 * from the given folder. A start-up failure shows an error box and throws ProcessExit out of the
 * constructor. Closing goes through closeEvent, which asks FormClose for the close action;
 * FormClose always picks Free, so the window deletes itself on close.
 */
#include "TfrmMain.h"

#include "AppIcon.h"
#include "DictionaryChooser.h"
#include "MessageBox.h"
#include "ProcessExit.h"
#include "TrayIcon.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QScreen>

namespace {

const QString kDefaultDictionary = QStringLiteral("Türkçe - İngilizce");

// The main window reaches screen readers as a frame, not as an anonymous panel.
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object)
{
    // Returning nullptr for every other class leaves those objects to Qt's own accessibility
    // interfaces.
    if (className == QLatin1String("TfrmMain") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TfrmMain::TfrmMain(const QString& databaseFolder, std::unique_ptr<TrayIcon> trayIcon,
                   QWidget* parent)
    : QWidget(parent)
    , qryMain(&dbsPRJ)
    , tryMain(trayIcon ? std::move(trayIcon) : std::make_unique<SystemTrayIcon>())
    , m_databaseFolder(databaseFolder)
{
    // The static local makes the factory get installed only once, however many windows are built.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kavrel"));
    setFixedSize(482, 538);

    treKavrel = new DictionaryChooser(this);
    treKavrel->setObjectName(QStringLiteral("treKavrel"));
    treKavrel->setAccessibleName(QStringLiteral("Sözlük"));
    treKavrel->setGeometry(8, 62, 300, 21);

    cmbKelime = new QComboBox(this);
    cmbKelime->setObjectName(QStringLiteral("cmbKelime"));
    cmbKelime->setAccessibleName(QStringLiteral("Kelime"));
    cmbKelime->setEditable(true);
    cmbKelime->setCompleter(nullptr);
    // With no completer and NoInsert, typed words never join the list.
    cmbKelime->setInsertPolicy(QComboBox::NoInsert);
    QFont wordFont(QStringLiteral("Tahoma"));
    wordFont.setPixelSize(13);
    wordFont.setBold(true);
    cmbKelime->setFont(wordFont);
    cmbKelime->setGeometry(8, 90, 300, 22);

    // The offset is half the fixed size: for an available area of 1920x1040 at the origin, the
    // centre is (959,519) and rect().center() is (240,268), so the top-left lands at (719,251).
    move(screen()->availableGeometry().center() - rect().center());

    srcMain.setDataSet(&qryMain);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    qryMain.close();
    dbsPRJ.close();
}

QString TfrmMain::connectionStringFor(const QString& folder)
{
    // The folder is joined straight to the file name, so it must end with a separator.
    return QStringLiteral("Provider=%1;Data Source=%2Kavrel.mdb;Persist Security Info=False")
        .arg(QLatin1String(DbConnection::ProviderName), folder);
}

void TfrmMain::FormCreate()
{
    App.Title = QStringLiteral("Kavrel 2005");
    tryMain->setHint(App.Title);
    tryMain->setIcon(applicationIcon());
    tryMain->setActive(true);
    try {
        // A connection that is already open is treated as a fatal start-up error.
        if (dbsPRJ.isOpen())
            startupError(QStringLiteral("Veritabanı bağlantısı açık kalmış!"));
        dbsPRJ.close();
        dbsPRJ.setConnectionString(connectionStringFor(m_databaseFolder));
        dbsPRJ.open();
    } catch (const std::exception&) {
        startupError(QStringLiteral("Veritabanı açılamadı ya da bulunamadı!"));
    }
    // This is reached only when the database opened, because startupError never returns.
    treKavrel->setCaption(kDefaultDictionary);
    cmbKelime->setFocus();
}

void TfrmMain::startupError(const QString& message)
{
    MessageBox::show(nullptr, QStringLiteral("Error"), message, MessageBox::Icon::Error,
                     MessageBox::Ok, MessageBox::Ok);
    throw ProcessExit{1};
}

void TfrmMain::mnuKapatClick()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Hide is the default handed to FormClose; only Free marks the widget for deletion, and the
    // event is accepted either way.
    CloseAction action = CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::Free)
        setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TfrmMain::FormClose(CloseAction& action)
{
    action = CloseAction::Free;
    qryMain.close();
}
