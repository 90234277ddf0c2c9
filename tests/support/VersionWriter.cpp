/*
 * Runs an external writer that keeps committing versions of a test database, and reads what it
 * committed through read-only SQLite connections opened per call. start() launches either python3
 * with the script in "python" mode writing the database itself, or a pipeline in which python3
 * prints SQL into the sqlite3 program's input; it then polls lastVersion() until a version appears
 * or the writer exits. stop() ends the processes in order and keeps the first failure in m_error
 * for error(). Since lastVersion() and answers() open their own connection each time, they can be
 * called while the writer runs.
 */
#include "tests/support/VersionWriter.h"

#include "data/EngineError.h"
#include "data/Sqlite.h"

#include <QTest>

namespace {

// One limit for waiting on a process to end, on the first commit, and as the SQLite busy timeout.
constexpr int kDeadlineMs = 60000;

// Empty when the process ended with exit code 0; otherwise a message naming the program. A process
// that failed to start is reported first, as it has no exit status to read.
QString finished(QProcess& process)
{
    if (process.error() == QProcess::FailedToStart)
        return process.program() + QStringLiteral(": ") + process.errorString();
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(kDeadlineMs))
        return process.program() + QStringLiteral(" did not end");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return process.program() + QStringLiteral(" failed: ") +
               QString::fromUtf8(process.readAllStandardError());
    return {};
}

} // namespace

const std::vector<VersionWriter::SearchKind>& VersionWriter::searchKinds()
{
    static const std::vector<SearchKind> kinds{
        {QStringLiteral("prefix"), false, false},
        {QStringLiteral("inside"), true, false},
        {QStringLiteral("description"), false, true},
    };
    return kinds;
}

VersionWriter::VersionWriter(const QString& database, Program program)
    : m_database(database)
    , m_program(program)
{
}

VersionWriter::~VersionWriter()
{
    stop();
}

bool VersionWriter::start()
{
    // The script's path comes from the KAVREL_VERSION_WRITER macro.
    const QString script = QStringLiteral(KAVREL_VERSION_WRITER);
    m_writer = std::make_unique<QProcess>();
    if (m_program == Program::Python) {
        m_writer->start(QStringLiteral("python3"), {script, QStringLiteral("python"), m_database});
    } else {
        m_source = std::make_unique<QProcess>();
        // Set up before either process starts, so everything the source prints becomes sqlite3's
        // input.
        m_source->setStandardOutputProcess(m_writer.get());
        m_source->start(QStringLiteral("python3"), {script, QStringLiteral("sql")});
        m_writer->start(QStringLiteral("sqlite3"), {m_database});
    }
    // qWaitFor keeps handling events while it polls; a writer that exits stops the wait at once
    // instead of after the full minute.
    const bool committed = QTest::qWaitFor(
        [this] { return lastVersion() >= 0 || m_writer->state() == QProcess::NotRunning; },
        kDeadlineMs);
    // stop() records the process's own failure first; the generic message is used only when the
    // processes reported none.
    if (!committed || lastVersion() < 0) {
        stop();
        if (m_error.isEmpty())
            m_error = QStringLiteral("the writer committed no version");
        return false;
    }
    return true;
}

bool VersionWriter::stop()
{
    // Each writes to the end of its transaction and ends; the sqlite3 program ends with its input.
    for (QProcess* process : {m_source.get(), m_writer.get()}) {
        if (!process)
            continue;
        // Only the source, or the lone Python writer, is terminated; in the pipeline sqlite3 is
        // left to end on its own once the source, handled first by the loop, has closed its input.
        if (process != m_writer.get() || !m_source)
            process->terminate();
        const QString failure = finished(*process);
        // Only the first failure is kept, including one recorded before this call.
        if (m_error.isEmpty())
            m_error = failure;
    }
    m_source.reset();
    m_writer.reset();
    // With both pointers reset, a later stop() or the destructor skips the loop and returns the
    // same result.
    return m_error.isEmpty();
}

qint64 VersionWriter::lastVersion() const
{
    try {
        SqliteDb db(m_database, SqliteDb::Access::ReadOnly);
        // Lets the read wait while the writer holds its lock instead of failing at once.
        db.setBusyTimeout(kDeadlineMs);
        SqliteStatement last =
            db.prepare(QStringLiteral("SELECT ifnull(max(version), -1) FROM kavrel_answers"));
        last.step();
        return last.integer(0);
    } catch (const EngineError&) {
        // No version yet: the table of answers comes with the first.
        return -1;
    }
}

// Unlike lastVersion(), this catches no EngineError, so the table must already exist.
QHash<qint64, QStringList> VersionWriter::answers(const QString& kind) const
{
    SqliteDb db(m_database, SqliteDb::Access::ReadOnly);
    db.setBusyTimeout(kDeadlineMs);
    SqliteStatement select =
        db.prepare(QStringLiteral("SELECT version, answer FROM kavrel_answers WHERE kind = ?"));
    select.bindText(1, kind);
    QHash<qint64, QStringList> found;
    while (select.step()) {
        const QString answer = select.text(1);
        // An empty answer becomes an empty list, since splitting "" would give one empty line; a
        // repeated version for one kind keeps its last row.
        found.insert(select.integer(0),
                     answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('\n')));
    }
    return found;
}
