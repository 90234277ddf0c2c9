/*
 * Checks that the Ara command-line lookup prints the same entries as the main window's search, in
 * the same order. Both run over one sample database, built once from FreeDict data in a temporary
 * folder. For each data row, the window's controls are set (dictionary caption, the two
 * search-inside check boxes and the word) and the search is started with Return. windowEntries
 * then steps through every result to read the headword and the description pane's plain text.
 * Ara::run gets the row's options plus the database path and the word, and writes into buffers.
 * Its lines must match the window's list exactly, and the status bar must show the same count.
 */
#include "app/MainWindow.h"
#include "data/Catalogue.h"
#include "programs/ara/AraCommand.h"
#include "programs/console/Printable.h"
#include "programs/sampledb/SampleDbBuilder.h"
#include "richtext/DocumentText.h"
#include "tests/support/Controls.h"
#include "tests/support/OutsideData.h"
#include "tests/support/TestDesktop.h"
#include "view/chooser/DictionaryChooser.h"
#include "view/description/DescriptionPane.h"
#include "widgets/StatusBar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// An entry as the command prints it: the headword, a tab, the description; searched under a
// group, after the entry's dictionary and a tab.
QStringList windowEntries(MainWindow& frmMain, const QString& caption)
{
    // A caption whose catalogue node has children is a group, and in that case each line starts
    // with the caption of the entry's own dictionary.
    const bool several = !Catalogue::nodeFor(caption)->isLeaf();
    QStringList entries;
    for (int row = 0; row < frmMain.query().recordCount(); ++row) {
        // The pane is read right after each move, so it has to show the description of the row
        // just selected.
        frmMain.results().moveTo(row);
        // Both parts go through Console::printable so that they can be compared with the command's
        // printed output.
        const QString entry = Console::printable(frmMain.query().fieldText(u"f_kelime"_s)) + u'\t' +
                              Console::printable(RichText::documentPlainText(
                                  *control<DescriptionPane>(frmMain, "ricAciklama")->document()));
        // query().table(row) gives the table the row came from, and captionOf turns it back into a
        // dictionary caption.
        entries.append(several ? Catalogue::captionOf(frmMain.query().table(row)) + u'\t' + entry
                               : entry);
    }
    return entries;
}

} // namespace

// The lookup from a terminal finds what the window's search finds, in the same order, and
// prints the text that the description pane shows.
class TestAraWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameEntriesAsTheWindow_data();
    void sameEntriesAsTheWindow();

private:
    TestDesktop m_desktop;
    QTemporaryDir m_dir;
};

void TestAraWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    SampleDb::Options options;
    // The test fails with the FreeDictMissing message when the data is not in options.dictDir.
    QVERIFY2(OutsideData::hasFreeDict(options.dictDir), OutsideData::FreeDictMissing);
    // The same file name is given to the command through --veritabani.
    options.outputPath = m_dir.filePath(u"Kavrel.mdb"_s);
    SampleDb::build(options);
}

void TestAraWindow::sameEntriesAsTheWindow_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("insideWord");
    QTest::addColumn<bool>("insideDescription");
    QTest::addColumn<QStringList>("options");
    // A minimum number of entries, so that two empty lists do not count as a match.
    QTest::addColumn<int>("atLeast");

    const QString turEng = u"Türkçe - İngilizce"_s;
    // With no options, the command has to behave like the window's starting settings: this
    // dictionary, with the search inside words on.
    QTest::newRow("kitap, as the window starts")
        << turEng << u"kitap"_s << true << false << QStringList() << 2;
    QTest::newRow("kitap at headword beginnings")
        << turEng << u"kitap"_s << false << false << QStringList{u"--kelime-icinde=hayır"_s} << 1;
    // The options use both forms, the value as the next word ("--sozluk X") and after an equals
    // sign; --aciklama-icinde is given without a value.
    QTest::newRow("kitap in English descriptions")
        << u"İngilizce - Türkçe"_s << u"kitap"_s << true << true
        << QStringList{u"--sozluk"_s, u"İngilizce - Türkçe"_s, u"--aciklama-icinde"_s} << 5;
    // A lower-case i must find the same headwords in both, including those spelt with İ and ı.
    QTest::newRow("provinces with İ and ı")
        << u"Türkiye İlleri"_s << u"i"_s << false << false
        << QStringList{u"--sozluk=Türkiye İlleri"_s, u"--kelime-icinde=hayır"_s} << 2;
    QTest::newRow("ankara in every dictionary")
        << u"TÜM KAVRELLER"_s << u"ankara"_s << false << false
        << QStringList{u"--sozluk=TÜM KAVRELLER"_s, u"--kelime-icinde=hayır"_s} << 3;
    QTest::newRow("h in a group") << u"BİLİM"_s << u"h"_s << false << false
                                  << QStringList{u"--sozluk"_s, u"BİLİM"_s,
                                                 u"--kelime-icinde=hayır"_s}
                                  << 4;
}

void TestAraWindow::sameEntriesAsTheWindow()
{
    QFETCH(QString, caption);
    QFETCH(QString, word);
    QFETCH(bool, insideWord);
    QFETCH(bool, insideDescription);
    QFETCH(QStringList, options);
    QFETCH(int, atLeast);

    // The window gets the database folder with a trailing slash.
    MainWindow frmMain(m_desktop.desktop(), m_dir.path() + u'/');
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    control<DictionaryChooser>(frmMain, "treKavrel")->setCaption(caption);
    control<QCheckBox>(frmMain, "chkBulKelime")->setChecked(insideWord);
    control<QCheckBox>(frmMain, "chkBulDetay")->setChecked(insideDescription);
    control<QComboBox>(frmMain, "cmbKelime")->lineEdit()->setText(word);
    // Return in the line edit starts the search.
    QTest::keyClick(control<QComboBox>(frmMain, "cmbKelime")->lineEdit(), Qt::Key_Return);
    // The query must be active before its rows are read.
    QVERIFY(frmMain.query().isActive());
    const QStringList window = windowEntries(frmMain, caption);
    QVERIFY2(window.size() >= atLeast, qPrintable(window.join(u'\n')));

    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // The database path and the word are appended after the row's own options, with the word last.
    const int status =
        Ara::run(options << u"--veritabani"_s << m_dir.filePath(u"Kavrel.mdb"_s) << word, QString(),
                 out, err);
    // Nothing may be written to the error stream.
    QCOMPARE(err.data(), QByteArray());
    QCOMPARE(status, int(Ara::Found));
    // The output ends with a newline, so splitting it leaves one empty last item; that item is
    // taken off and checked to be empty.
    QStringList printed = QString::fromUtf8(out.data()).split(u'\n');
    QCOMPARE(printed.takeLast(), QString());
    QCOMPARE(printed, window);
    // Panel 0 shows the number of entries followed by " adet".
    QCOMPARE(control<StatusBar>(frmMain, "staMain")->panelText(0),
             QString::number(printed.size()) + u" adet"_s);
}

// Unlike the other tests, this main comes from QTEST_MAIN, which creates the application object
// itself.
QTEST_MAIN(TestAraWindow)
#include "tst_arawindow.moc"
