#pragma once

#include "DbConnection.h"
#include "DbDataSource.h"
#include "DbQuery.h"
#include "TrayIcon.h"
#include "XLib.h"

#include <QWidget>

#include <memory>

class QComboBox;
class DictionaryChooser;

// The main window: assembles the controls and holds the handlers of its events.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Runs FormCreate with the database of the given folder (the executable's folder unless a
    // test names another); raises ProcessExit after a start-up error box.
    explicit TfrmMain(const QString& databaseFolder = AppFolder(),
                      std::unique_ptr<TrayIcon> trayIcon = nullptr, QWidget* parent = nullptr);
    ~TfrmMain() override;

    static QString connectionStringFor(const QString& folder);

    // Start-up: identity, database connection, default dictionary, focus.
    void FormCreate();
    void mnuKapatClick();

    DbConnection dbsPRJ;
    DbQuery qryMain;
    DbDataSource srcMain;

    std::unique_ptr<TrayIcon> tryMain;
    DictionaryChooser* treKavrel = nullptr;
    QComboBox* cmbKelime = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class CloseAction { None, Hide, Free, Minimize };
    void FormClose(CloseAction& action);
    [[noreturn]] void startupError(const QString& message);

    const QString m_databaseFolder;
};
