// The result set as the window uses it, while another program commits small versions of the
// dictionary in a loop: whatever the window shows at any moment (the count, the list's headwords,
// the current row) is the answer of one committed version, and a move after another program's
// commit shows the newer version.

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "search/WordSearch.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/VersionWriter.h"
#include "view/list/ListWindow.h"
#include "view/list/ResultModel.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(VersionWriter::Program)

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kHeadword = QStringLiteral("f_kelime");
const QString kDescription = QStringLiteral("f_aciklama");
constexpr int kSearches = 5;
constexpr int kWindowRows = 3;
constexpr int kDeadlineMs = 60000;

// What the window shows of the result at one moment.
struct Shown {
    QString when;
    int count = 0;
    int top = 0;
    QStringList headwords;
    int current = -1;
    // The current row as "headword<TAB>description".
    QString currentRow;
    // The oldest version that it may be: one committed before the move that showed it.
    qint64 notBefore = -1;
};

// The list's rows: a window of the result's rows kept around the current row.
Shown shownBy(const ResultModel& results, ListWindow& window, const QString& when,
              qint64 notBefore = -1)
{
    Shown shown;
    shown.when = when;
    shown.count = results.recordCount();
    window.resize(kWindowRows, results.rowCount(), results.currentRow());
    shown.top = window.top;
    shown.current = results.currentRow();
    shown.notBefore = notBefore;
    for (int row = 0; row < window.rowCount(results.rowCount()); ++row)
        shown.headwords.append(results.index(window.top + row).data().toString());
    if (shown.current >= 0)
        shown.currentRow =
            results.fieldText(kHeadword) + QLatin1Char('\t') + results.fieldText(kDescription);
    return shown;
}

// The committed version whose answer the shown rows are, when there is one.
std::optional<qint64> versionShown(const Shown& shown, const QHash<qint64, QStringList>& answers)
{
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        const QStringList& rows = it.value();
        if (rows.size() != shown.count || it.key() < shown.notBefore)
            continue;
        bool same = shown.current < 0 || rows.value(shown.current) == shown.currentRow;
        for (qsizetype i = 0; same && i < shown.headwords.size(); ++i)
            same =
                rows.value(shown.top + i).section(QLatin1Char('\t'), 0, 0) == shown.headwords.at(i);
        if (same)
            return it.key();
    }
    return std::nullopt;
}

QString describe(const Shown& shown)
{
    return QStringLiteral("%1: %2 rows, list from %3: %4; current %5: %6; version %7 or later")
        .arg(shown.when)
        .arg(shown.count)
        .arg(shown.top)
        .arg(shown.headwords.join(QStringLiteral(", ")))
        .arg(shown.current)
        .arg(shown.currentRow)
        .arg(shown.notBefore);
}

} // namespace

class TestEngineVersions : public QObject {
    Q_OBJECT
private slots:
    void everythingShownIsOneVersion_data();
    void everythingShownIsOneVersion();
};

void TestEngineVersions::everythingShownIsOneVersion_data()
{
    QTest::addColumn<VersionWriter::Program>("program");
    QTest::addColumn<int>("kind");
    const std::vector<VersionWriter::SearchKind>& kinds = VersionWriter::searchKinds();
    for (const auto& [program, name] : {std::pair(VersionWriter::Program::Python, "python"),
                                        std::pair(VersionWriter::Program::Sqlite3, "sqlite3")}) {
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            QTest::addRow("%s, %s", name, qPrintable(kinds[kind].name)) << program << int(kind);
    }
}

void TestEngineVersions::everythingShownIsOneVersion()
{
    QFETCH(VersionWriter::Program, program);
    QFETCH(int, kind);
    const VersionWriter::SearchKind& search = VersionWriter::searchKinds().at(std::size_t(kind));

    FixtureDatabase fixture;
    fixture.createTable(kTable);
    VersionWriter writer(fixture.path(), program);
    QVERIFY2(writer.start(), qPrintable(writer.error()));

    // Wired as the window wires it, with a cache of derived data.
    QTemporaryDir cache;
    DbConnection connection;
    connection.setPath(fixture.path());
    connection.setCacheFolder(cache.path());
    connection.open();
    DbQuery query(&connection);
    ResultModel results(query);
    ListWindow window;
    QList<Shown> shown;
    // The controls' view: what the result shows when it tells them of a new current row.
    QObject::connect(&results, &ResultModel::currentRowChanged, [&] {
        shown.append(shownBy(results, window, QStringLiteral("told to the controls")));
    });

    for (int i = 0; i < kSearches; ++i) {
        results.open(WordSearch::request(
            {{kTable}, VersionWriter::word(), search.insideWord, search.insideDescription}));
        shown.append(shownBy(results, window, QStringLiteral("searched")));
        // The window sits while another program commits; the next move shows its version.
        const qint64 before = writer.lastVersion();
        QVERIFY(QTest::qWaitFor([&] { return writer.lastVersion() > before; }, kDeadlineMs));
        const qint64 committed = writer.lastVersion();
        results.moveBy(1);
        shown.append(
            shownBy(results, window, QStringLiteral("moved down after a commit"), committed));
        results.last();
        shown.append(shownBy(results, window, QStringLiteral("moved to the end")));
        results.moveTo(1);
        shown.append(shownBy(results, window, QStringLiteral("moved to the second row")));
    }
    results.close();
    QVERIFY2(writer.stop(), qPrintable(writer.error()));

    const QHash<qint64, QStringList> answers = writer.answers(search.name);
    QStringList wrong;
    for (const Shown& one : std::as_const(shown)) {
        if (!versionShown(one, answers))
            wrong.append(describe(one));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 match no committed version; %3")
                                             .arg(wrong.size())
                                             .arg(shown.size())
                                             .arg(wrong.value(0))));
}

QTEST_GUILESS_MAIN(TestEngineVersions)
#include "tst_engineversions.moc"
