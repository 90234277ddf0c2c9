/*
 * Fills the picture, font table and colour table destinations from the text and words the reader
 * routes to them. pictureBegin decides whether a picture group is read at all, pictureWord sets
 * its format and sizes, and pictureHex or pictureBytes gather its data up to MaxPictureBytes. Font
 * table text is split at semicolons, each storing the entry whose name was gathered through
 * appendDecoded; in the colour table, each semicolon stores the pending colour. Every stored font
 * or colour raises m_tablesVersion, which makes decoder() look up the current font's decoder
 * again.
 */
#include "richtext/RtfReader.h"

#include <algorithm>

// The destinations that are read as data: font table, colour table, pictures.

namespace RichText {

void RtfReader::pictureBegin()
{
    // A hidden picture is dropped before beginContent, so it opens no paragraph. A shown one
    // counts as content even when the handler skips it.
    if (character().hidden) {
        skipCurrentGroup();
        return;
    }
    beginContent();
    contentDone();
    if (!m_handler.wantsPictures()) {
        skipCurrentGroup();
        return;
    }
    // Only the group holding \pict becomes the picture destination. m_picture and the pending
    // nibble start afresh for each picture.
    Group& group = m_groups.back();
    group.destination = Destination::Picture;
    group.pictureGroup = true;
    m_picture = RtfPicture{};
    m_pictureNibble = -1;
}

void RtfReader::pictureWord(Keyword keyword, int value)
{
    switch (keyword) {
    case Keyword::PngBlip:
        m_picture.format = RtfPicture::Format::Png;
        return;
    case Keyword::JpegBlip:
        m_picture.format = RtfPicture::Format::Jpeg;
        return;
    case Keyword::DibBitmap:
        m_picture.format = RtfPicture::Format::DeviceIndependentBitmap;
        return;
    case Keyword::Bitmap:
        m_picture.format = RtfPicture::Format::Bitmap;
        return;
    case Keyword::Metafile:
        m_picture.format = RtfPicture::Format::Metafile;
        return;
    case Keyword::PictureWidth:
        m_picture.width = std::max(0, value);
        return;
    case Keyword::PictureHeight:
        m_picture.height = std::max(0, value);
        return;
    case Keyword::PictureGoalWidth:
        m_picture.goalWidth = std::clamp(value, 0, MaxLength);
        return;
    case Keyword::PictureGoalHeight:
        m_picture.goalHeight = std::clamp(value, 0, MaxLength);
        return;
    case Keyword::PictureScaleX:
        // Scales are clamped to 1..1000, so a zero or negative scale never reaches the handler.
        m_picture.scaleX = std::clamp(value, 1, 1000);
        return;
    case Keyword::PictureScaleY:
        m_picture.scaleY = std::clamp(value, 1, 1000);
        return;
    case Keyword::PictureBitsPerPixel:
        m_picture.bitsPerPixel = std::max(0, value);
        return;
    case Keyword::PictureWidthBytes:
        m_picture.widthBytes = std::max(0, value);
        return;
    default:
        return;
    }
}

void RtfReader::pictureHex(std::string_view bytes)
{
    if (m_picture.tooLarge)
        return;
    // The reservation is made once, for half the hex characters (two digits make one byte), capped
    // at the limit.
    if (m_picture.data.isEmpty())
        m_picture.data.reserve(
            static_cast<qsizetype>(std::min<std::size_t>(bytes.size() / 2, MaxPictureBytes)));
    for (const char c : bytes) {
        const int digit = hexDigitValue(c);
        // Characters that are not hex digits, such as line breaks, are passed over. A lone digit
        // waits in m_pictureNibble, so one byte may span two calls: "4" then "1A" yields 0x41, and
        // A waits.
        if (digit < 0)
            continue;
        if (m_pictureNibble < 0) {
            m_pictureNibble = digit;
            continue;
        }
        // Once the limit is reached, the data is dropped whole and tooLarge stops all further
        // reading.
        if (m_picture.data.size() >= MaxPictureBytes) {
            m_picture.tooLarge = true;
            m_picture.data = QByteArray();
            return;
        }
        m_picture.data.append(static_cast<char>(m_pictureNibble * 16 + digit));
        m_pictureNibble = -1;
    }
}

void RtfReader::pictureBytes(std::string_view bytes)
{
    if (m_picture.tooLarge)
        return;
    // Binary data is taken whole, or dropped with the picture when it would pass the limit.
    if (m_picture.data.size() + static_cast<qsizetype>(bytes.size()) > MaxPictureBytes) {
        m_picture.tooLarge = true;
        m_picture.data = QByteArray();
        return;
    }
    m_picture.data.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void RtfReader::fontTableText(std::string_view bytes)
{
    // For "Ar" then "ial;x", the name gathers across both calls as Arial and the semicolon stores
    // it. The x is dropped, because finishFontEntry resets m_fontEntry to -1.
    while (!bytes.empty()) {
        const std::size_t semicolon = bytes.find(';');
        const std::string_view part = bytes.substr(0, semicolon);
        if (m_fontEntry >= 0 && !part.empty()) {
            QString decoded;
            decoderFor(fontEntryCodePage()).decode(part, decoded);
            appendDecoded(decoded);
        }
        if (semicolon == std::string_view::npos)
            return;
        if (m_fontEntry >= 0)
            finishFontEntry();
        bytes.remove_prefix(semicolon + 1);
    }
}

void RtfReader::finishFontEntry()
{
    RtfFont entry = m_fontPending;
    entry.name = m_fontName.trimmed();
    // Without an explicit code page, the charset gives one. A symbol charset's code page is then
    // chosen from the font's name.
    if (entry.codePage == 0 && entry.charset >= 0) {
        entry.codePage = codePageForCharset(entry.charset);
        if (entry.codePage == SymbolCodePage)
            entry.codePage = symbolCodePageFor(entry.name);
    }
    // Once MaxFonts entries exist, only an index already present may be overwritten.
    if (static_cast<int>(m_fonts.size()) < MaxFonts || m_fonts.count(m_fontEntry) != 0) {
        m_fonts[m_fontEntry] = entry;
        ++m_tablesVersion;
    }
    m_fontEntry = -1;
    m_fontName.clear();
}

void RtfReader::colorTableText(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c != ';')
            continue;
        // Past MaxColors, colours are dropped, but the pending colour still resets for each
        // semicolon.
        if (static_cast<int>(m_colors.size()) < MaxColors) {
            m_colors.push_back(m_colorPending);
            ++m_tablesVersion;
        }
        m_colorPending = RtfColor{};
    }
}

} // namespace RichText
