/*
 * Checks that DesktopShell().open turns a web address or a local path into the right QUrl. A
 * recorder is registered as the QDesktopServices handler for that URL's scheme, so nothing is
 * launched.
 */
#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QtTest>

// Stands for the desktop's handler of a URL scheme and keeps what it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void desktopShellOpens_data();
    void desktopShellOpens();
};

void TestShell::desktopShellOpens_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web address") << u"https://example.org/kavrel"_qs
                                 << QUrl(u"https://example.org/kavrel"_qs);
    QTest::newRow("file with spaces and Turkish letters")
        << u"/tmp/Sözlük Klasörü/okuma.txt"_qs
        << QUrl::fromLocalFile(u"/tmp/Sözlük Klasörü/okuma.txt"_qs);
}

void TestShell::desktopShellOpens()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    UrlRecorder recorder;
    // Redirects openUrl for this scheme to the recorder's "open" slot; unsetting it before the
    // compare keeps it from reaching later rows.
    QDesktopServices::setUrlHandler(url.scheme(), &recorder, "open");
    DesktopShell().open(target);
    QDesktopServices::unsetUrlHandler(url.scheme());
    QCOMPARE(recorder.opened, QList<QUrl>{url});
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
