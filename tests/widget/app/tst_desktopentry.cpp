#include "app/AppIcon.h"
#include "app/KavrelApplication.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kDist = QStringLiteral(KAVREL_DIST_DIR);

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of a key of the desktop entry, or a null string.
QString entryValue(const QString& entry, const QString& key)
{
    const QRegularExpression line(u"^"_s + QRegularExpression::escape(key) + u"=(.*)$"_s,
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(entry);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The lines of one group of the desktop entry, up to the next group; empty when it is missing.
QString entryGroup(const QString& entry, const QString& group)
{
    const qsizetype start = entry.indexOf(u'[' + group + u"]\n"_s);
    if (start < 0)
        return {};
    const qsizetype end = entry.indexOf(u"\n["_s, start);
    return entry.mid(start, end < 0 ? -1 : end + 1 - start);
}

} // namespace

// The desktop groups the window under its entry and icon only when the names agree: the entry's
// file name is the program's application id, its StartupWMClass the window's X11 class.
class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void entryNamesTheWindow();
    void actionLooksUpTheSelection();
    void execLinesTakeNoFieldCodes();
    void metainfoNamesTheEntry();
    void windowIconHasEveryThemeSize();
};

void TestDesktopEntry::entryNamesTheWindow()
{
    const QString id = QGuiApplication::desktopFileName();
    QVERIFY(!id.isEmpty());
    const QString entry = fileText(kDist + u'/' + id + u".desktop"_s);
    QVERIFY2(!entry.isEmpty(), qPrintable(id));
    QCOMPARE(entryValue(entry, u"StartupWMClass"_s), QCoreApplication::applicationName());
    QCOMPARE(entryValue(entry, u"Icon"_s), id);
    QCOMPARE(entryValue(entry, u"Exec"_s), u"kavrel"_s);
    QCOMPARE(entryValue(entry, u"GenericName[tr]"_s), u"Sözlük"_s);
    QCOMPARE(entryValue(entry, u"Categories"_s), u"Office;Dictionary;Education;"_s);
}

// The desktop's menu of the program (a right click on its icon in a dock or launcher) offers the
// lookup of the selected word.
void TestDesktopEntry::actionLooksUpTheSelection()
{
    const QString entry =
        fileText(kDist + u'/' + QGuiApplication::desktopFileName() + u".desktop"_s);
    const QString main = entryGroup(entry, u"Desktop Entry"_s);
    QCOMPARE(entryValue(main, u"Actions"_s), u"lookup-selection;"_s);
    const QString action = entryGroup(entry, u"Desktop Action lookup-selection"_s);
    QVERIFY(!action.isEmpty());
    QCOMPARE(entryValue(action, u"Name[tr]"_s), u"Seçili kelimeyi ara"_s);
    QVERIFY(!entryValue(action, u"Name"_s).isEmpty());
    QCOMPARE(entryValue(action, u"Exec"_s), u"kavrel --secim"_s);
}

// The program opens no files or addresses: no Exec line asks the desktop for any.
void TestDesktopEntry::execLinesTakeNoFieldCodes()
{
    const QString entry =
        fileText(kDist + u'/' + QGuiApplication::desktopFileName() + u".desktop"_s);
    const QRegularExpression exec(u"^Exec=(.*)$"_s, QRegularExpression::MultilineOption);
    int lines = 0;
    for (const QRegularExpressionMatch& match : exec.globalMatch(entry)) {
        ++lines;
        QVERIFY2(!match.captured(1).contains(u'%'), qPrintable(match.captured(0)));
    }
    QCOMPARE(lines, 2);
}

void TestDesktopEntry::metainfoNamesTheEntry()
{
    const QString id = QGuiApplication::desktopFileName();
    const QString metainfo = fileText(kDist + u'/' + id + u".metainfo.xml"_s);
    QVERIFY(metainfo.contains(u"<id>"_s + id + u"</id>"_s));
    QVERIFY(
        metainfo.contains(u"<launchable type=\"desktop-id\">"_s + id + u".desktop</launchable>"_s));
}

// The window and tray take the theme's pictures, so that they look alike at every scale.
void TestDesktopEntry::windowIconHasEveryThemeSize()
{
    const QString id = QGuiApplication::desktopFileName();
    const QList<QSize> sizes = applicationIcon().availableSizes();
    QVERIFY(sizes.size() >= 8);
    for (const QSize& size : sizes) {
        const QString themed =
            u"%1/icons/hicolor/%2x%2/apps/%3.png"_s.arg(kDist).arg(size.width()).arg(id);
        QVERIFY2(QFile::exists(themed), qPrintable(themed));
        QCOMPARE(applicationIcon().pixmap(size).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 QImage(themed).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

int main(int argc, char** argv)
{
    KavrelApplication application(argc, argv);
    TestDesktopEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopentry.moc"
