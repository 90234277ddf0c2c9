#pragma once

#include <QByteArray>
#include <QColor>
#include <QFlags>
#include <QPageSize>
#include <QString>

// The settings that a rich text pane hands to the viewer window it opens.

// The viewer window's options.
enum class EditorOption {
    ShowLoad = 1 << 0,
    ShowSaveAs = 1 << 1,
    ShowSaveExit = 1 << 2,
    ShowPrint = 1 << 3,
    ShowPageSetup = 1 << 4,
    ShowFormatBar = 1 << 5,
    ShowToolBar = 1 << 6,
    ShowStatusBar = 1 << 7,
    ShowHints = 1 << 8,
    ShowRuler = 1 << 9,
    ShowInsertObject = 1 << 10,
    CloseOnEscape = 1 << 11,
    FlatButtons = 1 << 12,
    ShowSpellCheck = 1 << 13,
    ShowMainMenuIcons = 1 << 14,
    ShowJustifyButton = 1 << 15,
    UseBackColor = 1 << 16,
    NoConfirmation = 1 << 17,
};
Q_DECLARE_FLAGS(EditorOptionSet, EditorOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(EditorOptionSet)

inline constexpr EditorOptionSet allEditorOptions()
{
    return EditorOptionSet::fromInt((1 << 18) - 1);
}

// The viewer window's place and size in screen pixels; 0 stands for the design size, centred.
struct EditorRect {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;

    bool operator==(const EditorRect&) const = default;
};

enum class MeasureUnits { Inches, Millimeters };

// Print margins, in the measurement units.
struct PrintMarginSet {
    double top = 1.0;
    double bottom = 1.0;
    double left = 1.0;
    double right = 1.0;
};

// A printed header or footer: its distance from the paper's edge, its font and three texts.
struct PrintTitle {
    double verticalMargin = 0.5;
    QString fontName = QStringLiteral("MS Sans Serif");
    int fontHeight = -11;
    // Empty: black, as the paper is white.
    QColor color;
    QString leftText;
    QString centerText;
    QString rightText;
};

// Everything a pane hands to the viewer window it opens.
struct ViewerSettings {
    QString caption = QStringLiteral("Edit Rich Text");
    EditorRect position;
    EditorOptionSet options = allEditorOptions();
    MeasureUnits measurementUnits = MeasureUnits::Inches;
    PrintMarginSet printMargins;
    PrintTitle printHeader;
    PrintTitle printFooter;
    // The paper chosen in page setup; invalid for the printer's own.
    QPageSize paperSize;
    QString printJobName = QStringLiteral("Kavrel");
    int richEditVersion = 2;
    // The text's size in the viewer, in percent.
    int zoom = 100;
};

// The document a pane holds before its first row: a 4-byte little-endian length followed by that
// many bytes of RTF ending in a zero byte, as the window stores it.
QByteArray initialDocumentStream();

// The RTF of a stored document stream, without its length and its ending zero byte; empty when
// the stream is shorter than its length says.
QByteArray documentOfStream(const QByteArray& stream);
