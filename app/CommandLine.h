#pragma once

#include "app/InstanceMessage.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <variant>

// The command line of the window program.
struct CommandLine {
    // The dictionary to choose first, a leaf caption of the catalogue; empty keeps the chosen one.
    QString caption;
    // The words to look up, joined by one space; empty when none were given.
    QString word;
    // Look up the text that the user last selected anywhere.
    bool selection = false;
    // How long a later start waits for the running program to carry its request out: that
    // program may still be starting, or busy with a long search.
    std::chrono::seconds handOverWait{30};
};

// What --help or --version asks for: the text to print on standard output before ending well.
struct CommandLineAnswer {
    QString text;
};

// What is wrong with a command line, as one line of text.
struct CommandLineError {
    QString message;
};

// The options of a command line (its arguments after the program's name), the answer to
// --help or --version, or what is wrong:
//   --sozluk CAPTION (or --sozluk=CAPTION), a leaf caption as `kavrel-ara --liste` prints them
//   --secim, which takes no words
//   WORD..., joined by one space; "--" ends the options, so that a word may begin with "--";
//   an argument that begins with one dash is a word
//   --bekleme SECONDS (or --bekleme=SECONDS), left out of the manual and the help: the
//   hand-over's wait, for tests of a running program that does not answer.
std::variant<CommandLine, CommandLineAnswer, CommandLineError>
parseCommandLine(const QStringList& arguments);

// Whether the arguments may hold options of Qt's window application (-platform, -display,
// --style...), which only the window application takes out of them: any argument before "--"
// that is not a value and not an option of the program's own, and begins with a dash.
bool mayHoldWindowOptions(const QStringList& arguments);

// The request of a command line: with --secim, a search of the selected text (already made a
// lookup text) or, when nothing is selected, an empty word box; otherwise a search of the words,
// or the window as it is when there are none.
StartRequest requestFor(const CommandLine& line, const QString& selectedText);
