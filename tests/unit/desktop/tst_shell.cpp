#include "desktop/Shell.h"

#include <QtTest>

namespace {

class RecordingShell : public Shell {
public:
    void open(const QString& target) override { opened.append(target); }
    QStringList opened;
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void installedShellIsAsked();
};

void TestShell::installedShellIsAsked()
{
    RecordingShell shell;
    Shell::setCurrent(&shell);
    Shell::current().open(QStringLiteral("https://example.org/kavrel"));
    Shell::current().open(QStringLiteral("/tmp/Sözlük Klasörü/okuma.txt"));
    Shell::setCurrent(nullptr);
    QCOMPARE(shell.opened,
             QStringList({u"https://example.org/kavrel"_qs, u"/tmp/Sözlük Klasörü/okuma.txt"_qs}));
    QVERIFY(&Shell::current() != &shell);
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
