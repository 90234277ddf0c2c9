#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

// How the commands name their options in what they print.
namespace Cli {

// An option as it is written on the command line: "--" and its first name.
QString spelled(const QCommandLineOption& option);

// The first argument that names one of the options, alone or with a value attached; the last
// argument when none does.
QString argumentNaming(const QStringList& arguments, const QStringList& names);

// The refusal of an option that the command does not take, or of a value given to one that takes
// none: the first argument that names one of the options.
QString unknownOption(const QStringList& arguments, const QStringList& names);

} // namespace Cli
