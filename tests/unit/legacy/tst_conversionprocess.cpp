/*
 * Runs ConversionProcess::convert against shell scripts that stand in for the child process. The
 * scripts write tab-separated lines, keyed "hata", "ilerleme", "satir", "bilinmeyen", "uyari" or
 * "tamam", or they crash or fall silent. toldWhyTheChildFailed checks the EngineError message and
 * the last progress caption. relaysTheChildsOutcome checks that the row counts, unknown tables and
 * warnings reach the returned Outcome.
 */
#include "data/EngineError.h"
#include "legacy/ConversionProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The parent's side of the conversion in a process of its own, with stand-in children: what a
// child that fails, crashes, falls silent or cannot start leaves the parent to say.
class TestConversionProcess : public QObject {
    Q_OBJECT
private slots:
    void toldWhyTheChildFailed_data();
    void toldWhyTheChildFailed();
    void relaysTheChildsOutcome();
};

namespace {

// A stand-in child: a shell script with the given body.
QString script(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath(u"child.sh"_qs);
    QFile file(path);
    // The script overwrites child.sh each time; if it cannot be written, qFatal ends the whole
    // run, since no row could be tested.
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + "\n") <= 0)
        qFatal("cannot write the stand-in child");
    file.close();
    // Only the owner may execute it, which is enough for the test process to start it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

void TestConversionProcess::toldWhyTheChildFailed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("caption");
    // The child gives its own reason on a "hata" line and exits 2; the message must hold the text
    // after the tab.
    QTest::newRow("its own reason")
        << QByteArray("printf 'hata\\tDosya kesik: 100 bayt\\n'; exit 2")
        << u"Dosya kesik: 100 bayt"_qs << QString();
    // The shell kills itself with SIGSEGV, so the child ends by a signal.
    QTest::newRow("crashed") << QByteArray("kill -SEGV $$") << u"okuyucu çöktü"_qs << QString();
    // A clean exit without a "tamam" line gets the same crash message.
    QTest::newRow("ended without a word")
        << QByteArray("exit 0") << u"okuyucu çöktü"_qs << QString();
    // exec swaps the shell for sleep, so the child stays alive but writes nothing.
    QTest::newRow("silent from the start")
        << QByteArray("exec sleep 60") << u"okuyucu yanıt vermedi"_qs << QString();
    // The caption is the last field; it must still reach the callback before the silence turns
    // into an error.
    QTest::newRow("silent after some progress")
        << QByteArray("printf 'ilerleme\\t1\\t2\\t10\\t99\\tTıp Terimleri\\n'; exec sleep 60")
        << u"okuyucu yanıt vermedi"_qs << u"Tıp Terimleri"_qs;
}

void TestConversionProcess::toldWhyTheChildFailed()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    QString told;
    QString message;
    // convert throws EngineError on failure; if it returns instead, message stays empty and the
    // check below fails.
    try {
        ConversionProcess::convert(
            script(dir, body), dir.filePath(u"Kavrel.mdb"_qs), dir.filePath(u"yeni"_qs),
            [&](const JetConversion::Progress& progress) {
                told = progress.caption;
                // Returning true lets the conversion go on.
                return true;
            },
            300);
    } catch (const EngineError& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(reason), qPrintable(message));
    // told stays empty in rows that send no progress line, because the callback is never called.
    QCOMPARE(told, caption);
}

void TestConversionProcess::relaysTheChildsOutcome()
{
    QTemporaryDir dir;
    const QString child =
        script(dir, "printf 'ilerleme\\t1\\t1\\t0\\t2\\tSizin Ekledikleriniz\\n'\n"
                    "printf 'ilerleme\\t1\\t1\\t2\\t2\\tSizin Ekledikleriniz\\n'\n"
                    "printf 'satir\\tt_diger\\t2\\n'\n"
                    "printf 'bilinmeyen\\tEski Notlarım\\n'\n"
                    "printf 'uyari\\t«t_diger» tablosunun tanımında 1 satır yazıyor\\n'\n"
                    "printf 'tamam\\n'");
    QList<qint64> done;
    const JetConversion::Outcome outcome =
        ConversionProcess::convert(child, dir.filePath(u"Kavrel.mdb"_qs), dir.filePath(u"yeni"_qs),
                                   [&](const JetConversion::Progress& progress) {
                                       // Records each done value once, so repeated progress lines
                                       // collapse; the last one must be 2.
                                       if (done.isEmpty() || done.last() != progress.done)
                                           done.append(progress.done);
                                       return true;
                                   });
    // The "satir" line gives t_diger 2 rows, and the "bilinmeyen" and "uyari" lines appear in
    // unknownTables and warnings.
    QCOMPARE(outcome.rows.value(u"t_diger"_qs), 2);
    QCOMPARE(outcome.unknownTables, QStringList{u"Eski Notlarım"_qs});
    QCOMPARE(outcome.warnings, QStringList{u"«t_diger» tablosunun tanımında 1 satır yazıyor"_qs});
    QCOMPARE(done.last(), 2);
}

QTEST_GUILESS_MAIN(TestConversionProcess)
#include "tst_conversionprocess.moc"
