#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// The options that every command takes.
namespace Cli {

QCommandLineOption helpOption();
QCommandLineOption versionOption();

// The parser's help text wholly in Turkish: the parser's own words ("Usage:", "Options:"...)
// translated while the application object lives.
QString helpText(const QCommandLineParser& parser);

// What a parsed command line asks to print instead of running: the help text for --help, the
// program's name and version for --version.
std::optional<QString> standardAnswer(const QCommandLineParser& parser, const QString& program);

} // namespace Cli
