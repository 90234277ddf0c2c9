#include "programs/ara/AraCommand.h"

#include "data/Catalogue.h"
#include "data/DbConnection.h"
#include "data/DerivedCache.h"
#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "data/TableStamps.h"
#include "programs/ara/AraOptions.h"
#include "programs/ara/CatalogueListing.h"
#include "programs/ara/Lookup.h"
#include "programs/console/Printable.h"

#include <QDir>
#include <QIODevice>

namespace Ara {
namespace {

// A failure that ends the command, with its message.
struct Failure {
    QString message;
};

QString unwritten(const QIODevice& device)
{
    return QStringLiteral("çıktı yazılamadı: %1").arg(device.errorString());
}

// Output collected and written in large pieces; a write that fails ends the command.
class Printer {
public:
    explicit Printer(QIODevice& device)
        : m_device(device)
    {
    }

    void line(const QString& text)
    {
        m_buffer += text.toUtf8();
        m_buffer += '\n';
        if (m_buffer.size() >= 64 * 1024)
            flush();
    }

    void flush()
    {
        if (!m_buffer.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
            throw Failure{unwritten(m_device)};
        m_buffer.clear();
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
};

// A file left in the middle of a write is there, but only a program that may write to it can
// play its journal back; this command never writes.
Failure unrecovered(const QString& file)
{
    return {QStringLiteral("veritabanı yarıda kalmış bir yazmadan sonra kurtarılmayı bekliyor: %1 "
                           "(Kavrel'i dosyaya yazabilen bir kullanıcıyla bir kez açın; kavrel-ara "
                           "dosyaya yazmaz)")
                .arg(file)};
}

void fail(QIODevice& err, const QString& message)
{
    err.write((QStringLiteral("kavrel-ara: ") + Console::printable(message) + u'\n').toUtf8());
}

QString databaseFile(const Options& options, const QString& programFolder)
{
    return options.database.isEmpty() ? QDir(programFolder).filePath(QStringLiteral("Kavrel.mdb"))
                                      : options.database;
}

// The catalogue's node of the command line's caption: a dictionary, a group or the root.
const CatalogueNode& chosenNode(const Options& options)
{
    const CatalogueNode* node = Catalogue::nodeFor(options.caption);
    if (!node)
        throw Failure{QStringLiteral("bilinmeyen sözlük: %1 (sözlükler: kavrel-ara --liste)")
                          .arg(options.caption)};
    return *node;
}

// Opens the database of the command line for reading.
void open(const Options& options, const QString& programFolder, DbConnection& connection)
{
    const QString file = databaseFile(options, programFolder);
    try {
        connection.setPath(file);
        connection.setReadOnly(true);
        // Each lookup is a new process: it starts from what the earlier ones derived.
        connection.setCacheFolder(DerivedCache::defaultFolder());
        connection.open();
    } catch (const EngineError& error) {
        if (error.cause() == EngineError::Cause::Unrecovered)
            throw unrecovered(file);
        throw Failure{QStringLiteral("veritabanı açılamadı ya da bulunamadı: %1 (%2)")
                          .arg(file, error.message())};
    }
}

int search(const Options& options, const QString& programFolder, Printer& printer)
{
    // The entries of several dictionaries say which one each is of.
    const bool several = !chosenNode(options).isLeaf();
    DbConnection connection;
    open(options, programFolder, connection);
    // A lookup answers from the data that the window or --hazirla derived, or else scans: a
    // derivation would take longer than the lookup itself.
    connection.setSearchesDerive(false);
    int rows = 0;
    lookUp(connection, options.caption, options.word, options.insideWord, options.insideDescription,
           [&](const Entry& entry) {
               const QString line = Console::printable(entry.headword) + u'\t' +
                                    Console::printable(entry.description);
               printer.line(several ? entry.dictionary + u'\t' + line : line);
               ++rows;
           });
    return rows > 0 ? Found : NothingFound;
}

// Gives the tables of a file that may be written their stamps, so that what is derived from each
// stays valid while other programs change other tables; a file that may not is left as it is.
void installStamps(const QString& file)
{
    try {
        SqliteDb db(plainFilePath(file), SqliteDb::Access::ReadWrite);
        db.setBusyTimeout(2000);
        TableStamps::install(db, Catalogue::tables());
    } catch (const EngineError&) {
    }
}

// Derives the data that the caption's lookups read.
int prepareCaption(const Options& options, const QString& programFolder)
{
    chosenNode(options);
    installStamps(databaseFile(options, programFolder));
    DbConnection connection;
    open(options, programFolder, connection);
    Ara::prepare(connection, options.caption, options.insideDescription);
    return Found;
}

int suggest(const Options& options, const QString& programFolder, Printer& printer)
{
    // The forgiving lookup ranks the headwords of one table by its dictionary's grammar, and the
    // window offers the suggestions of one dictionary only; a group's would be another ranking.
    if (!chosenNode(options).isLeaf())
        throw Failure{QStringLiteral("--oneri yalnız bir sözlüğün madde başlarını önerir, bir "
                                     "grubun değil: %1 (sözlükler: kavrel-ara --liste)")
                          .arg(options.caption)};
    DbConnection connection;
    open(options, programFolder, connection);
    const QStringList headwords =
        suggestions(connection, options.caption, options.word, MaxSuggestions);
    for (const QString& headword : headwords)
        printer.line(Console::printable(headword));
    return headwords.isEmpty() ? NothingFound : Found;
}

// Prints the answer to --help or --version.
int print(const Answer& answer, QIODevice& out, QIODevice& err)
{
    const QByteArray text = answer.text.toUtf8();
    if (out.write(text) == text.size())
        return Found;
    fail(err, unwritten(out));
    return Failed;
}

} // namespace

int run(const QStringList& arguments, const QString& programFolder, QIODevice& out, QIODevice& err)
{
    const auto parsed = parseArguments(arguments);
    if (const auto* wrong = std::get_if<UsageError>(&parsed)) {
        fail(err, wrong->message);
        return Failed;
    }
    if (const auto* answer = std::get_if<Answer>(&parsed))
        return print(*answer, out, err);
    const Options& options = std::get<Options>(parsed);
    Printer printer(out);
    try {
        int status = Found;
        if (options.listCaptions) {
            for (const QString& line : catalogueListing())
                printer.line(line);
        } else if (options.prepare) {
            status = prepareCaption(options, programFolder);
        } else if (options.suggest) {
            status = suggest(options, programFolder, printer);
        } else {
            status = search(options, programFolder, printer);
        }
        printer.flush();
        return status;
    } catch (const Failure& failure) {
        fail(err, failure.message);
    } catch (const EngineError& error) {
        // The search may meet the file left mid-write after it opened.
        fail(err, error.cause() == EngineError::Cause::Unrecovered
                      ? unrecovered(databaseFile(options, programFolder)).message
                      : QStringLiteral("arama yapılamadı: %1").arg(error.message()));
    }
    return Failed;
}

} // namespace Ara
