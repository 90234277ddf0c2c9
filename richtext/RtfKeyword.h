#pragma once

#include <cstdint>
#include <string_view>

namespace RichText {

// The control words that the reader acts on. Words with the same effect share one value;
// destinations whose content is never shown share SkippedDestination.
enum class Keyword : std::uint8_t {
    Unknown,
    SkippedDestination,
    FontTable,
    ColorTable,
    Picture,
    Field,
    FieldInstruction,
    FieldResult,
    ShapePicture,
    UnicodeAlternative, // \upr: an ANSI group, then \*\ud with the same text in Unicode
    UnicodeDestination,

    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    DefaultTab,
    UnicodeSkip,
    Unicode,
    Binary,

    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,

    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineDouble,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    Up,
    Down,
    Foreground,
    Background,
    Hidden,
    Caps,
    SmallCaps,

    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    InTable,
    TableLevel,
    TabPosition,
    TabRight,
    TabCenter,
    TabDecimal,

    Paragraph,
    Line,
    Tab,
    Cell,
    Row,
    NestedCell,
    NestedRow,
    RowDefaults,
    CellRight,
    RowGap,
    RowLeft,
    Border,

    Character, // a word that stands for one character

    PngBlip,
    JpegBlip,
    DibBitmap,
    Bitmap,
    Metafile,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    PictureBitsPerPixel,
    PictureWidthBytes,
};

struct KeywordInfo {
    Keyword keyword = Keyword::Unknown;
    char16_t character = 0; // for Keyword::Character
};

struct KeywordEntry {
    std::string_view word;
    KeywordInfo info;
};

} // namespace RichText
