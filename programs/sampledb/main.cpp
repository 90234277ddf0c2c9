// kavrel-sampledb: writes the sample dictionary database.

#include "data/EngineError.h"
#include "programs/sampledb/SampleDbBuilder.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Says how many rows each table got and what the build mended on the way.
void report(const SampleDb::Result& result)
{
    QTextStream out(stdout);
    qint64 total = 0;
    for (const SampleDb::TableCount& count : result.counts) {
        out << qSetFieldWidth(28) << Qt::left << count.table << qSetFieldWidth(8) << Qt::right
            << count.rows << qSetFieldWidth(0) << '\n';
        total += count.rows;
    }
    out << qSetFieldWidth(28) << Qt::left << "total" << qSetFieldWidth(8) << Qt::right << total
        << qSetFieldWidth(0) << '\n';
    if (result.skippedHeadwords > 0)
        out << "Skipped " << result.skippedHeadwords << " entries with a headword over "
            << SampleDb::maxHeadwordLength << " characters\n";
    const SampleDb::HeadwordRepairs& repairs = result.repairs;
    out << "Mended headwords: " << repairs.codePage << " code page slips, "
        << repairs.homographMarks << " homograph numbers, " << repairs.punctuation
        << " trailing commas or spaces, " << repairs.commaSpacing << " spaces before a comma\n";
    out << "Turkish headwords from the English-Turkish entries: " << result.reversal.added
        << " added, " << result.reversal.merged << " merged into Turkish-English entries\n";
    const SampleDb::SpellingCount& spelling = result.spelling;
    out << "Turkish headwords against Hunspell: " << spelling.repaired << " mended, "
        << spelling.merged << " merged into the entry of their right spelling, " << spelling.dropped
        << " dropped; kept unknown: " << spelling.names << " names or abbreviations, "
        << spelling.foreign << " foreign words, " << spelling.oldSpellings << " old spellings, "
        << spelling.compounds << " compounds, " << spelling.unknown << " other words\n";
}

} // namespace

int main(int argc, char* argv[])
{
    // The pictures are drawn offscreen; the tool never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kavrel-sampledb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the Kavrel sample database from the FreeDict dictionaries."));
    parser.addHelpOption();
    const QCommandLineOption dictDir(QStringLiteral("dict-dir"),
                                     QStringLiteral("Folder of the FreeDict dictd files."),
                                     QStringLiteral("dir"), QStringLiteral("/usr/share/dictd"));
    const QCommandLineOption hunspellDir(
        QStringLiteral("hunspell-dir"),
        QStringLiteral("Folder of Hunspell's tr_TR and en_US dictionaries."), QStringLiteral("dir"),
        QStringLiteral("/usr/share/hunspell"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace an existing output file."));
    parser.addOption(dictDir);
    parser.addOption(hunspellDir);
    parser.addOption(force);
    parser.addPositionalArgument(QStringLiteral("output"),
                                 QStringLiteral("The database file to write."));
    parser.process(app);

    QTextStream err(stderr);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        err << "Usage: kavrel-sampledb <output file> [--dict-dir /usr/share/dictd] "
               "[--hunspell-dir /usr/share/hunspell] [--force]\n";
        return 2;
    }

    SampleDb::Options options;
    options.outputPath = positional.first();
    options.dictDir = parser.value(dictDir);
    options.hunspellDir = parser.value(hunspellDir);
    options.force = parser.isSet(force);

    try {
        const SampleDb::Result result = SampleDb::build(options);
        report(result);
        QTextStream(stdout) << "Wrote " << options.outputPath << '\n';
    } catch (const EngineError& error) {
        err << "kavrel-sampledb: " << error.message() << '\n';
        return 1;
    }
    return 0;
}
