#include "richtext/RtfKeywords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace RichText {

namespace {

struct Entry {
    std::string_view word;
    KeywordInfo info;
};

constexpr KeywordInfo k(Keyword keyword)
{
    return {keyword, 0};
}

constexpr KeywordInfo ch(char16_t c)
{
    return {Keyword::Character, c};
}

constexpr std::size_t MaxWordLength = 32;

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

std::vector<Entry> entries()
{
    std::vector<Entry> table = {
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
    for (const std::string_view word : SkippedDestinations)
        table.push_back({word, k(Keyword::SkippedDestination)});
    return table;
}

// An open-addressing hash table: a look-up costs one hash and mostly one comparison, which
// matters for the plain-text pass that the search runs over every description.
class KeywordTable {
public:
    KeywordTable()
    {
        for (const Entry& entry : entries()) {
            std::size_t slot = hash(entry.word) & Mask;
            while (!m_slots[slot].word.empty())
                slot = (slot + 1) & Mask;
            m_slots[slot] = entry;
        }
    }

    KeywordInfo find(std::string_view word) const
    {
        for (std::size_t slot = hash(word) & Mask; !m_slots[slot].word.empty();
             slot = (slot + 1) & Mask) {
            if (m_slots[slot].word == word)
                return m_slots[slot].info;
        }
        return {};
    }

private:
    static constexpr std::size_t Size = 1024; // four times the words, a power of two
    static constexpr std::size_t Mask = Size - 1;

    static std::size_t hash(std::string_view word)
    {
        std::uint32_t value = 2166136261u; // FNV-1a
        for (const char c : word)
            value = (value ^ static_cast<unsigned char>(c)) * 16777619u;
        return value;
    }

    std::array<Entry, Size> m_slots{};
};

} // namespace

KeywordInfo lookUpKeyword(std::string_view word)
{
    static const KeywordTable table;
    if (word.empty() || word.size() > MaxWordLength)
        return {};
    return table.find(word);
}

} // namespace RichText
