#pragma once

#include <QString>

#include <array>
#include <memory>
#include <string_view>

namespace RichText {

// Code page numbers of the symbol fonts (character set 2), besides the Windows ones. The font
// "Symbol" reads as the Unicode characters of the Adobe Symbol encoding (Greek letters, maths,
// the bullet); Wingdings gives Unicode for the bytes that lists use as bullets; every other byte
// of a symbol font goes to the private-use place U+F000 + byte, as Windows maps them.
inline constexpr int SymbolCodePage = 42;
inline constexpr int WingdingsCodePage = 43;
inline constexpr int PrivateSymbolCodePage = 44;
inline constexpr int Utf8CodePage = 65001;
// The ANSI code page of the Turkish systems that descriptions were written on: the code page of a
// document that names none, with \ansi or without.
inline constexpr int TurkishAnsiCodePage = 1254;

// The code page of a font character set (\fcharsetN); 0 when the set names none, so that
// the document's code page applies. Set 2 gives SymbolCodePage; symbolCodePageFor refines it
// by the font's name.
int codePageForCharset(int charset);
int symbolCodePageFor(QStringView fontName);

// Turns bytes of one code page into text. Single-byte code pages go through a table; the
// double-byte ones of East Asia keep a lead byte until its trail byte arrives.
class ByteDecoder {
public:
    // An unknown or unavailable code page decodes as code page 1252.
    explicit ByteDecoder(int codePage);
    ~ByteDecoder();
    ByteDecoder(const ByteDecoder&) = delete;
    ByteDecoder& operator=(const ByteDecoder&) = delete;

    int codePage() const { return m_codePage; }
    bool isMultiByte() const { return m_converter != nullptr; }

    // Appends the decoded bytes to out. A lead byte at the end is held for the next call.
    void decode(std::string_view bytes, QString& out);
    // Appends a held lead byte as U+FFFD and forgets it.
    void flush(QString& out);

    // The character of one byte of a single-byte code page.
    char16_t character(unsigned char byte) const { return (*m_table)[byte]; }
    // Whether a single-byte code page reads every printable ASCII byte as itself.
    bool keepsAscii() const { return m_keepsAscii; }

private:
    int m_codePage;
    const std::array<char16_t, 256>* m_table = nullptr;
    bool m_keepsAscii = false;
    struct Converter;
    std::unique_ptr<Converter> m_converter;
};

} // namespace RichText
