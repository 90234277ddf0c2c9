/*
 * Tests the picture pane as it sits in a window over a result model: each test fills rows with
 * picture bytes, opens the result, and checks what the pane holds, paints, puts on the clipboard
 * and writes back to the file. Bound builds the window and wires the pane the way the window does.
 * Its helpers read back what the pane rendered and what the file stores. Tests that render, use
 * the focus or send keys call show() before open(). Pixel positions throughout assume the pane's
 * fixed 100 × 100 size.
 */
#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"
#include "data/Sqlite.h"
#include "tests/support/BoundResult.h"
#include "view/picture/PicturePane.h"
#include "view/picture/PicturePaneAccessible.h"

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A picture whose every pixel tells where it is: red grows to the right, green downwards.
QImage gradient(int width, int height)
{
    // RGB32 matches the format that rendered() and stored() convert to, so QCOMPARE sees equal
    // formats. For width 300, x = 0 gives red 0 and x = 299 gives red 255.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 128));
    return image;
}

QImage filled(QColor colour, int size = 20)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray bitmap(const QImage& image)
{
    // Encodes the picture as the bitmap bytes that the tests store in rows.
    return BitmapWriter::write(image);
}

// A picture pane on a result, beside another control, in a shown window.
struct Bound : BoundResult {
    // readOnly is passed to BoundResult; readOnlyFileTakesNoChange uses true.
    explicit Bound(bool readOnly = false)
        : BoundResult(readOnly)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new PicturePane;
        // Every coordinate in the tests rests on this size: the pane's middle is (50, 50).
        pane->setFixedSize(100, 100);
        other = new QLineEdit;
        layout->addWidget(pane);
        layout->addWidget(other);
        // Wired as the window wires it: the pane shows each new current row, and what it cannot
        // read is reported.
        pane->setModel(&results);
        // The pane is the connection's context, so the lambda stops being called once the pane is
        // destroyed. showCurrentRow returns a message only when it cannot read the row's picture.
        QObject::connect(&results, &ResultModel::currentRowChanged, pane, [this] {
            if (const std::optional<QString> failure = pane->showCurrentRow())
                failures.append(*failure);
        });
        // Failures can arrive both as a return value and through this signal. The
        // unreadable-picture test expects one entry after the move and a second after reset().
        QObject::connect(pane, &PicturePane::failed, pane,
                         [this](const QString& message) { failures.append(message); });
    }
    void show()
    {
        window.show();
        // Focus changes and key clicks need an active window, so the run stops here rather than
        // going on with tests that would fail for that reason.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
    }
    // Puts a picture on the clipboard and pastes it into the pane with Ctrl+V, as a user does.
    void paste(const QImage& picture)
    {
        // Focus goes to the pane first. Moving it later to other is what writes the pasted picture
        // into the row, as pasteThenMoveSaves shows.
        pane->setFocus();
        QGuiApplication::clipboard()->setImage(picture);
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    }
    // grab() paints the pane as it is shown now, including any frame drawn while it has the focus.
    QImage rendered() const { return pane->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The picture stored in the file, read through a separate connection.
    QImage stored(const QString& headword) const
    {
        const auto bytes = fixture.picture(kTable, headword);
        // With no bytes this returns a null QImage, which compares unequal to any picture.
        return bytes ? BitmapReader::read(*bytes).picture.convertToFormat(QImage::Format_RGB32)
                     : QImage();
    }
    // The row is there and its picture is null.
    bool storedIsNull(const QString& headword) const
    {
        const auto bytes = fixture.picture(kTable, headword);
        // A null QByteArray is not the same as an empty one, so the empty-string row in
        // followsTheRowWhetherShownOrNot would not count here.
        return bytes && bytes->isNull();
    }

    // The layout parents pane and other to window, so window owns both.
    QWidget window;
    PicturePane* pane = nullptr;
    QLineEdit* other = nullptr;
    QStringList failures;
};

} // namespace

class TestPicturePane : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so every pane built later gets the accessible interface
    // that accessibleDescription queries.
    void initTestCase() { QAccessible::installFactory(PicturePaneAccessible::factory); }
    void followsTheRowWhetherShownOrNot();
    void headerAndPlainFileShowTheSamePicture();
    void unreadablePictureShowsTheBackground();
    void paintsTheMiddleOrStretches();
    void frameWhileActive();
    void copyLeavesTheRowAlone();
    void pasteThenMoveSaves();
    void transparentPasteIsSavedOnTheBackground();
    void cutThenMoveStoresNull();
    void escapeDropsAnUnwrittenPaste();
    void newSearchDropsThePaste();
    void readOnlyFileTakesNoChange();
    void locateWithTheFocusInThePaneSaves();
    void droppedChangeShowsTheStoredPicture();
    void refusedSaveIsKeptAndTriedAgain();
    void keysMoveTheFocus();
    void accessibleDescription();
};

void TestPicturePane::followsTheRowWhetherShownOrNot()
{
    Bound bound;
    // The three rows hold a valid bitmap, SQL NULL and an empty byte array. Both of the last two
    // show a null picture while the pane still counts as loaded.
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.addPicture(u"c"_qs, QByteArray(""));
    bound.open();
    // Hidden: it still follows the row.
    QVERIFY(!bound.pane->isVisible());
    QCOMPARE(bound.pane->picture().pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(bound.pane->isLoaded());
    bound.results.moveBy(1);
    QVERIFY(bound.pane->picture().isNull());
    bound.results.moveBy(1);
    QVERIFY(bound.pane->picture().isNull());
    QVERIFY(bound.pane->isLoaded());
    bound.results.close();
    QVERIFY(bound.pane->picture().isNull());
    // Closing the result unloads the pane as well as clearing its picture.
    QVERIFY(!bound.pane->isLoaded());
}

void TestPicturePane::headerAndPlainFileShowTheSamePicture()
{
    Bound bound;
    const QByteArray plain = bitmap(gradient(16, 8));
    // An 8-byte prefix: bytes 0 and 3 are set to 1, and bytes 4 to 7 hold the length of the plain
    // bitmap, little-endian.
    QByteArray header(8, '\0');
    header[0] = 1;
    header[3] = 1;
    qToLittleEndian<qint32>(qint32(plain.size()), header.data() + 4);
    bound.addPicture(u"a"_qs, header + plain);
    bound.addPicture(u"b"_qs, plain);
    bound.open();
    const QImage withHeader = bound.pane->picture().convertToFormat(QImage::Format_RGB32);
    bound.results.moveBy(1);
    QCOMPARE(bound.pane->picture().convertToFormat(QImage::Format_RGB32), withHeader);
    // Both rows must decode to the exact gradient, so the prefix is stripped rather than read as
    // pixels.
    QCOMPARE(withHeader, gradient(16, 8));
}

void TestPicturePane::unreadablePictureShowsTheBackground()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01"
                                         "\x00\x01\x00\x00\xFF\xDB\x00\x43\x00",
                                         25));
    bound.show();
    bound.open();
    // moveBy returns true when the move is refused, as refusedSaveIsKeptAndTriedAgain shows. Here
    // it returns false, so an unreadable picture does not stop the move.
    QVERIFY(!bound.results.moveBy(1));
    QCOMPARE(bound.failures, QStringList{u"Bitmap image is not valid"_qs});
    bound.pane->reset();
    QCOMPARE(bound.failures, QStringList(2, u"Bitmap image is not valid"_qs));
    QVERIFY(bound.pane->picture().isNull());
    // With no picture, the pane paints its palette's Button colour.
    const QColor background = bound.pane->palette().color(QPalette::Button);
    QCOMPARE(bound.rendered().pixelColor(50, 50), background);
}

void TestPicturePane::paintsTheMiddleOrStretches()
{
    Bound bound;
    const QImage large = gradient(300, 200);
    bound.addPicture(u"a"_qs, bitmap(large));
    bound.show();
    bound.open();
    // Focus is moved away so no active frame covers the pane's edge pixels.
    bound.other->setFocus();
    // At its own size the middle shows, cut off equally: the pane's (0, 0) is the picture's
    // (100, 50).
    QCOMPARE(bound.rendered(), large.copy(100, 50, 100, 100));
    bound.pane->setStretch(true);
    const QImage stretched = bound.rendered();
    QCOMPARE(stretched.size(), QSize(100, 100));
    // The whole picture is squeezed in: its corners reach the pane's corners.
    QVERIFY(qRed(stretched.pixel(0, 0)) < 10 && qGreen(stretched.pixel(0, 0)) < 10);
    // The gradient reaches 0 at the picture's top left and 255 at its bottom right, so these
    // pixels show the whole picture was scaled down, not cut off.
    QVERIFY(qRed(stretched.pixel(99, 99)) > 245 && qGreen(stretched.pixel(99, 99)) > 245);
    // A small picture sits in the middle with the background around it.
    bound.pane->setStretch(false);
    // Writes a 10 × 10 blue bitmap straight into the file. Closing and reopening makes the pane
    // read it again.
    bound.fixture.exec(u"update t_kavrel_turkce_ingilizce set f_resim = x'%1'"_qs.arg(
        QString::fromLatin1(bitmap(filled(Qt::blue, 10)).toHex())));
    bound.results.close();
    bound.open();
    const QImage small = bound.rendered();
    // A 10-pixel picture in 100 pixels starts at (100 - 10) / 2 = 45, so 45..54 are blue and 44
    // and 55 are background.
    QCOMPARE(small.pixelColor(45, 45), QColor(Qt::blue));
    QCOMPARE(small.pixelColor(54, 54), QColor(Qt::blue));
    QCOMPARE(small.pixelColor(44, 44), bound.pane->palette().color(QPalette::Button));
    QCOMPARE(small.pixelColor(55, 55), bound.pane->palette().color(QPalette::Button));
}

void TestPicturePane::frameWhileActive()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red, 100)));
    bound.show();
    bound.open();
    bound.other->setFocus();
    // A 100 × 100 picture fills the pane, and without the focus no frame covers (0, 0).
    QCOMPARE(bound.rendered().pixelColor(0, 0), QColor(Qt::red));
    // A click is enough to give the pane the focus.
    QTest::mouseClick(bound.pane, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(bound.pane->hasFocus());
    const QImage framed = bound.rendered();
    for (const QPoint& edge :
         {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99), QPoint(50, 0), QPoint(0, 50)})
        QCOMPARE(framed.pixelColor(edge), QColor(Qt::black));
    // One pixel in, the picture shows again, so the frame is one pixel wide.
    QCOMPARE(framed.pixelColor(1, 1), QColor(Qt::red));
}

void TestPicturePane::copyLeavesTheRowAlone()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.show();
    bound.open();
    bound.pane->setFocus();
    // Clearing first proves the image comes from the key press, not from an earlier test.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(bound.pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::red));
    QGuiApplication::clipboard()->clear();
    // Ctrl+Insert copies as Ctrl+C does.
    QTest::keyClick(bound.pane, Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    // Copying must not start an edit or mark the pane as changed.
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
    QVERIFY(!bound.pane->isChanged());
}

void TestPicturePane::pasteThenMoveSaves()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    const QImage pasted = gradient(30, 20);
    bound.paste(pasted);
    QVERIFY(bound.pane->isChanged());
    QCOMPARE(bound.results.state(), ResultModel::State::Edit);
    // A 30 × 20 picture is placed at ((100 - 30) / 2, (100 - 20) / 2) = (35, 40), so pane (50, 50)
    // is picture (15, 10).
    QCOMPARE(bound.rendered().pixelColor(50, 50), pasted.pixelColor(15, 10));
    // Leaving the pane writes the picture into the row; the move saves it to the file.
    bound.other->setFocus();
    // Once the focus leaves, the change belongs to the row, not the pane.
    QVERIFY(!bound.pane->isChanged());
    bound.results.moveBy(1);
    QCOMPARE(bound.stored(u"a"_qs), pasted);
    bound.results.moveBy(-1);
    // Moving back reloads the row, so this checks the saved bytes read back as the pasted picture.
    QCOMPARE(bound.pane->picture().convertToFormat(QImage::Format_RGB32), pasted);
}

// A picture with a transparent background, pasted as a PNG: the corners show the pane's
// background, before the save and after the saved picture is read back.
void TestPicturePane::transparentPasteIsSavedOnTheBackground()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::green)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    QImage drawn(40, 30, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QPoint(20, 15), 12, 12);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(drawn.save(&buffer, "PNG"));
    // The round trip through PNG gives the picture the clipboard would carry, with its alpha
    // channel.
    const QImage pasted = QImage::fromData(png, "PNG");
    QVERIFY(pasted.hasAlphaChannel());
    const QColor background = bound.pane->palette().color(QPalette::Button);
    // Transparent pixels are black with zero alpha, so a non-black background shows they were laid
    // onto the background rather than having their alpha dropped.
    QVERIFY(background != QColor(Qt::black));
    // The picture's top-left corner lies in the middle of the pane at (30, 35).
    const QPoint corner(30 + 1, 35 + 1);
    const QPoint centre(30 + 20, 35 + 15);

    bound.paste(pasted);
    QCOMPARE(bound.rendered().pixelColor(corner), background);
    QCOMPARE(bound.rendered().pixelColor(centre), QColor(Qt::red));
    bound.other->setFocus();
    bound.results.moveBy(1);
    bound.results.moveBy(-1);

    const QImage stored = bound.stored(u"a"_qs);
    QCOMPARE(stored.size(), pasted.size());
    // The saved bitmap has no transparency: its corner holds the background colour itself.
    QCOMPARE(stored.pixelColor(0, 0), background);
    QCOMPARE(stored.pixelColor(20, 15), QColor(Qt::red));
    QCOMPARE(bound.rendered().pixelColor(corner), background);
    QCOMPARE(bound.rendered().pixelColor(centre), QColor(Qt::red));
}

void TestPicturePane::cutThenMoveStoresNull()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    bound.pane->setFocus();
    // Shift+Delete cuts: the picture goes to the clipboard and the pane is left empty.
    QTest::keyClick(bound.pane, Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(bound.pane->picture().isNull());
    QCOMPARE(QGuiApplication::clipboard()->image().pixelColor(1, 1), QColor(Qt::red));
    bound.other->setFocus();
    bound.results.moveBy(1);
    // The save writes NULL, not an empty picture.
    QVERIFY(bound.storedIsNull(u"a"_qs));
    bound.results.moveBy(-1);
    QVERIFY(bound.results.fieldValue(u"f_resim"_qs).isNull());
}

void TestPicturePane::escapeDropsAnUnwrittenPaste()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    bound.paste(filled(Qt::green));
    // The pane still has the focus, so Escape drops the paste before it reaches the row.
    QTest::keyClick(bound.pane, Qt::Key_Escape);
    QCOMPARE(bound.pane->picture().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(!bound.pane->isChanged());
    bound.other->setFocus();
    bound.results.moveBy(1);
    QCOMPARE(bound.stored(u"a"_qs).pixelColor(1, 1), QColor(Qt::red));
}

void TestPicturePane::newSearchDropsThePaste()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.show();
    bound.open();
    bound.paste(filled(Qt::green));
    // Moving the focus writes the paste into the row. Closing the result then drops it unsaved, as
    // the red in both the file and the pane shows.
    bound.other->setFocus();
    bound.results.close();
    bound.open();
    QCOMPARE(bound.stored(u"a"_qs).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(bound.pane->picture().pixelColor(1, 1), QColor(Qt::red));
}

void TestPicturePane::readOnlyFileTakesNoChange()
{
    Bound bound(true);
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.show();
    bound.open();
    // Both the paste and the Ctrl+X cut below must leave the picture, the changed flag and the
    // state as they were.
    QVERIFY(!bound.results.canModify());
    bound.paste(filled(Qt::green));
    QTest::keyClick(bound.pane, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(bound.pane->picture().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(!bound.pane->isChanged());
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
}

// The result asks the pane for its change before it settles the row, so a locate saves it
// even while the pane keeps the focus.
void TestPicturePane::locateWithTheFocusInThePaneSaves()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    bound.paste(filled(Qt::green));
    // The located value does not match, so the row stays at 0 and the pane keeps the focus, yet
    // the paste was still saved.
    QVERIFY(!bound.results.locate(u"f_kelime"_qs, {u"z"_qs}, true));
    QCOMPARE(bound.results.currentRow(), 0);
    QVERIFY(bound.pane->hasFocus());
    QCOMPARE(bound.stored(u"a"_qs).pixelColor(1, 1), QColor(Qt::green));
    QCOMPARE(bound.results.state(), ResultModel::State::Browse);
}

// Dropping the row's change (Esc in the list, answered Yes) shows the stored picture again.
void TestPicturePane::droppedChangeShowsTheStoredPicture()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.show();
    bound.open();
    bound.paste(filled(Qt::green));
    bound.other->setFocus();
    // The paste reached the row's edit when the focus left, so cancel() has something to drop.
    QVERIFY(bound.results.edit().isModified());
    bound.results.cancel();
    // Cancelling reloads the stored red in the pane's picture and in what it paints.
    QCOMPARE(bound.pane->picture().pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(bound.rendered().pixelColor(50, 50), QColor(Qt::red));
    QCOMPARE(bound.stored(u"a"_qs).pixelColor(1, 1), QColor(Qt::red));
}

// Another program holding a write lock refuses the save: the move does not happen, the change
// stays, and the next move saves it once the lock is gone.
void TestPicturePane::refusedSaveIsKeptAndTriedAgain()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red)));
    bound.addPicture(u"b"_qs, std::nullopt);
    bound.show();
    bound.open();
    // A short busy timeout makes the locked save fail quickly instead of waiting.
    bound.connection.setBusyTimeout(50);
    bound.paste(filled(Qt::green));
    bound.other->setFocus();
    {
        SqliteDb other(bound.fixture.path(), SqliteDb::Access::ReadWrite);
        // A second connection takes the write lock, so the save on the move is refused.
        other.exec(u"BEGIN IMMEDIATE"_qs);
        QVERIFY(bound.results.moveBy(1));
        QCOMPARE(bound.results.currentRow(), 0);
        QVERIFY(bound.results.edit().isModified());
        // The pasted picture stays in the pane so that the next move can save it.
        QCOMPARE(bound.pane->picture().pixelColor(1, 1), QColor(Qt::green));
        // The lock is released before the retry below.
        other.exec(u"ROLLBACK"_qs);
    }
    bound.results.moveBy(1);
    QCOMPARE(bound.results.currentRow(), 1);
    QCOMPARE(bound.stored(u"a"_qs).pixelColor(1, 1), QColor(Qt::green));
}

void TestPicturePane::keysMoveTheFocus()
{
    Bound bound;
    bound.show();
    // No result is opened: these keys move the focus even with no rows. Down and Tab both go to
    // the next control.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Tab}) {
        bound.pane->setFocus();
        QTest::keyClick(bound.pane, key);
        QVERIFY(bound.other->hasFocus());
    }
    bound.pane->setFocus();
    QTest::keyClick(bound.pane, Qt::Key_Up);
    // Up leaves the pane; only that it lost the focus is checked.
    QVERIFY(!bound.pane->hasFocus());
}

void TestPicturePane::accessibleDescription()
{
    Bound bound;
    bound.addPicture(u"a"_qs, bitmap(filled(Qt::red, 24)));
    bound.show();
    bound.open();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bound.pane);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    // The description reports the picture's size in pixels.
    QCOMPARE(accessible->text(QAccessible::Description), u"24 × 24 piksel"_qs);
}

// Creates the application and runs each private slot in order, with initTestCase first.
QTEST_MAIN(TestPicturePane)
#include "tst_picturepane.moc"
