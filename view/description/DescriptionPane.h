#pragma once

#include "data/DataLink.h"
#include "view/description/FindLoop.h"
#include "view/description/PopupMenuLogic.h"
#include "view/description/RichEditSettings.h"

#include <QPageSize>
#include <QString>
#include <QTextEdit>

#include <optional>

class DbDataSource;
class DbQuery;
class DescriptionMenu;
class FindDialog;

// A read-only rich text pane bound to a memo column of a result: it shows the current row's
// description as formatted text, lets the user scroll, select, copy, find and follow links,
// and never changes the text.
class DescriptionPane : public QTextEdit, public DataLink {
    Q_OBJECT
public:
    explicit DescriptionPane(QWidget* parent = nullptr);
    ~DescriptionPane() override;

    void setDataSource(DbDataSource* source);
    void setDataField(const QString& column) { m_column = column; }
    const QString& dataField() const { return m_column; }

    // Puts the current row's description into the pane unless it is there already.
    void LoadDescription();
    // Whether the pane holds the current row's description.
    bool isLoaded() const { return m_loaded; }

    // Opens the viewer window for this pane, modally, and returns whether it closed with OK.
    bool OpenViewer();

    // Loads a stored document (a length and RTF text) as the pane's content.
    void loadStoredDocument(const QByteArray& stream);
    // Loads RTF (or, failing that, plain text) as the pane's content, shown from its beginning.
    void loadRtf(const QByteArray& rtf);

    // The pop-up menu, prepared for the pane's state and shown at a point of the screen.
    DescriptionMenu* popupMenu() const { return m_menu; }
    void showPopupMenu(const QPoint& globalPosition);
    // Whether the clipboard holds something that the pane could paste were it editable.
    static bool clipboardPasteable();

    // Find: opens the modeless dialog at the selection, and runs one find-next request.
    FindDialog* findDialog() const { return m_findDialog; }
    void openFindDialog();
    void findNext(const QString& text, const FindOptions& options);
    // Searches again with the find dialog's text and choices.
    void findAgain();
    bool findTextUsed() const { return !m_find.lastFindText().isEmpty(); }

    // Handed to the viewer window.
    QString EditorCaption = QStringLiteral("Edit Rich Text");
    EditorRect EditorPosition;
    EditorOptionSet EditorOptions = allEditorOptions();
    MeasureUnits MeasurementUnits = MeasureUnits::Inches;
    PrintMarginSet PrintMargins;
    PrintTitle PrintHeader;
    PrintTitle PrintFooter;
    // The paper chosen in page setup; invalid for the printer's own.
    QPageSize PaperSize;
    QString PrintJobName = QStringLiteral("Kavrel");
    int RichEditVersion = 2;
    // The pop-up menu's entries before the read-only reduction.
    ::PopupOptions PopupOptions = allPopupOptions();

    // The text is laid out 1 pixel in from the left and 2 from the other edges.
    static constexpr int TextInsetLeft = 1;
    static constexpr int TextInset = 2;

signals:
    // A description was put into the pane.
    void descriptionLoaded();

protected:
    // DataLink
    void activeChanged(bool active) override;
    void rowChanged(const RowChange& change) override;
    void sourceDestroyed() override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    DbQuery* query() const;
    bool boundToColumn() const;
    // Follows the current row: clears the pane for a closed result, else loads at once when
    // the pane is visible and later when it is not.
    void followCurrentRow();
    // Replaces the document with the value's text (RTF, or plain text as the fallback).
    void fill(const QVariant& value);
    void showBeginning();
    int characterAt(const QPoint& viewportPoint) const;
    PopupControlState popupState() const;
    void popupEntryTriggered(PopupEntry entry);
    // Forgets the object entries of the previous opening; a selection here is never an object.
    void prepareObjectEntries();

    DbDataSource* m_source = nullptr;
    QString m_column = QStringLiteral("f_aciklama");
    bool m_loaded = false;
    bool m_loading = false;
    std::optional<std::pair<int, int>> m_pressedLink;
    // A mouse button went down in the pane since the last pop-up.
    bool m_mousePressed = false;
    DescriptionMenu* m_menu = nullptr;
    FindDialog* m_findDialog = nullptr;
    FindLoop m_find;
};
