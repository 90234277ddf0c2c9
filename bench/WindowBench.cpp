/*
 * Parses a window benchmark's command line with QCommandLineParser: a required folder and an
 * optional count. It prints the usage and ends the program when the folder is absent.
 */
#include "bench/WindowBench.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

WindowBenchArguments windowBenchArguments(const QCoreApplication& application,
                                          const QString& countName, int defaultCount, int least)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("The folder that holds Kavrel.mdb."));
    parser.addPositionalArgument(countName, QStringLiteral("How many times to repeat."),
                                 QLatin1Char('[') + countName + QLatin1Char(']'));
    // process answers --help itself and ends the program there.
    parser.process(application);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        std::exit(2);
    }
    WindowBenchArguments arguments{positional.first(), defaultCount};
    // The folder always ends in "/".
    if (!arguments.folder.endsWith(QLatin1Char('/')))
        arguments.folder += QLatin1Char('/');
    if (positional.size() > 1)
        arguments.count = std::max(least, positional.at(1).toInt());
    return arguments;
}
