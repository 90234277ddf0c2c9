/*
 * Hashes with SHA-256 the probe version, then, for each probe value in turn, a byte telling
 * whether the description text read it, the UTF-16 text it gave and two zero bytes; with no
 * description text only the version is hashed, so any two missing readers give the same hash.
 */
#include "data/DescriptionFingerprint.h"

#include <QCryptographicHash>

#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Raised whenever the values below change, so that hashes of different sets never meet.
constexpr char kProbeVersion = 1;

// Both the order and the content of these values go into the hash, so a change to either changes
// every fingerprint.
constexpr std::array<std::string_view, 14> kProbes = {
    "plain text, not a document"sv,
    "\xEF\xBB\xBF{\\rtf1 after a byte order mark}"sv,
    "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
    "\\f0\\fs20 \\b kitap\\b0\\par ikinci sat\\'fdr\\tab sekme}"sv,
    "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\cf1 renk\\cf0 \\line yeni}"sv,
    "{\\rtf1\\uc1 \\u286?\\u305?\\u350?\\u304? \\uc0\\u351 \\u-10179\\u-8704 son}"sv,
    "{\\rtf1{\\*\\generator Msftedit 5.41;}{\\info{\\title ba\\'FEl\\'FDk}}g\\'f6r\\'fcn\\'fcr}"sv,
    "{\\rtf1{\\pict\\wmetafile8\\picw10 0102030405}resim sonras\\'fd}"sv,
    "{\\rtf1 \\{ayra\\'e7\\} \\\\ ters \\~ bo\\_\\-\\emdash\\endash\\bullet\\lquote\\rquote}"sv,
    "{\\rtf1\\pard\\li100\\qc ortal\\'fd\\par\\pard\\ql sola{\\*\\unknown gizli} g\\'f6r\\'fcn}"sv,
    "{\\rtf1 kapanmam\\'fd\\'fe grup {\\i e\\u287?ik"sv,
    "{\\rtf1 s\\u305?f\\u305?r\0 sonras\\u305?}"sv,
    "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'c7\\'d0\\'dd}"sv,
    "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}{\\fldrslt ba\\u287?lant\\u305?}}}"sv,
    "{\\rtf1 \\par\\par\\sect\\page\\cell\\row\\trowd son}"sv,
};

} // namespace

QByteArray descriptionFingerprint(const DescriptionText& descriptionText)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(&kProbeVersion, 1));
    if (!descriptionText)
        return hash.result();
    std::u16string text;
    for (const std::string_view probe : kProbes) {
        // Cleared for each probe so that the hash takes only what the reader gave for this value.
        text.clear();
        // The flag keeps a value the reader refused apart from one it read as empty text.
        const char read = descriptionText(probe, text) ? 1 : 0;
        hash.addData(QByteArrayView(&read, 1));
        // The code units are hashed as raw bytes in the machine's own byte order.
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.data()),
                                    qsizetype(text.size() * sizeof(char16_t))));
        // Marks where this probe's text ends before the next probe's flag.
        hash.addData(QByteArrayView("\0\0", 2));
    }
    return hash.result();
}
