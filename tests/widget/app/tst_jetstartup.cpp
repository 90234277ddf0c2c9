/*
 * Tests how the program starts on a Jet database that the old program left in the folder handed to
 * MainWindow. Each test writes Kavrel.mdb into a temporary folder, either with JetFixture or by
 * copying a corpus file. It then records the state before the start: file hashes, the length of
 * ConversionWindow's history and how many message boxes the shared TestDesktop has shown. Next it
 * constructs MainWindow and checks what changed. A start that succeeds is checked by searching the
 * converted data through the word box. A start that is refused must throw ProcessExit after an
 * error box whose second line gives the reason, and the folder must be left exactly as it was.
 */
#include "app/ConversionWindow.h"
#include "app/JetStartup.h"
#include "app/KavrelApplication.h"
#include "app/MainWindow.h"
#include "app/ProcessExit.h"
#include "tests/support/Controls.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/JetFixture.h"
#include "tests/support/OutsideData.h"
#include "tests/support/TestDesktop.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// A Jet database of the old program beside the program: converted once with a progress window,
// then searched as any other; a file that cannot be read stops the start with its reason.
class TestJetStartup : public QObject {
    Q_OBJECT
public:
    // main owns the TestDesktop and keeps it alive through qExec, so holding a reference to it is
    // enough.
    explicit TestJetStartup(TestDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private slots:
    void init();
    void convertsOnceWithAProgressWindow();
    void tellsOfADeclaredCountThatDiffers();
    void refusesAFileItCannotRead_data();
    void refusesAFileItCannotRead();
    void refusesADatabaseOfAnotherProgram_data();
    void refusesADatabaseOfAnotherProgram();
    void convertsForThisRunInAFolderThatCannotBeWritten();

private:
    // Shared by every test function, so its counts and history only grow. Each test therefore
    // reads a count before constructing the window and compares against that count afterwards.
    TestDesktop& m_desktop;
};

namespace {

// The name written into every temporary folder. convertsOnceWithAProgressWindow shows that the
// start opens the file by this name in the folder it is given.
const QString database = u"Kavrel.mdb"_qs;
// A small bitmap, as the old program's pictures are.
QByteArray bitmap()
{
    // The old program's pictures are bitmaps, so a 12 by 8 image is filled with one colour and
    // encoded as BMP into memory.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Computed once, so the bytes written into the fixture and the bytes compared with f_resim after
// conversion are the same.
const QByteArray picture = bitmap();

// Two tables with two rows and one row. These counts appear in the progress texts as «2 / 2 girdi»
// for dictionary 1/2 and «1 / 1 girdi» for dictionary 2/2. The word in each row's second field is
// what search finds, and the RTF in its fourth field is what search returns.
QList<JetFixture::Table> dictionaries()
{
    JetFixture::Table english{u"t_kavrel_turkce_ingilizce"_qs, {}};
    english.rows.append(
        {1, u"kitap"_qs, u"isim"_qs, u"{\\rtf1 book, {\\b volume}}"_qs, picture, {}, false});
    english.rows.append({2, u"kalem"_qs, {}, u"{\\rtf1 pen}"_qs, {}, {}, false});
    JetFixture::Table own{u"t_diger"_qs, {}};
    own.rows.append({5, u"benim sözcüğüm"_qs, {}, u"{\\rtf1 kendi girdim}"_qs, {}, {}, false});
    return {english, own};
}

// Every file of a folder with the SHA-256 of its bytes.
QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    // Hidden and system files are listed too, so a leftover file of any kind shows up as a
    // difference between two maps.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, JetFixture::sha256(QDir(folder).filePath(name)));
    return files;
}

QString search(MainWindow& frmMain, const QString& word)
{
    control<QComboBox>(frmMain, "cmbKelime")->lineEdit()->setText(word);
    frmMain.search(frmMain.typedSearch());
    // A description is returned only for exactly one record. An empty string therefore means
    // either no match or several matches.
    return frmMain.query().recordCount() == 1 ? frmMain.query().fieldText(u"f_aciklama"_qs)
                                              : QString();
}

} // namespace

void TestJetStartup::init()
{
    // Every test starts from the same standing answer. Tests that expect a box queue Ok with
    // setNextAnswer before constructing the window.
    m_desktop.messages.setStandingAnswer(MessageBox::NoButton);
}

void TestJetStartup::convertsOnceWithAProgressWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(database);
    JetFixture::write(path, dictionaries());
    // The hash of the old file before any conversion. It is compared later with the file kept
    // under the .jet suffix.
    const QByteArray original = JetFixture::sha256(path);
    const qsizetype shown = ConversionWindow::history().size();
    const int boxes = m_desktop.messages.shownCount();
    {
        // The folder is passed with a trailing slash, not the file path.
        MainWindow frmMain(m_desktop.desktop(), dir.path() + u'/');
        // One text for each dictionary read, with its last count.
        QCOMPARE(ConversionWindow::history().mid(shown),
                 (QStringList{u"Eski Kavrel veritabanı dönüştürülüyor…\n«Türkçe - İngilizce» "
                              u"okunuyor (1/2)\n2 / 2 girdi"_qs,
                              u"Eski Kavrel veritabanı dönüştürülüyor…\n«Sizin Ekledikleriniz» "
                              u"okunuyor (2/2)\n1 / 1 girdi"_qs}));
        // A successful conversion shows progress only, never a message box.
        QCOMPARE(m_desktop.messages.shownCount(), boxes);
        // The converted database takes the original name, so the connection points at path itself.
        QCOMPARE(frmMain.connection().path(), path);
        QCOMPARE(search(frmMain, u"kitap"_qs), u"{\\rtf1 book, {\\b volume}}"_qs);
        // The picture bytes survive the conversion unchanged.
        QCOMPARE(frmMain.query().fieldValue(u"f_resim"_qs).toByteArray(), picture);
    }
    // After the window is destroyed, the old file is found byte for byte under the name path plus
    // .jet.
    QCOMPARE(JetFixture::sha256(path + u".jet"_qs), original);

    // The second start opens the converted file as it is.
    MainWindow again(m_desktop.desktop(), dir.path() + u'/');
    // Still two entries past shown, both from the first start, so the second start converted
    // nothing.
    QCOMPARE(ConversionWindow::history().size(), shown + 2);
    QCOMPARE(search(again, u"kalem"_qs), u"{\\rtf1 pen}"_qs);
    // Exactly the converted file and the kept original: no temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{database, database + u".jet"_qs}));
}

void TestJetStartup::tellsOfADeclaredCountThatDiffers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(database);
    QList<JetFixture::Table> tables = dictionaries();
    // The table declares 9 rows while its pages hold 2. The box reports both numbers and says that
    // all 2 rows were read.
    tables[0].declaredRows = 9;
    JetFixture::write(path, tables);
    const int boxes = m_desktop.messages.shownCount();
    // The answer for the one information box this start shows.
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    MainWindow frmMain(m_desktop.desktop(), dir.path() + u'/');
    QCOMPARE(search(frmMain, u"kalem"_qs), u"{\\rtf1 pen}"_qs);
    // Exactly one box more than before, and the start still goes on to search.
    QCOMPARE(m_desktop.messages.shownCount(), boxes + 1);
    QCOMPARE(m_desktop.messages.lastShown().icon, MessageBox::Icon::Information);
    QCOMPARE(m_desktop.messages.lastShown().text,
             u"«t_kavrel_turkce_ingilizce» tablosunun tanımında 9 satır yazıyor, sayfalarında 2 "
             u"satır var; 2 satırın hepsi okundu"_qs);
}

void TestJetStartup::refusesAFileItCannotRead_data()
{
    QTest::addColumn<JetFixture::Options>("options");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("reason");
    JetFixture::Options password;
    password.password = u"gizli"_qs;
    // The password row cuts nothing. Only the reason's start is compared, so the cut-short row
    // checks the prefix «Dosya kesik: » whatever detail follows it.
    QTest::newRow("password") << password << 0
                              << u"Dosya parolayla korunuyor: parolalı veritabanları okunamaz"_qs;
    QTest::newRow("cut short") << JetFixture::Options() << 100 << u"Dosya kesik: "_qs;
}

void TestJetStartup::refusesAFileItCannotRead()
{
    QFETCH(JetFixture::Options, options);
    QFETCH(int, cut);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(database);
    JetFixture::write(path, dictionaries(), options);
    // A cut of 0 leaves the file as written.
    if (cut > 0) {
        QFile file(path);
        // Drops the last 100 bytes so that the file ends early.
        QVERIFY(file.resize(file.size() - cut));
    }
    const QByteArray before = JetFixture::sha256(path);
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    // An unreadable file stops the start by throwing ProcessExit out of the constructor.
    QVERIFY_THROWS_EXCEPTION(ProcessExit, MainWindow(m_desktop.desktop(), dir.path() + u'/'));
    // The error text has two lines: the fixed heading, then the reason.
    const QStringList lines = m_desktop.messages.lastShown().text.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], u"Veritabanı açılamadı ya da bulunamadı!"_qs);
    QVERIFY2(lines[1].startsWith(reason), qPrintable(lines[1]));
    QCOMPARE(m_desktop.messages.lastShown().icon, MessageBox::Icon::Error);
    // A refused file is neither changed nor joined by another file.
    QCOMPARE(JetFixture::sha256(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{database});
}

void TestJetStartup::refusesADatabaseOfAnotherProgram_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("corpusFile");
    QTest::addColumn<QString>("reason");
    const QString none = u"Dosyada Kavrel'in sözlük tablolarından hiçbiri yok"_qs;
    // Fixture rows name a table layout for writeNamed. The reason is the fixed sentence, followed
    // either by the file's table names in «» or by the note that the file has no tables.
    QTest::newRow("other tables") << u"other-tables"_qs << QString()
                                  << none + u"; dosyadaki tablolar: «Müşteriler», «Siparişler»"_qs;
    QTest::newRow("no tables") << u"no-tables"_qs << QString()
                               << none + u"; dosyada hiç tablo yok"_qs;
    QTest::newRow("rows in unknown tables")
        << u"rows-in-unknown-tables"_qs << QString()
        << none + u"; dosyadaki tablolar: «Eski Notlarım», «Müşteriler»"_qs;
    // These two rows copy files from an outside corpus instead of writing a fixture.
    QTest::newRow("an empty Access file")
        << QString() << u"emptyJet4.mdb"_qs << none + u"; dosyada hiç tablo yok"_qs;
    QTest::newRow("an Access file with queries")
        << QString() << u"queryTestV2003.mdb"_qs
        << none + u"; dosyadaki tablolar: «Table1», «Table2», «Table3»"_qs;
}

void TestJetStartup::refusesADatabaseOfAnotherProgram()
{
    QFETCH(QString, fixture);
    QFETCH(QString, corpusFile);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(database);
    if (!fixture.isEmpty()) {
        JetFixture::writeNamed(fixture, path);
    } else {
        const QString corpus = OutsideData::corpus(u"jet"_qs);
        // The corpus may not be installed, so these rows are skipped instead of failed.
        if (corpus.isEmpty())
            QSKIP(OutsideData::corpusMissing(u"jet"_qs).constData());
        QVERIFY(QFile::copy(QDir(corpus).filePath(corpusFile), path));
    }
    // A snapshot of every file and its hash, compared after the refusal.
    const QMap<QString, QByteArray> before = folderBytes(dir.path());
    const qsizetype shown = ConversionWindow::history().size();
    m_desktop.messages.setNextAnswer(MessageBox::Ok);
    // Construction must throw ProcessExit after the error box.
    QVERIFY_THROWS_EXCEPTION(ProcessExit, MainWindow(m_desktop.desktop(), dir.path() + u'/'));
    QCOMPARE(m_desktop.messages.lastShown().text,
             u"Veritabanı açılamadı ya da bulunamadı!\n"_qs + reason);
    QCOMPARE(m_desktop.messages.lastShown().icon, MessageBox::Icon::Error);
    // Refused before any dictionary was read: no progress shown, nothing renamed or left beside.
    QCOMPARE(ConversionWindow::history().size(), shown);
    // Identical maps mean that nothing was renamed, added or changed.
    QCOMPARE(folderBytes(dir.path()), before);
}

void TestJetStartup::convertsForThisRunInAFolderThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(database);
    JetFixture::write(path, dictionaries());
    const QByteArray before = JetFixture::sha256(path);
    // The folder can be read and entered but not written, so no file can be created or renamed in
    // it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const int boxes = m_desktop.messages.shownCount();
    QString opened;
    {
        FilePermissionsEnforced enforced;
        // The checks inside this scope run only if enforced.ok() reports true.
        QVERIFY(enforced.ok());
        m_desktop.messages.setNextAnswer(MessageBox::Ok);
        MainWindow frmMain(m_desktop.desktop(), dir.path() + u'/');
        // The converted copy for this run lives somewhere other than path.
        opened = frmMain.connection().path();
        QVERIFY(opened != path);
        QCOMPARE(search(frmMain, u"kitap"_qs), u"{\\rtf1 book, {\\b volume}}"_qs);
        // Told once that the result could not be kept.
        QCOMPARE(m_desktop.messages.shownCount(), boxes + 1);
        QVERIFY2(m_desktop.messages.lastShown().text.contains(u"sonuç saklanamadı"_qs),
                 qPrintable(m_desktop.messages.lastShown().text));
    }
    // Write permission is restored so that the folder can be listed and QTemporaryDir can remove
    // it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The copy used for this run is gone once the window is destroyed.
    QVERIFY(!QFile::exists(opened));
    QCOMPARE(JetFixture::sha256(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{database});
}

int main(int argc, char** argv)
{
    TestDesktop desktop;
    // The conversion runs in the program itself, started again: the test's own binary is not it.
    desktop.converterProgram = QStringLiteral(KAVREL_BIN);
    // The application is created before the test object runs, and the same desktop is given to
    // every test function.
    KavrelApplication application(argc, argv);
    TestJetStartup test(desktop);
    return QTest::qExec(&test, argc, argv);
}
#include "tst_jetstartup.moc"
