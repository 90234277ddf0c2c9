#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <string_view>

// Small RTF documents as word processors write them, one per feature of the reader.
namespace RtfFixtures {

struct Fixture {
    const char* name;
    QByteArray rtf;
    QString text; // the document's text as documentPlainText gives it
};

// The document header that RichEdit writes on a Turkish system, and a colour table.
inline const QByteArray TurkishHeader =
    "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset204 Arial;}"
    "{\\f3\\froman\\fcharset161 Times New Roman Greek;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;\\red255\\green255\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// The description pane's font: Tahoma at 11 pixels (8 points).
inline QFont paneFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

// A whole document: the header, the body and the closing brace.
QByteArray document(const QByteArray& body);

// A PNG of 3 by 2 pixels (red, green, blue on top; white below) as RTF hex data.
QByteArray pngHex();

// Every fixture; the round trip and the extraction tests run over all of them.
QList<Fixture> all();

// The RTF of the fixture with this name.
QByteArray named(const char* name);

inline std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace RtfFixtures
