#pragma once

#include <QString>
#include <QStringList>

// QCommandLineParser reads every argument that begins with one dash as an option, and knows no
// option whose value may be left out. A command line cannot hold a NUL character, so the
// commands mark such arguments with one before the parser reads them, and take the mark off the
// words and values again.
namespace Cli {

// The arguments as the parser is to read them: one that begins with one dash ("-lik") is marked
// as a word; each option of `valueOptional` ("--name") written alone is given a value that stands
// for the value left out.
QStringList marked(const QStringList& arguments, const QStringList& valueOptional = {});

// A word or value as it was written, without its mark.
QString unmarked(const QString& argument);

// Words as they were written, without their marks.
QStringList unmarkedWords(const QStringList& words);

// Whether an option's value, as the parser gives it, stands for a value left out.
bool isLeftOut(const QString& value);

} // namespace Cli
