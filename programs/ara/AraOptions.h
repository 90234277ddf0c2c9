#pragma once

#include <QString>
#include <QStringList>

#include <variant>

// The command line of kavrel-ara, the lookup from a terminal.
namespace Ara {

struct Options {
    // A caption of the catalogue: a dictionary, a group or the root; the chooser's caption at
    // start by default.
    QString caption;
    // "Kelime içinde" and "Açıklama içinde", as the window's check boxes start.
    bool insideWord = false;
    bool insideDescription = false;
    // The database file; empty for "Kavrel.mdb" beside the program.
    QString database;
    // Print the catalogue's captions instead of searching.
    bool listCaptions = false;
    // Print the headwords proposed for the word instead of searching.
    bool suggest = false;
    // Derive the data that the searches of the caption read, instead of searching.
    bool prepare = false;
    QString word;
};

// What --help or --version asks for: the text to print on standard output before ending well.
struct Answer {
    QString text;
};

// What is wrong with a command line, as one line of text.
struct UsageError {
    QString message;
};

// The options of a command line (its arguments after the program's name), the answer to --help
// or --version, or what is wrong:
//   --sozluk CAPTION, --veritabani FILE (or --sozluk=CAPTION, --veritabani=FILE)
//   --kelime-icinde, --aciklama-icinde (on; "=hayır" turns one off, "=evet" on)
//   --liste
//   --oneri (the headwords proposed for WORD)
//   --hazirla (derives the caption's data into the cache; no WORD)
//   one WORD, unless --liste; "--" ends the options, so that a word may begin with "--"; an
//   argument that begins with one dash is a word.
std::variant<Options, Answer, UsageError> parseArguments(const QStringList& arguments);

// The one-line synopsis of the command.
QString usage();

} // namespace Ara
