/*
 * Checks canOpenWindows, which decides from the command-line arguments and the environment whether
 * a window platform can be opened. init() saves and unsets QT_QPA_PLATFORM, DISPLAY and
 * WAYLAND_DISPLAY, and each data row sets only the ones it names. cleanup() puts back what was
 * saved, so the rows neither see the machine's own display nor leave theirs behind.
 */
#include "app/WindowPlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Whether a start can make its window application, asked before Qt would end the process for want
// of a platform to load.
class TestWindowPlatform : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void canOpenWindows_data();
    void canOpenWindows();

private:
    // Values from before the test, keyed by variable name; a null value marks one that was unset.
    QHash<QByteArray, QByteArray> m_saved;
};

namespace {

const QByteArrayList kVariables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

} // namespace

void TestWindowPlatform::init()
{
    for (const QByteArray& variable : kVariables) {
        m_saved.insert(variable, qgetenv(variable));
        qunsetenv(variable);
    }
}

void TestWindowPlatform::cleanup()
{
    for (const QByteArray& variable : kVariables) {
        // qgetenv gives a default-constructed array for an unset variable, so such a variable is
        // unset again rather than set to an empty value.
        if (m_saved.value(variable).isNull())
            qunsetenv(variable);
        else
            qputenv(variable, m_saved.value(variable));
    }
}

void TestWindowPlatform::canOpenWindows_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("can");

    const QStringList none;
    QTest::newRow("no display") << QString() << QString() << QString() << none << false;
    QTest::newRow("X11") << QString() << u":0"_s << QString() << none << true;
    QTest::newRow("Wayland") << QString() << QString() << u"wayland-0"_s << none << true;
    QTest::newRow("words are no platform")
        << QString() << QString() << QString() << QStringList{u"kitap"_s, u"--secim"_s} << false;
    // A chosen platform is judged on its own: xcb fails without DISPLAY even though a Wayland
    // display exists.
    QTest::newRow("xcb chosen without X11")
        << u"xcb"_s << QString() << u"wayland-0"_s << none << false;
    QTest::newRow("xcb chosen with X11") << u"xcb"_s << u":1"_s << QString() << none << true;
    QTest::newRow("xcb with options, without X11")
        << u"xcb:nograb"_s << QString() << QString() << none << false;
    // With DISPLAY set and no Wayland display, the xcb after the semicolon is enough.
    QTest::newRow("Wayland, else xcb, with X11")
        << u"wayland;xcb"_s << u":0"_s << QString() << none << true;
    QTest::newRow("offscreen chosen") << u"offscreen"_s << QString() << QString() << none << true;
    QTest::newRow("a platform named on the command line")
        << QString() << QString() << QString() << QStringList{u"-platform"_s, u"offscreen"_s}
        << true;
    QTest::newRow("with two dashes") << QString() << QString() << QString()
                                     << QStringList{u"--platform"_s, u"minimal"_s} << true;
    // -platform xcb on the command line wins over QT_QPA_PLATFORM=offscreen, and with no DISPLAY
    // it fails.
    QTest::newRow("the command line before the environment")
        << u"offscreen"_s << QString() << QString()
        << QStringList{u"kitap"_s, u"-platform"_s, u"xcb"_s} << false;
    QTest::newRow("the last platform named counts")
        << QString() << QString() << QString()
        << QStringList{u"-platform"_s, u"xcb"_s, u"-platform"_s, u"offscreen"_s} << true;
    // A trailing -platform with no name, and nothing in the environment, yields false.
    QTest::newRow("-platform without a name")
        << QString() << QString() << QString() << QStringList{u"-platform"_s} << false;
}

void TestWindowPlatform::canOpenWindows()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(bool, can);
    const std::pair<const char*, QString> variables[] = {
        {"QT_QPA_PLATFORM", platform}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", wayland}};
    for (const auto& [variable, value] : variables) {
        // Empty values leave the variable unset, as init() left it.
        if (!value.isEmpty())
            qputenv(variable, value.toLocal8Bit());
    }
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::canOpenWindows(arguments), can);
}

// The check itself needs no window platform, so the test runs without one.
QTEST_GUILESS_MAIN(TestWindowPlatform)
#include "tst_windowplatform.moc"
