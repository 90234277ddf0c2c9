#pragma once

#include "richtext/ShownBound.h"
#include "view/description/PopupMenuLogic.h"
#include "view/description/RichEditSettings.h"
#include "view/description/ZoomSteps.h"

#include <QPointer>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DescriptionFind;
class DescriptionMenu;
class DescriptionPopup;
class MessageBox;
class ResultModel;
class Shell;

// A read-only rich text pane bound to a memo column of a result model: it shows the current row's
// description as formatted text, lets the user scroll, select, copy, find and follow links,
// and never changes the text.
class DescriptionPane : public QTextEdit {
    Q_OBJECT
public:
    // Links open through the shell; find tells through the message boxes when it finds no more.
    DescriptionPane(Shell& shell, MessageBox& messages, QWidget* parent = nullptr);
    ~DescriptionPane() override;

    void setModel(ResultModel* model);
    void setDataField(const QString& column) { m_column = column; }
    const QString& dataField() const { return m_column; }

    // Puts the current row's description into the pane unless it is there already.
    void loadDescription();
    // Follows the model's current row: loads it at once when the pane is visible and later when
    // it is not.
    void showCurrentRow();
    // Whether the pane holds the current row's description.
    bool isLoaded() const { return m_loaded; }

    // How much of a description the pane shows; past the bound it shows the cut notice.
    const RichText::ShownBound& shownBound() const { return m_shownBound; }
    void setShownBound(const RichText::ShownBound& bound) { m_shownBound = bound; }

    // Opens the viewer window for a pane, modally, and returns whether it closed with OK.
    using ViewerOpener = std::function<bool(DescriptionPane&)>;
    // Who opens the viewer window; a pane without one opens none.
    void setViewerOpener(ViewerOpener opener) { m_openViewer = std::move(opener); }
    // Opens the viewer window for this pane and returns whether it closed with OK.
    bool openViewer();

    Shell& shell() const { return m_shell; }
    MessageBox& messages() const { return m_messages; }

    // Loads a stored document (a length and RTF text) as the pane's content.
    void loadStoredDocument(const QByteArray& stream);
    // Loads RTF (or, failing that, plain text) as the pane's content, shown from its beginning.
    void loadRtf(const QByteArray& rtf);

    // The pop-up menu, prepared for the pane's state and shown at a point of the screen.
    DescriptionMenu* popupMenu() const;
    void showPopupMenu(const QPoint& globalPosition);

    // Find: the modeless dialog opened at the selection, and the find-next requests.
    DescriptionFind* find() const { return m_find; }

    // What the pane hands to the viewer window.
    const ViewerSettings& viewerSettings() const { return m_viewer; }
    void setViewerSettings(const ViewerSettings& settings) { m_viewer = settings; }
    void setViewerCaption(const QString& caption) { m_viewer.caption = caption; }
    void setViewerPosition(const EditorRect& position) { m_viewer.position = position; }
    // The page setup's choices, which the viewer window hands back.
    void setPrintMargins(const PrintMarginSet& margins) { m_viewer.printMargins = margins; }
    void setPaperSize(const QPageSize& paperSize) { m_viewer.paperSize = paperSize; }

    // The pop-up menu's entries before the read-only reduction.
    PopupOptions popupOptions() const { return m_popupOptions; }
    void setPopupOptions(PopupOptions options) { m_popupOptions = options; }

    // The text's size in percent of its own (see Zoom); the layout of the pane stays.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The document with every text size and colour its own, for copying, printing and the viewer.
    std::unique_ptr<QTextDocument> ownDocument() const;
    // The size the viewer window opens at and hands back.
    void setViewerZoom(int percent) { m_viewer.zoom = percent; }

    // The text is laid out 1 pixel in from the left and 2 from the other edges.
    static constexpr int TextInsetLeft = 1;
    static constexpr int TextInset = 2;

signals:
    // A description was put into the pane.
    void descriptionLoaded();
    // The user changed the text's size.
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The model was laid anew: a result with a current row goes on to tell it, which is loaded
    // then, once.
    void onModelReset();
    bool boundToColumn() const;
    // Read-only, with the text selectable by mouse and keys.
    void makeReadOnly();
    // Replaces the document with the value's text (RTF, or plain text as the fallback).
    void fill(const QVariant& value);
    void showBeginning();
    // Shows a document put into the pane at the pane's text size and readably on its background.
    void showAsSet(QTextDocument& document);
    // Shows the document's coloured text readably on the pane's background (see ReadableDocument).
    void showReadable(QTextDocument& document);
    int characterAt(const QPoint& viewportPoint) const;
    // Takes a step of the text's size at the user's request.
    void zoomBy(Zoom::Step step);

    Shell& m_shell;
    MessageBox& m_messages;
    ViewerOpener m_openViewer;
    QPointer<ResultModel> m_model;
    QString m_column = QStringLiteral("f_aciklama");
    bool m_loaded = false;
    bool m_loading = false;
    std::optional<std::pair<int, int>> m_pressedLink;
    // A mouse button went down in the pane since the last pop-up.
    bool m_mousePressed = false;
    DescriptionFind* m_find;
    DescriptionPopup* m_popup;
    ViewerSettings m_viewer;
    RichText::ShownBound m_shownBound;
    PopupOptions m_popupOptions = allPopupOptions();
    int m_zoom = Zoom::Normal;
    // Some text shows another colour than its own, to be readable on the pane's background.
    bool m_recoloured = false;
    // The own document that selections are copied from, until the text or its formats change.
    mutable std::unique_ptr<QTextDocument> m_own;
};
