#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// What the RTF reader keeps while it reads: the formats in force, the tables it has read, the
// row being defined and the picture being collected.

namespace RichText {

enum class Underline : std::uint8_t { None, Single, Double, Dotted, Dashed, Wave };
enum class VerticalPosition : std::uint8_t { Normal, Superscript, Subscript };
enum class Capitals : std::uint8_t { None, All, Small };
enum class Alignment : std::uint8_t { Left, Center, Right, Justify };
enum class TabKind : std::uint8_t { Left, Center, Right, Decimal };

// Character properties in force. Sizes in half-points, 0 for "not given"; colours are
// indexes into the colour table, 0 for the default colour when entry 0 is automatic.
struct CharacterState {
    int font = -1;
    int halfPoints = 0;
    int foreground = 0;
    int background = 0;
    Underline underline = Underline::None;
    VerticalPosition position = VerticalPosition::Normal;
    Capitals capitals = Capitals::None;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;

    bool operator==(const CharacterState&) const = default;
};

struct TabStop {
    int position = 0; // twips
    TabKind kind = TabKind::Left;

    bool operator==(const TabStop&) const = default;
};

// Paragraph properties in force; lengths in twips.
struct ParagraphState {
    static constexpr int MaxTabs = 32;

    Alignment alignment = Alignment::Left;
    bool inTable = false;
    bool lineMultiple = false;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl: 0 for single
    int tabCount = 0;
    std::array<TabStop, MaxTabs> tabs{};

    bool operator==(const ParagraphState&) const = default;
};

struct RtfFont {
    QString name;
    int charset = -1;
    int codePage = 0; // 0: the document's code page
};

struct RtfColor {
    bool automatic = true;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The cell boundaries of the table row being read (\trowd ... \cellx); twips.
struct RowDefinition {
    static constexpr int MaxCells = 64;

    int left = 0;
    int gap = 0;
    int cellCount = 0;
    bool borders = false;
    std::array<int, MaxCells> cellRight{};
};

struct RtfPicture {
    enum class Format { Unknown, Png, Jpeg, DeviceIndependentBitmap, Bitmap, Metafile };

    Format format = Format::Unknown;
    int width = 0; // \picw, \pich: pixels for bitmaps
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100; // per cent
    int scaleY = 100;
    int bitsPerPixel = 0;
    int widthBytes = 0;
    bool tooLarge = false; // its data passed the size limit and was dropped
    QByteArray data;
};

} // namespace RichText
