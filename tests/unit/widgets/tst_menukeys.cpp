/*
 * Checks, row by row, which key and modifier pairs MenuKeys::of maps to a menu request. The Menu
 * key asks for one bare or with the keypad flag, and F10 asks for one only with Shift. F10 alone,
 * an added Control, or Shift on another key gives Key::None.
 */
#include "widgets/MenuKeys.h"

#include <QtTest>

using Key = MenuKeys::Key;

// Registers Key with the meta-type system so that QTest columns and QFETCH can hold it;
// addColumn<Key> needs this.
Q_DECLARE_METATYPE(Key)

// Which keys ask for a menu, without a window.
class TestMenuKeys : public QObject {
    Q_OBJECT
private slots:
    void of_data();
    void of();
};

void TestMenuKeys::of_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Key>("expected");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("menu key") << int(Qt::Key_Menu) << none << Key::MenuKey;
    QTest::newRow("menu key on the keypad")
        << int(Qt::Key_Menu) << Qt::KeyboardModifiers(Qt::KeypadModifier) << Key::MenuKey;
    QTest::newRow("shift+f10") << int(Qt::Key_F10) << shift << Key::ShiftF10;
    QTest::newRow("f10 alone opens no menu") << int(Qt::Key_F10) << none << Key::None;
    // Shift+F10 with Control added gives None, so Shift being among the modifiers is not enough:
    // the set must match.
    QTest::newRow("ctrl+shift+f10")
        << int(Qt::Key_F10) << (shift | Qt::ControlModifier) << Key::None;
    QTest::newRow("shift+f9") << int(Qt::Key_F9) << shift << Key::None;
    QTest::newRow("ctrl+menu key")
        << int(Qt::Key_Menu) << Qt::KeyboardModifiers(Qt::ControlModifier) << Key::None;
}

void TestMenuKeys::of()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Key, expected);
    QCOMPARE(MenuKeys::of(key, modifiers), expected);
}

QTEST_GUILESS_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
