/*
 * Decodes the bytes of RTF text in a given code page into UTF-16. Single-byte code pages become
 * 256-entry tables, built once per process under a mutex, from ICU converters or, for symbol
 * fonts, from the built-in Symbol and Wingdings data; ByteDecoder then maps each byte through its
 * table. Multi-byte code pages keep an open ICU converter per decoder, whose state carries an
 * unfinished lead byte from one decode call to the next. flush must follow the last decode to give
 * out that byte and reset the converter for reuse. codePageForCharset and symbolCodePageFor choose
 * the code page from a font's character set and name.
 */
#include "richtext/RtfCodePages.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace RichText {

namespace {

// Adobe Symbol bytes 0x20 to 0xFF as Unicode; 0 marks a byte without a character of its own,
// which goes to the Symbol font's private-use place U+F0xx.
constexpr char16_t SymbolTable[224] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A,
    0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B,
    0x007C, 0x007D, 0x223C, 0,
    // 0x80, 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6,
    0x23AB, 0x23AC, 0x23AD, 0};

// Wingdings bytes that word processors use as list bullets; the rest stay private-use.
constexpr struct {
    unsigned char byte;
    char16_t character;
} WingdingsBullets[] = {
    {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x71, 0x2751}, {0x76, 0x2756},
    {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xFC, 0x2713},
};

using Table = std::array<char16_t, 256>;

Table symbolTable(int codePage)
{
    // Every byte starts at U+F000 + byte, and bytes below 0x20 map to themselves. The chosen
    // font's data then overwrites only the entries it names.
    Table table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<char16_t>(byte < 0x20 ? byte : 0xF000 + byte);
    if (codePage == SymbolCodePage) {
        for (int byte = 0x20; byte < 256; ++byte) {
            // Zero entries keep the private-use value: 0x7F and 0x80 to 0x9F stay U+F07F and
            // U+F080 to U+F09F.
            if (SymbolTable[byte - 0x20] != 0)
                table[byte] = SymbolTable[byte - 0x20];
        }
    } else if (codePage == WingdingsCodePage) {
        // For Wingdings only the listed bytes change; PrivateSymbolCodePage keeps the plain
        // private-use table.
        for (const auto& bullet : WingdingsBullets)
            table[bullet.byte] = bullet.character;
    }
    return table;
}

struct ConverterName {
    int codePage;
    const char* name;
};

// The code pages that descriptions may use, with the names of their converters.
constexpr std::array<ConverterName, 36> ConverterNames{{
    {437, "ibm-437"},       {720, "ibm-720"},         {737, "ibm-737"},
    {775, "ibm-775"},       {850, "ibm-850"},         {852, "ibm-852"},
    {855, "ibm-855"},       {857, "ibm-857"},         {860, "ibm-860"},
    {861, "ibm-861"},       {862, "ibm-862"},         {863, "ibm-863"},
    {864, "ibm-864"},       {865, "ibm-865"},         {866, "ibm-866"},
    {869, "ibm-869"},       {874, "windows-874"},     {932, "windows-932"},
    {936, "windows-936"},   {949, "windows-949"},     {950, "windows-950"},
    {1250, "windows-1250"}, {1251, "windows-1251"},   {1252, "windows-1252"},
    {1253, "windows-1253"}, {1254, "windows-1254"},   {1255, "windows-1255"},
    {1256, "windows-1256"}, {1257, "windows-1257"},   {1258, "windows-1258"},
    {10000, "macintosh"},   {10006, "x-mac-greek"},   {10007, "x-mac-cyrillic"},
    {10029, "x-mac-ce"},    {10081, "x-mac-turkish"}, {Utf8CodePage, "UTF-8"},
}};

// The converter name of a code page that descriptions may use; nullptr for any other.
const char* converterName(int codePage)
{
    // A linear search over the 36 entries; a code page not listed gets no converter at all, even
    // if ICU has one.
    const auto* found =
        std::find_if(ConverterNames.begin(), ConverterNames.end(),
                     [codePage](const ConverterName& known) { return known.codePage == codePage; });
    return found == ConverterNames.end() ? nullptr : found->name;
}

UConverter* openConverter(int codePage)
{
    const char* name = converterName(codePage);
    if (name == nullptr)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    // When ICU reports failure, the handle is closed and nullptr is returned, so callers get
    // either an open converter or none.
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

// Builds the table of a single-byte code page; false when the code page has more bytes per
// character or is not available.
bool singleByteTable(int codePage, Table& table)
{
    UConverter* converter = openConverter(codePage);
    if (converter == nullptr)
        return false;
    // Converters whose characters can take more than one byte build no table, and the caller moves
    // on to its fallback.
    const bool singleByte = ucnv_getMaxCharSize(converter) == 1;
    if (singleByte) {
        for (int byte = 0; byte < 256; ++byte) {
            const char source = static_cast<char>(byte);
            UChar target[4];
            UErrorCode status = U_ZERO_ERROR;
            // Each byte is converted on its own with a fresh status. A byte becomes U+FFFD when it
            // gives no unit, gives more than one, or is a byte from 0x20 up that gives a control
            // character below 0x20, such as the converter's substitute 0x1A for an unmapped byte.
            const int32_t length = ucnv_toUChars(converter, target, 4, &source, 1, &status);
            const bool mapped =
                U_SUCCESS(status) && length == 1 && (byte < 0x20 || target[0] >= 0x20);
            table[byte] = mapped ? target[0] : char16_t(0xFFFD);
        }
    }
    ucnv_close(converter);
    return singleByte;
}

// Tables are built once per code page and shared by every reader of the process.
const Table* tableFor(int codePage)
{
    // The map is never erased, and std::map keeps its elements in place on insert, so the pointers
    // handed out stay valid for the whole process. The lock covers both lookup and insertion for
    // concurrent readers.
    static std::mutex mutex;
    static std::map<int, Table> tables;
    const std::lock_guard lock(mutex);
    if (const auto found = tables.find(codePage); found != tables.end())
        return &found->second;
    Table table;
    // The three symbol code pages never go through ICU.
    if (codePage == SymbolCodePage || codePage == WingdingsCodePage ||
        codePage == PrivateSymbolCodePage)
        table = symbolTable(codePage);
    else if (!singleByteTable(codePage, table))
        return nullptr;
    return &tables.emplace(codePage, table).first->second;
}

bool isMultiByteCodePage(int codePage)
{
    // Only these code pages keep a live converter in ByteDecoder. Each of them is also in
    // ConverterNames, so openConverter can find it.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == Utf8CodePage;
}

} // namespace

int codePageForCharset(int charset)
{
    // Unlisted character sets give 0 so that the document's code page applies; for example, set 0
    // gives 1252 and set 2 gives SymbolCodePage.
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

int symbolCodePageFor(QStringView fontName)
{
    // Only the name Symbol, in any case, gets the Adobe table. Any name beginning with Wingdings
    // gets the Wingdings bullets, and every other symbol font gets the private-use mapping.
    if (fontName.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return SymbolCodePage;
    if (fontName.startsWith(u"Wingdings", Qt::CaseInsensitive))
        return WingdingsCodePage;
    return PrivateSymbolCodePage;
}

namespace {

// Converter output, where the substitute for bytes that are no character becomes U+FFFD.
void appendConverted(const UChar* begin, const UChar* end, QString& out)
{
    for (const UChar* c = begin; c != end; ++c)
        out.append(QChar(*c == 0x1A ? char16_t(0xFFFD) : *c));
}

} // namespace

// Owns one ICU converter handle and closes it when destroyed; copying is deleted, so two owners
// never close the same handle.
struct ByteDecoder::Converter {
    explicit Converter(UConverter* converter)
        : handle(converter)
    {
    }
    ~Converter() { ucnv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    UConverter* handle;
};

ByteDecoder::ByteDecoder(int codePage)
    : m_codePage(codePage)
{
    // A multi-byte code page whose converter fails to open falls through to the table path. There
    // tableFor finds no single-byte table for it either, and the decoder ends up on 1252.
    if (isMultiByteCodePage(codePage)) {
        if (UConverter* handle = openConverter(codePage)) {
            m_converter = std::make_unique<Converter>(handle);
            return;
        }
    }
    m_table = tableFor(codePage);
    if (m_table == nullptr) {
        // m_codePage is rewritten so that codePage() reports the code page actually used for
        // decoding.
        m_codePage = 1252;
        m_table = tableFor(1252);
    }
    // Only table decoders reach this; multi-byte decoders return above and keep m_keepsAscii
    // false. PrivateSymbolCodePage maps every byte from 0x20 to U+F000 + byte, so its keepsAscii
    // is false.
    m_keepsAscii = true;
    for (int byte = 0x20; byte < 0x7F; ++byte)
        m_keepsAscii = m_keepsAscii && (*m_table)[byte] == byte;
}

ByteDecoder::~ByteDecoder() = default;

void ByteDecoder::decode(std::string_view bytes, QString& out)
{
    // The table path holds no state: each byte gives exactly one UTF-16 unit, so a call may end on
    // any byte.
    if (!m_converter) {
        for (const char byte : bytes)
            out.append(QChar((*m_table)[static_cast<unsigned char>(byte)]));
        return;
    }
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    UChar buffer[256];
    for (;;) {
        UChar* target = buffer;
        UErrorCode status = U_ZERO_ERROR;
        // With flush false, the converter keeps an incomplete trailing sequence in its own state
        // for the next call. The 256-unit buffer is emptied into out and refilled from the
        // advanced source pointer until ICU stops reporting overflow; any other error ends the
        // loop after appending what was written.
        ucnv_toUnicode(m_converter->handle, &target, buffer + 256, &source, sourceEnd, nullptr,
                       false, &status);
        appendConverted(buffer, target, out);
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
    }
}

void ByteDecoder::flush(QString& out)
{
    if (!m_converter)
        return;
    UChar buffer[8];
    UChar* target = buffer;
    // An empty source with flush true makes the converter give out what it still holds from
    // earlier decode calls.
    const char nothing = 0;
    const char* source = &nothing;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_converter->handle, &target, buffer + 8, &source, &nothing, nullptr, true,
                   &status);
    appendConverted(buffer, target, out);
    // The reset clears the converter's partial input and error state, so the next decode starts a
    // fresh run of bytes.
    ucnv_reset(m_converter->handle);
}

} // namespace RichText
