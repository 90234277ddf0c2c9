#include "richtext/RtfKeywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace RichText {

namespace {

constexpr KeywordInfo k(Keyword keyword)
{
    return {keyword, 0};
}

constexpr KeywordInfo ch(char16_t c)
{
    return {Keyword::Character, c};
}

// Destinations whose text is not part of what the document shows.
constexpr std::string_view SkippedDestinations[] = {
    "aftncn",
    "aftnsep",
    "aftnsepc",
    "annotation",
    "atnauthor",
    "atndate",
    "atnicn",
    "atnid",
    "atnparent",
    "atnref",
    "atntime",
    "atrfend",
    "atrfstart",
    "author",
    "background",
    "bkmkend",
    "bkmkstart",
    "buptim",
    "category",
    "colorschememapping",
    "comment",
    "company",
    "creatim",
    "datafield",
    "datastore",
    "defchp",
    "defpap",
    "do",
    "doccomm",
    "docvar",
    "falt",
    "fchars",
    "ffdeftext",
    "ffentrymcr",
    "ffexitmcr",
    "ffformat",
    "ffhelptext",
    "ffl",
    "ffname",
    "ffstattext",
    "filetbl",
    "fldtype",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footnote",
    "formfield",
    "ftncn",
    "ftnsep",
    "ftnsepc",
    "generator",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "hlinkbase",
    "info",
    "keywords",
    "latentstyles",
    "lchars",
    "listoverridetable",
    "listpicture",
    "listtable",
    "manager",
    "mmathPr",
    "nesttableprops",
    "nonshppict",
    "objalias",
    "objclass",
    "objdata",
    "objname",
    "objsect",
    "objtime",
    "oldcprops",
    "oldpprops",
    "oldsprops",
    "oldtprops",
    "operator",
    "panose",
    "passwordhash",
    "pgdsctbl",
    "pn",
    "pnseclvl",
    "pntxta",
    "pntxtb",
    "printim",
    "private",
    "protusertbl",
    "revtbl",
    "revtim",
    "rsidtbl",
    "shpinst",
    "shptxt",
    "sp",
    "stylesheet",
    "subject",
    "tc",
    "template",
    "themedata",
    "title",
    "txe",
    "userprops",
    "wgrffmtfilter",
    "xe",
    "xmlnstbl",
    "xmlopen",
};

constexpr KeywordEntry Entries[] = {
    {"fonttbl", k(Keyword::FontTable)},
    {"colortbl", k(Keyword::ColorTable)},
    {"pict", k(Keyword::Picture)},
    {"field", k(Keyword::Field)},
    {"fldinst", k(Keyword::FieldInstruction)},
    {"fldrslt", k(Keyword::FieldResult)},
    {"shppict", k(Keyword::ShapePicture)},
    {"upr", k(Keyword::UnicodeAlternative)},
    {"ud", k(Keyword::UnicodeDestination)},

    {"ansi", k(Keyword::Ansi)},
    {"mac", k(Keyword::Mac)},
    {"pc", k(Keyword::Pc)},
    {"pca", k(Keyword::Pca)},
    {"ansicpg", k(Keyword::AnsiCodePage)},
    {"deff", k(Keyword::DefaultFont)},
    {"deftab", k(Keyword::DefaultTab)},
    {"uc", k(Keyword::UnicodeSkip)},
    {"u", k(Keyword::Unicode)},
    {"bin", k(Keyword::Binary)},

    {"f", k(Keyword::Font)},
    {"fcharset", k(Keyword::FontCharset)},
    {"cpg", k(Keyword::FontCodePage)},
    {"red", k(Keyword::Red)},
    {"green", k(Keyword::Green)},
    {"blue", k(Keyword::Blue)},

    {"plain", k(Keyword::Plain)},
    {"fs", k(Keyword::FontSize)},
    {"b", k(Keyword::Bold)},
    {"i", k(Keyword::Italic)},
    {"ul", k(Keyword::Underline)},
    {"ulw", k(Keyword::Underline)},
    {"ulth", k(Keyword::Underline)},
    {"uldb", k(Keyword::UnderlineDouble)},
    {"uld", k(Keyword::UnderlineDotted)},
    {"ulthd", k(Keyword::UnderlineDotted)},
    {"uldash", k(Keyword::UnderlineDashed)},
    {"uldashd", k(Keyword::UnderlineDashed)},
    {"uldashdd", k(Keyword::UnderlineDashed)},
    {"ulldash", k(Keyword::UnderlineDashed)},
    {"ulthdash", k(Keyword::UnderlineDashed)},
    {"ulthdashd", k(Keyword::UnderlineDashed)},
    {"ulthdashdd", k(Keyword::UnderlineDashed)},
    {"ulthldash", k(Keyword::UnderlineDashed)},
    {"ulwave", k(Keyword::UnderlineWave)},
    {"ulhwave", k(Keyword::UnderlineWave)},
    {"ululdbwave", k(Keyword::UnderlineWave)},
    {"ulnone", k(Keyword::UnderlineNone)},
    {"strike", k(Keyword::Strike)},
    {"striked", k(Keyword::Strike)},
    {"super", k(Keyword::Superscript)},
    {"sub", k(Keyword::Subscript)},
    {"nosupersub", k(Keyword::NoSuperSub)},
    {"up", k(Keyword::Up)},
    {"dn", k(Keyword::Down)},
    {"cf", k(Keyword::Foreground)},
    {"cb", k(Keyword::Background)},
    {"highlight", k(Keyword::Background)},
    {"chcbpat", k(Keyword::Background)},
    {"v", k(Keyword::Hidden)},
    {"caps", k(Keyword::Caps)},
    {"scaps", k(Keyword::SmallCaps)},

    {"pard", k(Keyword::ParagraphDefault)},
    {"ql", k(Keyword::AlignLeft)},
    {"qc", k(Keyword::AlignCenter)},
    {"qr", k(Keyword::AlignRight)},
    {"qj", k(Keyword::AlignJustify)},
    {"qd", k(Keyword::AlignJustify)},
    {"li", k(Keyword::LeftIndent)},
    {"lin", k(Keyword::LeftIndent)},
    {"ri", k(Keyword::RightIndent)},
    {"rin", k(Keyword::RightIndent)},
    {"fi", k(Keyword::FirstIndent)},
    {"sb", k(Keyword::SpaceBefore)},
    {"sa", k(Keyword::SpaceAfter)},
    {"sl", k(Keyword::LineSpacing)},
    {"slmult", k(Keyword::LineMultiple)},
    {"intbl", k(Keyword::InTable)},
    {"itap", k(Keyword::TableLevel)},
    {"tx", k(Keyword::TabPosition)},
    {"tqr", k(Keyword::TabRight)},
    {"tqc", k(Keyword::TabCenter)},
    {"tqdec", k(Keyword::TabDecimal)},

    {"par", k(Keyword::Paragraph)},
    {"page", k(Keyword::Paragraph)},
    {"sect", k(Keyword::Paragraph)},
    {"line", k(Keyword::Line)},
    {"tab", k(Keyword::Tab)},
    {"cell", k(Keyword::Cell)},
    {"row", k(Keyword::Row)},
    {"nestcell", k(Keyword::NestedCell)},
    {"nestrow", k(Keyword::NestedRow)},
    {"trowd", k(Keyword::RowDefaults)},
    {"cellx", k(Keyword::CellRight)},
    {"trgaph", k(Keyword::RowGap)},
    {"trleft", k(Keyword::RowLeft)},
    {"clbrdrt", k(Keyword::Border)},
    {"clbrdrb", k(Keyword::Border)},
    {"clbrdrl", k(Keyword::Border)},
    {"clbrdrr", k(Keyword::Border)},
    {"trbrdrt", k(Keyword::Border)},
    {"trbrdrb", k(Keyword::Border)},
    {"trbrdrl", k(Keyword::Border)},
    {"trbrdrr", k(Keyword::Border)},
    {"trbrdrh", k(Keyword::Border)},
    {"trbrdrv", k(Keyword::Border)},

    {"emdash", ch(0x2014)},
    {"endash", ch(0x2013)},
    {"bullet", ch(0x2022)},
    {"lquote", ch(0x2018)},
    {"rquote", ch(0x2019)},
    {"ldblquote", ch(0x201C)},
    {"rdblquote", ch(0x201D)},
    {"emspace", ch(0x2003)},
    {"enspace", ch(0x2002)},
    {"qmspace", ch(0x2005)},
    {"zwj", ch(0x200D)},
    {"zwnj", ch(0x200C)},
    {"ltrmark", ch(0x200E)},
    {"rtlmark", ch(0x200F)},
    {"zwbo", ch(0x200B)},
    {"zwnbo", ch(0x2060)},

    {"pngblip", k(Keyword::PngBlip)},
    {"jpegblip", k(Keyword::JpegBlip)},
    {"dibitmap", k(Keyword::DibBitmap)},
    {"wbitmap", k(Keyword::Bitmap)},
    {"wmetafile", k(Keyword::Metafile)},
    {"emfblip", k(Keyword::Metafile)},
    {"macpict", k(Keyword::Metafile)},
    {"pmmetafile", k(Keyword::Metafile)},
    {"picw", k(Keyword::PictureWidth)},
    {"pich", k(Keyword::PictureHeight)},
    {"picwgoal", k(Keyword::PictureGoalWidth)},
    {"pichgoal", k(Keyword::PictureGoalHeight)},
    {"picscalex", k(Keyword::PictureScaleX)},
    {"picscaley", k(Keyword::PictureScaleY)},
    {"picbpp", k(Keyword::PictureBitsPerPixel)},
    {"picwbmwidthbytes", k(Keyword::PictureWidthBytes)},
};

constexpr std::size_t EntryCount = std::size(Entries) + std::size(SkippedDestinations);

constexpr std::array<KeywordEntry, EntryCount> AllEntries = [] {
    std::array<KeywordEntry, EntryCount> all{};
    std::size_t i = 0;
    for (const KeywordEntry& entry : Entries)
        all[i++] = entry;
    for (const std::string_view word : SkippedDestinations)
        all[i++] = {word, k(Keyword::SkippedDestination)};
    return all;
}();

constexpr std::size_t LongestWord = [] {
    std::size_t longest = 0;
    for (const KeywordEntry& entry : AllEntries)
        longest = std::max(longest, entry.word.size());
    return longest;
}();

// A hash of the length and three letters of a word: a look-up costs no loop over the word and,
// mostly, one comparison.
constexpr std::uint32_t keyOf(std::string_view word)
{
    const auto letter = [&](std::size_t i) {
        return std::uint32_t(std::uint8_t(word[i]));
    };
    return letter(0) | letter(word.size() - 1) << 8 | letter(word.size() / 2) << 16 |
           std::uint32_t(word.size()) << 24;
}

constexpr std::size_t TableBits = 10; // four times the words, and more
constexpr std::size_t TableSize = std::size_t(1) << TableBits;
static_assert(TableSize >= 4 * EntryCount);

constexpr std::size_t slotOf(std::uint32_t key)
{
    return (key * 0x9E3779B1u) >> (32 - TableBits);
}

struct Slot {
    std::uint32_t key = 0; // 0 for an empty slot: no word is empty
    std::array<char, LongestWord> word{};
    KeywordInfo info;
};

// An open-addressing table, built when the program is compiled.
constexpr std::array<Slot, TableSize> Table = [] {
    std::array<Slot, TableSize> table{};
    for (const KeywordEntry& entry : AllEntries) {
        const std::uint32_t key = keyOf(entry.word);
        std::size_t slot = slotOf(key);
        while (table[slot].key != 0)
            slot = (slot + 1) % TableSize;
        table[slot].key = key;
        for (std::size_t i = 0; i < entry.word.size(); ++i)
            table[slot].word[i] = entry.word[i];
        table[slot].info = entry.info;
    }
    return table;
}();

} // namespace

KeywordInfo lookUpKeyword(std::string_view word)
{
    if (word.empty() || word.size() > LongestWord)
        return {};
    const std::uint32_t key = keyOf(word);
    for (std::size_t slot = slotOf(key); Table[slot].key != 0; slot = (slot + 1) % TableSize) {
        if (Table[slot].key == key &&
            word == std::string_view(Table[slot].word.data(), word.size()))
            return Table[slot].info;
    }
    return {};
}

std::span<const KeywordEntry> keywordEntries()
{
    return AllEntries;
}

} // namespace RichText
