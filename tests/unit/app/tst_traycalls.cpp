/*
 * Checks how TrayCalls makes each notification-area call, asks it again after a wait when no
 * answer comes, and reports success or failure once through the callback given to run.
 * ScriptedCalls stands in for both the notification area and the timer. Its answer function gives
 * each call's reply from a script. Its wait function records the interval and raises a flag, and
 * fire() lets the pending wait pass by calling waited(). The tests read the journal to see which
 * calls went out and in what order, covering single calls, a call queued behind a busy one,
 * cancel, and a call started from inside a finish callback.
 */
#include "app/Tray.h"

#include <QtTest>

#include <optional>
#include <utility>

using namespace std::chrono_literals;

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(TrayCalls::Call)

namespace {

// The calls with a notification area that answers each kind of call from a script of letters, d
// for Done, n for NoAnswer and r for Refused (the last letter holds once the script is used up,
// and an empty script answers Done), and with waits that pass only when the test says so. Every
// call is written into the journal, and every wait's interval into the starts.
struct ScriptedCalls {
    QString addScript, modifyScript, removeScript;
    QStringList journal;
    QList<std::chrono::milliseconds> starts;
    bool waiting = false;
    // Declared after the scripts, journal and flag it reaches through this; the first lambda
    // answers each call, the second starts a wait by recording its interval and setting waiting,
    // which fire() and the tests' loops read.
    TrayCalls tray{[this](TrayCalls::Call call) { return answer(call); },
                   [this](std::chrono::milliseconds interval) {
                       starts.append(interval);
                       waiting = true;
                   }};

    // The wait started last passes.
    void fire()
    {
        // The flag is cleared before waited(), so a wait that waited() starts again sets it anew;
        // firing with no wait pending does nothing.
        if (std::exchange(waiting, false))
            tray.waited();
    }

private:
    TrayAnswer answer(TrayCalls::Call call)
    {
        switch (call) {
        case TrayCalls::Call::Add:
            return answer(u"add"_qs, addScript);
        case TrayCalls::Call::Modify:
            return answer(u"modify"_qs, modifyScript);
        case TrayCalls::Call::Remove:
            return answer(u"remove"_qs, removeScript);
        }
        // Reached only for a value outside the three enumerators.
        return TrayAnswer::Refused;
    }
    TrayAnswer answer(const QString& call, QString& script)
    {
        journal.append(call);
        if (script.isEmpty())
            return TrayAnswer::Done;
        const QChar letter = script.front();
        // The front letter is removed only while more than one is left, so the last letter answers
        // every later call; for example "nd" gives NoAnswer, then Done for all further calls.
        if (script.size() > 1)
            script.remove(0, 1);
        // Any letter other than n or r counts as Done.
        return letter == u'n'   ? TrayAnswer::NoAnswer
               : letter == u'r' ? TrayAnswer::Refused
                                : TrayAnswer::Done;
    }
};

// The journal of a first call that gets no answer, then `waits` rounds of a wait, the check that
// the call makes after it (if any) and the call again.
QStringList retried(const QString& call, const QString& check, int waits)
{
    // For example retried(add, modify, 2) gives add, modify, add, modify, add; an empty check
    // leaves only the repeated call.
    QStringList journal{call};
    for (int i = 0; i < waits; ++i) {
        if (!check.isEmpty())
            journal.append(check);
        journal.append(call);
    }
    return journal;
}

} // namespace

// Calls to the notification area: when they are asked again, how often, how far apart, and what
// counts as success.
class TestTrayCalls : public QObject {
    Q_OBJECT
private slots:
    void retries_data();
    void retries();
    void laterCallWaitsItsTurn();
    void cancelStopsTheRetries();
    void callQueuedWhenTheFirstFinishes();
};

void TestTrayCalls::retries_data()
{
    QTest::addColumn<TrayCalls::Call>("call");
    QTest::addColumn<QString>("addScript");
    QTest::addColumn<QString>("modifyScript");
    QTest::addColumn<QString>("removeScript");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<int>("waits");
    QTest::addColumn<bool>("succeeded");

    using C = TrayCalls::Call;
    const QString add = u"add"_qs, modify = u"modify"_qs, remove = u"remove"_qs;
    const int max = TrayCalls::MaxWaits;
    QTest::newRow("add done") << C::Add << u"d"_qs << QString() << QString() << QStringList{add}
                              << 0 << true;
    QTest::newRow("add refused") << C::Add << u"r"_qs << QString() << QString() << QStringList{add}
                                 << 0 << false;
    // After an unanswered add the check is a modify: Done means the icon is there and the add
    // succeeded, while refused or unanswered sends the add again.
    QTest::newRow("add unanswered, the icon is there after the wait")
        << C::Add << u"n"_qs << u"d"_qs << QString() << QStringList{add, modify} << 1 << true;
    QTest::newRow("add unanswered, then done")
        << C::Add << u"nd"_qs << u"r"_qs << QString() << QStringList{add, modify, add} << 1 << true;
    QTest::newRow("add unanswered, then refused") << C::Add << u"nr"_qs << u"n"_qs << QString()
                                                  << QStringList{add, modify, add} << 1 << false;
    // The add answers only after MaxWaits waits and still succeeds; with a script of n alone, as
    // in the next row, it fails after the same number of waits.
    QTest::newRow("add done after the last wait")
        << C::Add << u"n"_qs.repeated(max) + u"d"_qs << u"r"_qs << QString()
        << retried(add, modify, max) << max << true;
    QTest::newRow("add never answered")
        << C::Add << u"n"_qs << u"n"_qs << QString() << retried(add, modify, max) << max << false;
    QTest::newRow("remove done") << C::Remove << QString() << QString() << u"d"_qs
                                 << QStringList{remove} << 0 << true;
    QTest::newRow("remove refused")
        << C::Remove << QString() << QString() << u"r"_qs << QStringList{remove} << 0 << false;
    // For a remove the check reads the other way: a modify that is refused or unanswered counts as
    // the icon being gone, and only a Done modify sends the remove again.
    QTest::newRow("remove unanswered, the icon is gone after the wait")
        << C::Remove << QString() << u"r"_qs << u"n"_qs << QStringList{remove, modify} << 1 << true;
    QTest::newRow("remove unanswered, a modify unanswered too")
        << C::Remove << QString() << u"n"_qs << u"n"_qs << QStringList{remove, modify} << 1 << true;
    QTest::newRow("remove unanswered, the icon still there, then removed")
        << C::Remove << QString() << u"d"_qs << u"nd"_qs << QStringList{remove, modify, remove} << 1
        << true;
    QTest::newRow("remove never answered, the icon stays")
        << C::Remove << QString() << u"d"_qs << u"n"_qs << retried(remove, modify, max) << max
        << false;
    // A modify has no check of its own and is simply sent again after each wait.
    QTest::newRow("modify unanswered, then done") << C::Modify << QString() << u"nd"_qs << QString()
                                                  << QStringList{modify, modify} << 1 << true;
    QTest::newRow("modify unanswered, then refused")
        << C::Modify << QString() << u"nr"_qs << QString() << QStringList{modify, modify} << 1
        << false;
    QTest::newRow("modify never answered") << C::Modify << QString() << u"n"_qs << QString()
                                           << retried(modify, QString(), max) << max << false;
}

void TestTrayCalls::retries()
{
    QFETCH(TrayCalls::Call, call);
    QFETCH(QString, addScript);
    QFETCH(QString, modifyScript);
    QFETCH(QString, removeScript);
    QFETCH(QStringList, journal);
    QFETCH(int, waits);
    QFETCH(bool, succeeded);

    ScriptedCalls scripted;
    scripted.addScript = addScript;
    scripted.modifyScript = modifyScript;
    scripted.removeScript = removeScript;
    TrayCalls& tray = scripted.tray;
    const QStringList& calls = scripted.journal;

    std::optional<bool> result;
    int finishedCount = 0;
    tray.run(call, [&](bool ok) {
        result = ok;
        ++finishedCount;
    });
    // The call is made at once, and asked again only when a wait has passed.
    QCOMPARE(calls.size(), 1);
    int fired = 0;
    // Each pass lets one wait go; no result may arrive while a wait is pending, and the loop ends
    // once no new wait is started.
    while (scripted.waiting) {
        QVERIFY(!result);
        QVERIFY(tray.isBusy());
        QVERIFY(tray.isWaiting());
        scripted.fire();
        ++fired;
    }
    QCOMPARE(calls, journal);
    QCOMPARE(fired, waits);
    // Every wait uses the same 1000 ms interval, with no growth from round to round.
    QCOMPARE(scripted.starts, QList<std::chrono::milliseconds>(waits, 1000ms));
    QCOMPARE(finishedCount, 1);
    QCOMPARE(result, std::optional<bool>(succeeded));
    QVERIFY(!tray.isBusy());
}

void TestTrayCalls::laterCallWaitsItsTurn()
{
    ScriptedCalls scripted;
    scripted.addScript = u"nd"_qs;
    scripted.modifyScript = u"r"_qs;
    TrayCalls& tray = scripted.tray;
    const QStringList& calls = scripted.journal;

    QStringList finished;
    tray.run(TrayCalls::Call::Add, [&](bool ok) { finished.append(u"add %1"_qs.arg(ok)); });
    // Queued behind the add, which is waiting; it goes out only once the add finishes.
    tray.run(TrayCalls::Call::Remove, [&](bool ok) { finished.append(u"remove %1"_qs.arg(ok)); });
    QCOMPARE(calls, QStringList{u"add"_qs});
    scripted.fire();
    // The one wait lets the add check (modify refused), re-add (Done) and finish, and only then
    // the queued remove runs, its empty script answering Done.
    QCOMPARE(calls, (QStringList{u"add"_qs, u"modify"_qs, u"add"_qs, u"remove"_qs}));
    QCOMPARE(finished, (QStringList{u"add 1"_qs, u"remove 1"_qs}));
    QVERIFY(!scripted.waiting);
    QVERIFY(!tray.isWaiting());
}

void TestTrayCalls::cancelStopsTheRetries()
{
    ScriptedCalls scripted;
    scripted.addScript = u"n"_qs;
    TrayCalls& tray = scripted.tray;
    const QStringList& calls = scripted.journal;

    bool finished = false;
    tray.run(TrayCalls::Call::Add, [&](bool) { finished = true; });
    tray.run(TrayCalls::Call::Modify, [&](bool) { finished = true; });
    QVERIFY(tray.isWaiting());
    // Drops both the waiting add and the queued modify without calling either callback, as the
    // final check of finished shows.
    tray.cancel();
    QVERIFY(!tray.isWaiting());
    QVERIFY(!tray.isBusy());
    // The dropped wait asks nothing when it passes.
    scripted.fire();
    QCOMPARE(calls, QStringList{u"add"_qs});
    // A new call goes out at once.
    tray.run(TrayCalls::Call::Remove);
    QCOMPARE(calls, (QStringList{u"add"_qs, u"remove"_qs}));
    QVERIFY(!finished);
}

void TestTrayCalls::callQueuedWhenTheFirstFinishes()
{
    ScriptedCalls scripted;
    scripted.modifyScript = u"nd"_qs;
    TrayCalls& tray = scripted.tray;
    const QStringList& calls = scripted.journal;

    bool modified = false;
    // The add is Done at once and its callback starts a modify from inside the finish; that modify
    // goes out immediately instead of being queued.
    tray.run(TrayCalls::Call::Add,
             [&](bool) { tray.run(TrayCalls::Call::Modify, [&](bool ok) { modified = ok; }); });
    QCOMPARE(calls, (QStringList{u"add"_qs, u"modify"_qs}));
    scripted.fire();
    QVERIFY(modified);
    // Only the modify's NoAnswer started a wait.
    QCOMPARE(scripted.starts.size(), 1);
}

QTEST_GUILESS_MAIN(TestTrayCalls)
#include "tst_traycalls.moc"
