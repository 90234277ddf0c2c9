/*
 * Drives ChooserState through the calls a widget would make, over the real catalogue tree, and
 * checks the caption, selection, highlight, chosen node and signals after each. Those calls are
 * setCaption, open and close, key presses, typed text, pointer reports, choose and toggle. The
 * Chooser fixture builds a fresh state in each test with the default caption and no highlight, so
 * each result depends only on that test's calls. Whether the popup has opened matters: the first
 * opening highlights the caption's node, and completion and closed moves then start from that
 * highlight. ChooserKeys is checked on its own, as a table from key and modifiers to a Command and
 * as the arithmetic of move targets.
 */
#include "data/Catalogue.h"
#include "view/chooser/ChooserCompletion.h"
#include "view/chooser/ChooserKeys.h"
#include "view/chooser/ChooserState.h"

#include <QSignalSpy>
#include <QtTest>

using ChooserKeys::Command;

namespace {

// The start-up caption; in the catalogue it is node 2, at level 2.
const QString kDefault = u"Türkçe - İngilizce"_qs;

// Linear search for the first node whose caption equals the text exactly, letter case included; -1
// when no node does.
int nodeNamed(const ChooserTree& tree, const QString& caption)
{
    for (int i = 0; i < tree.count(); ++i) {
        if (tree.node(i).caption == caption)
            return i;
    }
    return -1;
}

// A chooser as start-up leaves it: the default caption, no node highlighted.
struct Chooser {
    // The tree is built from the catalogue anew for each fixture, so expansion and highlight never
    // pass from one test to another.
    ChooserState state{ChooserTree(Catalogue::root())};

    // Only the caption is set; the highlight stays at -1 until an opening, a move or a completion
    // places it.
    Chooser() { state.setCaption(kDefault); }

    int node(const QString& caption) const { return nodeNamed(state.tree(), caption); }
    QString highlightedCaption() const
    {
        // A null string stands for no highlight, which openingAlignsTheHighlight tells apart from
        // a caption with isNull.
        return state.highlighted() >= 0 ? state.tree().node(state.highlighted()).caption
                                        : QString();
    }
    QString selectedText() const
    {
        // Empty when start and end coincide, as after End puts the caret at the caption's end.
        return state.caption().mid(state.selectionStart(),
                                   state.selectionEnd() - state.selectionStart());
    }
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Returns whether the state used the key; tests expect false where the key must be passed
        // on.
        return state.keyPress(key, modifiers);
    }
    // Opens and closes again without choosing, which highlights the caption's node.
    void openOnce()
    {
        // close(false) cancels, so the caption is unchanged; the highlight the opening placed is
        // kept, and later completion and closed moves start from it.
        state.open();
        state.close(false);
    }
};

} // namespace

// The chooser's logic without widgets: the node tree, the key table, completion and the
// open/close state machine.
class TestChooserState : public QObject {
    Q_OBJECT
private slots:
    void treeFollowsTheCatalogue();
    void captionToIconMap_data();
    void captionToIconMap();
    void collapsedNodesHideTheirRows();

    void keyCommands_data();
    void keyCommands();
    void moveTargets_data();
    void moveTargets();

    void completion_data();
    void completion();
    void backspaceGrowsTheSelection();
    void completionSkipsNodesThatCannotBeChosen();

    void firstOpeningHighlightsTheCaption();
    void openingAlignsTheHighlight_data();
    void openingAlignsTheHighlight();
    void eventsOfOpeningAndClosing();
    void keysMoveOnFromAShownDictionary_data();
    void keysMoveOnFromAShownDictionary();
    void keyMovesClosed_data();
    void keyMovesClosed();
    void keyMovesOpenGoOverVisibleRows();
    void pageDownMovesTwentyTwoRowsOnceOpened();
    void escapeRestoresTheMomentOfOpening();
    void hoveringChoosesNothing_data();
    void hoveringChoosesNothing();
    void firstPointerReportOnlyRecords();
    void acceptedChoiceSurvivesAPassingPointer();
    void releaseOverARowChooses();
    void choosingAGroupShowsItsIcon();
    void toggleCollapsesAndOpeningExpandsAgain();
    void completionOpensTheCollapsedGroup();
    void tabClosesWithAcceptAndPassesOn();
    void captionThatIsNoNodes();
};

void TestChooserState::treeFollowsTheCatalogue()
{
    // The tree is built directly from the catalogue, not through ChooserState, so nothing has
    // opened it.
    const ChooserTree tree(Catalogue::root());
    // 53 nodes: node 0 is the root, node 1 a level-1 group and node 2 the default caption at level
    // 2. The last node is at level 1 under the root, which has 11 children.
    QCOMPARE(tree.count(), 53);
    QCOMPARE(tree.node(0).caption, u"TÜM KAVRELLER"_qs);
    QCOMPARE(tree.node(0).level, 0);
    QCOMPARE(tree.node(1).caption, u"KAVRELLER"_qs);
    QCOMPARE(tree.node(1).level, 1);
    QCOMPARE(tree.node(2).caption, kDefault);
    QCOMPARE(tree.node(2).level, 2);
    QCOMPARE(tree.node(52).caption, u"Sizin Ekledikleriniz"_qs);
    QCOMPARE(tree.node(52).level, 1);
    QCOMPARE(tree.node(52).parent, 0);
    QCOMPARE(tree.node(0).children.size(), size_t(11));
    // Every node can be selected, and every node's selectedImageIndex is -1.
    for (int i = 0; i < tree.count(); ++i) {
        QVERIFY(tree.node(i).selectable);
        QCOMPARE(tree.node(i).selectedImageIndex, -1);
    }
    // Only the root is visible until the first opening expands everything.
    QCOMPARE(tree.visibleRows(), std::vector<int>{0});
}

void TestChooserState::captionToIconMap_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("image");
    QTest::newRow("root") << u"TÜM KAVRELLER"_qs << true << 22;
    QTest::newRow("group") << u"TARİH"_qs << true << 23;
    QTest::newRow("leaf") << u"Tarvenik"_qs << true << 24;
    QTest::newRow("leaf at group level") << u"Sizin Ekledikleriniz"_qs << true << 24;
    QTest::newRow("other case") << u"tarvenik"_qs << true << 24;
    QTest::newRow("Turkish letters in other case") << u"tüm kavreller"_qs << true << 22;
    QTest::newRow("dotted and dotless i fold apart") << u"TARIH"_qs << false << -1;
    QTest::newRow("unknown") << u"Yok Böyle Bir Sözlük"_qs << false << -1;
    // An empty caption is unknown and has no image.
    QTest::newRow("empty") << QString() << false << -1;
}

void TestChooserState::captionToIconMap()
{
    QFETCH(QString, caption);
    QFETCH(bool, known);
    QFETCH(int, image);
    const ChooserTree tree(Catalogue::root());
    QCOMPARE(tree.knowsCaption(caption), known);
    QCOMPARE(tree.imageIndexFor(caption), image);
}

void TestChooserState::collapsedNodesHideTheirRows()
{
    ChooserTree tree(Catalogue::root());
    // expandAll gives all 53 nodes a row, as the chooser's first opening does.
    tree.expandAll();
    QCOMPARE(int(tree.visibleRows().size()), 53);
    const int kavreller = nodeNamed(tree, u"KAVRELLER"_qs);
    const int terimler = nodeNamed(tree, u"TERİMLER"_qs);
    // Collapsing KAVRELLER hides 4 rows, 53 down to 49. The default caption's node loses its row,
    // rowOf giving -1, and TERİMLER moves up to row 2.
    tree.setExpanded(kavreller, false);
    QCOMPARE(int(tree.visibleRows().size()), 49);
    QCOMPARE(tree.rowOf(nodeNamed(tree, kDefault)), -1);
    QCOMPARE(tree.rowOf(terimler), 2);
    // Collapsing the root leaves only its own row, though most of its descendants are still
    // expanded.
    tree.setExpanded(0, false);
    QCOMPARE(tree.visibleRows(), std::vector<int>{0});
}

void TestChooserState::keyCommands_data()
{
    // Each row gives the command with the popup closed, then open. They differ for F4 and the Alt
    // arrows (open, or close accepting), for Escape (nothing when closed, cancel when open) and
    // for Home and End without Ctrl (first or last node when closed, caret moves when open).
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Command>("closed");
    QTest::addColumn<Command>("open");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("F4") << int(Qt::Key_F4) << none << Command::Open << Command::CloseAccept;
    // Alt+F4 maps to no command, closed or open.
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier)
                            << Command::None << Command::None;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier)
                              << Command::Open << Command::CloseAccept;
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier)
                            << Command::Open << Command::CloseAccept;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << Command::Enter << Command::Enter;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << Command::Enter << Command::Enter;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << Command::None << Command::CloseCancel;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << Command::FocusNext << Command::FocusNext;
    // Shift+Tab arrives as Key_Backtab and maps as Tab does.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << Command::FocusNext << Command::FocusNext;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << Command::MoveUp << Command::MoveUp;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << Command::MoveDown << Command::MoveDown;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << Command::MovePageUp
                             << Command::MovePageUp;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << Command::MovePageDown
                               << Command::MovePageDown;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << Command::MoveFirst << Command::CaretHome;
    QTest::newRow("End") << int(Qt::Key_End) << none << Command::MoveLast << Command::CaretEnd;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << Command::MoveFirst << Command::MoveFirst;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << Command::MoveLast << Command::MoveLast;
    // Backspace and Delete both grow the completion's selection instead of deleting text.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << Command::GrowSelection
                               << Command::GrowSelection;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << Command::GrowSelection
                            << Command::GrowSelection;
    // A letter maps to no command; typed text goes through typeText instead.
    QTest::newRow("letter") << int(Qt::Key_T) << none << Command::None << Command::None;
}

void TestChooserState::keyCommands()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Command, closed);
    QFETCH(Command, open);
    QCOMPARE(ChooserKeys::commandFor(key, modifiers, false), closed);
    QCOMPARE(ChooserKeys::commandFor(key, modifiers, true), open);
}

void TestChooserState::moveTargets_data()
{
    // moveTarget gets the move, the current index (-1 for none), the count of 53 and a page of 21.
    // It returns the new index, or -1 when the move would change nothing.
    QTest::addColumn<Command>("move");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    // 53 entries, pages of 21 rows.
    QTest::newRow("down") << Command::MoveDown << 2 << 3;
    QTest::newRow("up") << Command::MoveUp << 2 << 1;
    QTest::newRow("up at the first") << Command::MoveUp << 0 << -1;
    QTest::newRow("down at the last") << Command::MoveDown << 52 << -1;
    // A page moves 22, one more than the page of 21: 2 + 22 = 24 and 30 − 22 = 8, clamped to 0 and
    // 52.
    QTest::newRow("page down") << Command::MovePageDown << 2 << 24;
    QTest::newRow("page down stops at the last") << Command::MovePageDown << 40 << 52;
    QTest::newRow("page down at the last") << Command::MovePageDown << 52 << -1;
    QTest::newRow("page up") << Command::MovePageUp << 30 << 8;
    QTest::newRow("page up stops at the first") << Command::MovePageUp << 10 << 0;
    QTest::newRow("page up at the first") << Command::MovePageUp << 0 << -1;
    QTest::newRow("first") << Command::MoveFirst << 30 << 0;
    QTest::newRow("first at the first") << Command::MoveFirst << 0 << -1;
    QTest::newRow("last") << Command::MoveLast << 30 << 52;
    QTest::newRow("last at the last") << Command::MoveLast << 52 << -1;
    // With nothing current, Down and the upward moves land on 0, Page Down on 22 and End on 52.
    QTest::newRow("none, down") << Command::MoveDown << -1 << 0;
    QTest::newRow("none, up") << Command::MoveUp << -1 << 0;
    QTest::newRow("none, page up") << Command::MovePageUp << -1 << 0;
    QTest::newRow("none, first") << Command::MoveFirst << -1 << 0;
    QTest::newRow("none, page down") << Command::MovePageDown << -1 << 22;
    QTest::newRow("none, last") << Command::MoveLast << -1 << 52;
}

void TestChooserState::moveTargets()
{
    QFETCH(Command, move);
    QFETCH(int, current);
    QFETCH(int, target);
    // Every command in the table counts as a move.
    QVERIFY(ChooserKeys::isMove(move));
    QCOMPARE(ChooserKeys::moveTarget(move, current, 53, 21), target);
}

void TestChooserState::completion_data()
{
    // openedOnce runs openOnce first, so the default caption's node is highlighted. consumed tells
    // whether any typed character was taken; caption and selected are the results, and highlighted
    // is the highlighted node's caption.
    QTest::addColumn<bool>("openedOnce");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("highlighted");

    // With no highlight the search starts at node 0, so T finds the root before the default.
    QTest::newRow("T before the first opening chooses the root")
        << false << u"T"_qs << true << u"TÜM KAVRELLER"_qs << u"ÜM KAVRELLER"_qs
        << u"TÜM KAVRELLER"_qs;
    // After one opening the search starts at the highlighted default, which already begins with T,
    // so the caption stays and only its tail is selected.
    QTest::newRow("T after one opening keeps the default")
        << true << u"T"_qs << true << kDefault << u"ürkçe - İngilizce"_qs << kDefault;
    QTest::newRow("Tü keeps the default")
        << true << u"Tü"_qs << true << kDefault << u"rkçe - İngilizce"_qs << kDefault;
    QTest::newRow("ASCII letters fold")
        << true << u"tü"_qs << true << kDefault << u"rkçe - İngilizce"_qs << kDefault;
    // İ is matched as itself; an ASCII i does not fold to it, so nothing matches i.
    QTest::newRow("Turkish capital I with dot")
        << true << u"İ"_qs << true << u"İngilizce - Türkçe"_qs << u"ngilizce - Türkçe"_qs
        << u"İngilizce - Türkçe"_qs;
    QTest::newRow("ASCII i matches nothing")
        << true << u"i"_qs << false << kDefault << kDefault << kDefault;
    // Non-ASCII letters match only in their own case: ş finds nothing while Ş finds Şifalı
    // Bitkiler.
    QTest::newRow("Turkish letters do not fold")
        << true << u"ş"_qs << false << kDefault << kDefault << kDefault;
    QTest::newRow("Turkish capital letter") << true << u"Ş"_qs << true << u"Şifalı Bitkiler"_qs
                                            << u"ifalı Bitkiler"_qs << u"Şifalı Bitkiler"_qs;
    // The adjacent literals join to Türki. The default stops matching at the i, and the search
    // moves on from it to Türkiye Almanak.
    QTest::newRow("search goes on from the highlight")
        << true
        << u"Tü"_qs
           u"r"_qs
           u"ki"_qs
        << true << u"Türkiye Almanak"_qs << u"ye Almanak"_qs << u"Türkiye Almanak"_qs;
    // S reaches the last node; Backspace leaves no typed prefix; T wraps round to the root.
    QTest::newRow("search wraps round to the first node")
        << true << u"S\bT"_qs << true << u"TÜM KAVRELLER"_qs << u"ÜM KAVRELLER"_qs
        << u"TÜM KAVRELLER"_qs;
    // consumed is ORed over all characters, so this row shows only that the unmatched x leaves the
    // caption and selection as Tü made them.
    QTest::newRow("unmatched character is ignored")
        << true << u"Tüx"_qs << true << kDefault << u"rkçe - İngilizce"_qs << kDefault;
    // A space is matched like any other character, and the selection starts after it.
    QTest::newRow("space") << true << u"Türkçe "_qs << true << kDefault << u"- İngilizce"_qs
                           << kDefault;
}

void TestChooserState::completion()
{
    QFETCH(bool, openedOnce);
    QFETCH(QString, typed);
    QFETCH(bool, consumed);
    QFETCH(QString, caption);
    QFETCH(QString, selected);
    QFETCH(QString, highlighted);

    Chooser chooser;
    if (openedOnce)
        chooser.openOnce();
    // Selecting all first makes the typed text replace the whole caption as the new prefix.
    chooser.state.selectAll();
    bool anyConsumed = false;
    // \b stands for Backspace and goes through keyPress, which must take it; other characters are
    // typed one at a time.
    for (const QChar c : typed) {
        if (c == u'\b')
            QVERIFY(chooser.key(Qt::Key_Backspace));
        else
            anyConsumed |= chooser.state.typeText(QString(c));
    }
    QCOMPARE(anyConsumed, consumed);
    QCOMPARE(chooser.state.caption(), caption);
    QCOMPARE(chooser.selectedText(), selected);
    // The selection always runs to the caption's end; completion selects only the untyped tail.
    QCOMPARE(chooser.state.selectionEnd(), int(caption.size()));
    if (consumed)
        QCOMPARE(chooser.state.caretPosition(), chooser.state.selectionStart());
    QCOMPARE(chooser.highlightedCaption(), highlighted);
}

void TestChooserState::backspaceGrowsTheSelection()
{
    Chooser chooser;
    chooser.openOnce();
    // Counts changed signals: neither completing to the same caption nor growing the selection may
    // emit it.
    QSignalSpy changes(&chooser.state, &ChooserState::changed);
    QVERIFY(chooser.state.typeText(u"Tü"_qs));
    QCOMPARE(chooser.selectedText(), u"rkçe - İngilizce"_qs);
    // Each press moves the selection's start back one character: after Tü it starts at 2,
    // Backspace makes it 1 and Delete makes it 0.
    QVERIFY(chooser.key(Qt::Key_Backspace));
    QCOMPARE(chooser.selectedText(), u"ürkçe - İngilizce"_qs);
    QVERIFY(chooser.key(Qt::Key_Delete));
    QCOMPARE(chooser.selectedText(), kDefault);
    // The selection starts at the first character: nothing more to grow, nothing cleared.
    QVERIFY(chooser.key(Qt::Key_Backspace));
    QCOMPARE(chooser.selectedText(), kDefault);
    QCOMPARE(chooser.state.caption(), kDefault);
    QCOMPARE(chooser.highlightedCaption(), kDefault);
    QCOMPARE(changes.count(), 0);
}

void TestChooserState::completionSkipsNodesThatCannotBeChosen()
{
    Chooser chooser;
    const int root = chooser.node(u"TÜM KAVRELLER"_qs);
    const int turkish = chooser.node(kDefault);
    // Before any opening the search starts at node 0. With the root and the default ruled out, T
    // goes on to TERİMLER.
    chooser.state.setCanChoose([=](int node) { return node != root && node != turkish; });
    QVERIFY(chooser.state.typeText(u"T"_qs));
    QCOMPARE(chooser.state.caption(), u"TERİMLER"_qs);
    // Enter keeps the completed caption.
    QVERIFY(chooser.key(Qt::Key_Return));
    QCOMPARE(chooser.state.caption(), u"TERİMLER"_qs);
}

void TestChooserState::firstOpeningHighlightsTheCaption()
{
    Chooser chooser;
    // Before opening, nothing is highlighted, yet the field's icon already comes from the caption
    // through the icon map.
    QCOMPARE(chooser.state.highlighted(), -1);
    QCOMPARE(chooser.state.fieldImageIndex(), Catalogue::LeafImage);
    // The first opening expands every node, highlights the caption's node at row 2, and records
    // that node and the caption for a later Escape. The chosen node starts equal to the highlight,
    // and the whole caption is selected with the caret shown.
    chooser.state.open();
    QVERIFY(chooser.state.isOpen());
    QCOMPARE(chooser.highlightedCaption(), kDefault);
    QCOMPARE(chooser.state.tree().rowOf(chooser.state.highlighted()), 2);
    QCOMPARE(int(chooser.state.tree().visibleRows().size()), 53);
    QCOMPARE(chooser.state.nodeAtOpening(), chooser.state.highlighted());
    QCOMPARE(chooser.state.captionAtOpening(), kDefault);
    QCOMPARE(chooser.state.chosen(), chooser.state.highlighted());
    QVERIFY(chooser.state.caretVisible());
    QCOMPARE(chooser.selectedText(), kDefault);
}

void TestChooserState::openingAlignsTheHighlight_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("exact") << u"Tarvenik"_qs << u"Tarvenik"_qs;
    QTest::newRow("ASCII letters in other case") << u"tarvenik"_qs << u"Tarvenik"_qs;
    // The map knows the caption (İ and i are one letter in Turkish), but only ASCII letters fold.
    QTest::newRow("Turkish capital I with dot") << u"TARVENİK"_qs << QString();
    // The map knows the caption, but ü and Ü differ when only ASCII letters fold.
    QTest::newRow("Turkish letter in other case") << u"tüm kavreller"_qs << QString();
    QTest::newRow("no node's caption") << u"Yok"_qs << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestChooserState::openingAlignsTheHighlight()
{
    QFETCH(QString, caption);
    QFETCH(QString, highlighted);
    Chooser chooser;
    chooser.state.setCaption(caption);
    // Opening highlights only a node whose caption matches with ASCII-only case folding, and keeps
    // the caption as it was set either way.
    chooser.state.open();
    QCOMPARE(chooser.highlightedCaption(), highlighted);
    QCOMPARE(chooser.state.caption(), caption);
    // A cancel restores the highlighted node's caption, or the caption of the moment of opening.
    QVERIFY(chooser.key(Qt::Key_Down));
    QVERIFY(chooser.key(Qt::Key_Escape));
    QCOMPARE(chooser.state.caption(), highlighted.isNull() ? caption : highlighted);
    QCOMPARE(chooser.highlightedCaption(), highlighted);
}

void TestChooserState::keysMoveOnFromAShownDictionary_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a dictionary") << u"İngilizce - Türkçe"_qs << u"İngilizce - Türkçe"_qs;
    QTest::newRow("letter case ignored") << u"ingilizce - türkçe"_qs << u"İngilizce - Türkçe"_qs;
    QTest::newRow("a group") << u"TERİMLER"_qs << u"TERİMLER"_qs;
}

// A dictionary that a later start chose is highlighted: Down goes to the node after it, not after
// the one highlighted before.
void TestChooserState::keysMoveOnFromAShownDictionary()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    Chooser chooser;
    chooser.openOnce();
    // showDictionary sets the caption exactly as given, lower case included, and highlights the
    // matching node, whether dictionary or group.
    chooser.state.showDictionary(caption);
    QCOMPARE(chooser.state.caption(), caption);
    QCOMPARE(chooser.highlightedCaption(), shown);
    // With the popup closed, Down steps to the next node index, one past the shown node.
    QVERIFY(chooser.key(Qt::Key_Down));
    const int next = chooser.node(shown) + 1;
    QCOMPARE(chooser.state.caption(), chooser.state.tree().node(next).caption);
}

void TestChooserState::eventsOfOpeningAndClosing()
{
    Chooser chooser;
    QStringList events;
    // Each signal appends a line to events, so the whole order is compared at once; popupShowing
    // records the highlight at that moment.
    QObject::connect(&chooser.state, &ChooserState::aboutToShowPopup,
                     [&] { events << u"drop down"_qs; });
    QObject::connect(&chooser.state, &ChooserState::popupShowing,
                     [&] { events << u"show %1"_qs.arg(chooser.highlightedCaption()); });
    QObject::connect(&chooser.state, &ChooserState::popupShown,
                     [&] { events << u"after drop down"_qs; });
    QObject::connect(&chooser.state, &ChooserState::popupHiding, [&] { events << u"hide"_qs; });
    QObject::connect(&chooser.state, &ChooserState::changed,
                     [&] { events << u"change %1"_qs.arg(chooser.state.caption()); });
    QObject::connect(&chooser.state, &ChooserState::selectionChanged,
                     [&] { events << u"selection change"_qs; });
    QObject::connect(&chooser.state, &ChooserState::popupClosed,
                     [&](bool accept) { events << (accept ? u"accept"_qs : u"cancel"_qs); });

    // F4 opens, and Down while open changes the caption at once. Alt+Down closes accepting, and
    // the accept repeats the changed and selectionChanged signals before popupClosed(true).
    QVERIFY(chooser.key(Qt::Key_F4));
    QVERIFY(chooser.key(Qt::Key_Down));
    QVERIFY(chooser.key(Qt::Key_Down, Qt::AltModifier));
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(events,
             (QStringList{u"drop down"_qs, u"show Türkçe - İngilizce"_qs, u"after drop down"_qs,
                          u"change İngilizce - Türkçe"_qs, u"selection change"_qs, u"hide"_qs,
                          u"change İngilizce - Türkçe"_qs, u"selection change"_qs, u"accept"_qs}));
    // A caption changed through the popup marks the state modified.
    QVERIFY(chooser.state.isModified());

    events.clear();
    chooser.state.setModified(false);
    // Alt+Up opens too. F4 while open accepts with nothing changed, so no changed signal fires and
    // the state stays unmodified.
    QVERIFY(chooser.key(Qt::Key_Up, Qt::AltModifier));
    QVERIFY(chooser.key(Qt::Key_F4));
    QCOMPARE(events, (QStringList{u"drop down"_qs, u"show İngilizce - Türkçe"_qs,
                                  u"after drop down"_qs, u"hide"_qs, u"accept"_qs}));
    QVERIFY(!chooser.state.isModified());
    // Closed, Escape changes nothing and is left to others.
    QVERIFY(!chooser.key(Qt::Key_Escape));
}

void TestChooserState::keyMovesClosed_data()
{
    QTest::addColumn<bool>("openedOnce");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    // From nothing, Down, Up and Home land on node 0, End on node 52 and Page Down on node 22, as
    // moveTargets gives for -1.
    QTest::newRow("Down from nothing") << false << int(Qt::Key_Down) << u"TÜM KAVRELLER"_qs;
    QTest::newRow("Up from nothing") << false << int(Qt::Key_Up) << u"TÜM KAVRELLER"_qs;
    QTest::newRow("Home from nothing") << false << int(Qt::Key_Home) << u"TÜM KAVRELLER"_qs;
    QTest::newRow("End from nothing") << false << int(Qt::Key_End) << u"Sizin Ekledikleriniz"_qs;
    // Before any opening only the root is expanded; closed moves go over every node anyway.
    QTest::newRow("Page Down from nothing")
        << false << int(Qt::Key_PageDown) << u"Osmanlı Tarihi"_qs;
    // From node 2, Down gives node 3, Up node 1, Page Down 2 + 22 = 24, Page Up is clamped to 0
    // and End gives 52.
    QTest::newRow("Down") << true << int(Qt::Key_Down) << u"İngilizce - Türkçe"_qs;
    QTest::newRow("Up") << true << int(Qt::Key_Up) << u"KAVRELLER"_qs;
    QTest::newRow("Page Down") << true << int(Qt::Key_PageDown) << u"COĞRAFYA"_qs;
    QTest::newRow("Page Up") << true << int(Qt::Key_PageUp) << u"TÜM KAVRELLER"_qs;
    QTest::newRow("End") << true << int(Qt::Key_End) << u"Sizin Ekledikleriniz"_qs;
}

void TestChooserState::keyMovesClosed()
{
    QFETCH(bool, openedOnce);
    QFETCH(int, key);
    QFETCH(QString, caption);
    Chooser chooser;
    if (openedOnce)
        chooser.openOnce();
    // A closed move chooses at once. The caption, the highlight and a full selection change
    // together, selectionChanged fires exactly once, the state becomes modified and the popup
    // stays closed.
    QSignalSpy chosen(&chooser.state, &ChooserState::selectionChanged);
    QVERIFY(chooser.key(key));
    QCOMPARE(chooser.state.caption(), caption);
    QCOMPARE(chooser.highlightedCaption(), caption);
    QCOMPARE(chooser.selectedText(), caption);
    QCOMPARE(chosen.count(), 1);
    QVERIFY(chooser.state.isModified());
    QVERIFY(!chooser.state.isOpen());
}

void TestChooserState::keyMovesOpenGoOverVisibleRows()
{
    Chooser chooser;
    // Opening highlights node 2 at row 2; Up reaches KAVRELLER, one row above.
    chooser.state.open();
    const int kavreller = chooser.node(u"KAVRELLER"_qs);
    QVERIFY(chooser.key(Qt::Key_Up));
    QCOMPARE(chooser.state.caption(), u"KAVRELLER"_qs);
    // With KAVRELLER collapsed, Down skips its hidden nodes and lands on TERİMLER; a keyboard move
    // while open also sets the chosen node.
    chooser.state.toggle(kavreller);
    QVERIFY(chooser.key(Qt::Key_Down));
    QCOMPARE(chooser.state.caption(), u"TERİMLER"_qs);
    QCOMPARE(chooser.state.chosen(), chooser.node(u"TERİMLER"_qs));
    // Ctrl+End and Ctrl+Home go to the last and the first visible rows.
    QVERIFY(chooser.key(Qt::Key_End, Qt::ControlModifier));
    QCOMPARE(chooser.state.caption(), u"Sizin Ekledikleriniz"_qs);
    QVERIFY(chooser.key(Qt::Key_Home, Qt::ControlModifier));
    QCOMPARE(chooser.state.caption(), u"TÜM KAVRELLER"_qs);
    // Without Ctrl, Home and End move the caret inside the caption.
    QVERIFY(chooser.key(Qt::Key_End));
    QCOMPARE(chooser.state.caretPosition(), int(chooser.state.caption().size()));
    QCOMPARE(chooser.selectedText(), QString());
    QVERIFY(chooser.key(Qt::Key_Home));
    QCOMPARE(chooser.state.caretPosition(), 0);
    QCOMPARE(chooser.state.caption(), u"TÜM KAVRELLER"_qs);
    QVERIFY(chooser.state.isOpen());
}

void TestChooserState::pageDownMovesTwentyTwoRowsOnceOpened()
{
    Chooser chooser;
    chooser.state.open();
    const std::vector<int>& rows = chooser.state.tree().visibleRows();
    // Opening from the default puts the highlight on row 2. Page Down moves 22 rows to row 24, and
    // Page Up returns to row 2.
    QVERIFY(chooser.key(Qt::Key_PageDown));
    QCOMPARE(chooser.state.tree().rowOf(chooser.state.highlighted()), 2 + 22);
    QCOMPARE(chooser.state.caption(), chooser.state.tree().node(rows.at(24)).caption);
    QVERIFY(chooser.key(Qt::Key_PageUp));
    QCOMPARE(chooser.state.tree().rowOf(chooser.state.highlighted()), 2);
}

void TestChooserState::escapeRestoresTheMomentOfOpening()
{
    Chooser chooser;
    chooser.state.open();
    // The node highlighted by the opening, to compare against after Escape.
    const int atOpening = chooser.state.highlighted();
    QSignalSpy closeUp(&chooser.state, &ChooserState::popupClosed);
    // Each Down while open changes the caption at once.
    QVERIFY(chooser.key(Qt::Key_Down));
    QCOMPARE(chooser.state.caption(), u"İngilizce - Türkçe"_qs);
    QVERIFY(chooser.key(Qt::Key_Down));
    QCOMPARE(chooser.state.caption(), u"Osmanlıca - Türkçe"_qs);
    // Escape closes, restores the caption and highlight of the opening, selects the whole caption
    // and reports popupClosed(false) once.
    QVERIFY(chooser.key(Qt::Key_Escape));
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), kDefault);
    QCOMPARE(chooser.state.highlighted(), atOpening);
    QCOMPARE(chooser.selectedText(), kDefault);
    QCOMPARE(closeUp.count(), 1);
    QCOMPARE(closeUp.at(0).at(0).toBool(), false);
}

void TestChooserState::hoveringChoosesNothing_data()
{
    // Escape cancels while Enter and F4 accept, yet none of them may take the hovered row.
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("F4") << int(Qt::Key_F4);
}

void TestChooserState::hoveringChoosesNothing()
{
    QFETCH(int, key);
    Chooser chooser;
    chooser.state.open();
    const int atOpening = chooser.state.highlighted();
    // The two reports come from different places: the first only records the place, so only the
    // second highlights Elementler.
    chooser.state.pointerMoved({10, 10}, chooser.node(u"Tarvenik"_qs));
    chooser.state.pointerMoved({10, 20}, chooser.node(u"Elementler"_qs));
    QCOMPARE(chooser.highlightedCaption(), u"Elementler"_qs);
    // Hovering moves the highlight but changes neither the caption nor the chosen node.
    QCOMPARE(chooser.state.caption(), kDefault);
    QCOMPARE(chooser.state.chosen(), atOpening);
    QVERIFY(chooser.key(key));
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), kDefault);
    QCOMPARE(chooser.state.highlighted(), atOpening);
    // Closing restores the opening's highlight, and nothing is marked modified, even when the key
    // accepts.
    QVERIFY(!chooser.state.isModified());
}

void TestChooserState::firstPointerReportOnlyRecords()
{
    Chooser chooser;
    chooser.state.open();
    const int tarvenik = chooser.node(u"Tarvenik"_qs);
    // The first report after opening only records the place, and the same place again counts as no
    // movement; only a new x highlights the row under the pointer.
    chooser.state.pointerMoved({50, 50}, tarvenik);
    QCOMPARE(chooser.highlightedCaption(), kDefault);
    chooser.state.pointerMoved({50, 50}, tarvenik);
    QCOMPARE(chooser.highlightedCaption(), kDefault);
    chooser.state.pointerMoved({51, 50}, tarvenik);
    QCOMPARE(chooser.highlightedCaption(), u"Tarvenik"_qs);
    // Every opening starts the recording afresh.
    chooser.state.close(false);
    chooser.state.open();
    // The first report after a new opening only records again, even at a new place and over
    // another row.
    chooser.state.pointerMoved({52, 50}, chooser.node(u"Elementler"_qs));
    QCOMPARE(chooser.highlightedCaption(), kDefault);
}

void TestChooserState::acceptedChoiceSurvivesAPassingPointer()
{
    Chooser chooser;
    chooser.state.open();
    // Down chooses İngilizce - Türkçe; the pointer then highlights other rows without choosing
    // them.
    QVERIFY(chooser.key(Qt::Key_Down));
    chooser.state.pointerMoved({10, 10}, chooser.node(u"Tarvenik"_qs));
    chooser.state.pointerMoved({10, 30}, chooser.node(u"Elementler"_qs));
    // Enter accepts the chosen node, not the hovered one, and moves the highlight back to it.
    QVERIFY(chooser.key(Qt::Key_Return));
    QCOMPARE(chooser.state.caption(), u"İngilizce - Türkçe"_qs);
    QCOMPARE(chooser.highlightedCaption(), u"İngilizce - Türkçe"_qs);
}

void TestChooserState::releaseOverARowChooses()
{
    Chooser chooser;
    chooser.state.open();
    QSignalSpy closeUp(&chooser.state, &ChooserState::popupClosed);
    QSignalSpy chosen(&chooser.state, &ChooserState::selectionChanged);
    // choose closes accepting. The caption becomes the node's, popupClosed(true) and
    // selectionChanged each fire once, and the state becomes modified.
    chooser.state.choose(chooser.node(u"Tarvenik"_qs));
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), u"Tarvenik"_qs);
    QCOMPARE(closeUp.count(), 1);
    QCOMPARE(closeUp.at(0).at(0).toBool(), true);
    QCOMPARE(chosen.count(), 1);
    QVERIFY(chooser.state.isModified());

    // A node declared not choosable is not taken, and the popup stays open.
    const int elementler = chooser.node(u"Elementler"_qs);
    // choose checks this predicate: a refused node leaves the popup open and the caption
    // unchanged.
    chooser.state.setCanChoose([elementler](int node) { return node != elementler; });
    chooser.state.open();
    chooser.state.choose(elementler);
    QVERIFY(chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), u"Tarvenik"_qs);
}

void TestChooserState::choosingAGroupShowsItsIcon()
{
    Chooser chooser;
    chooser.state.open();
    // The field image follows the kind of the chosen node: GroupImage for TERİMLER, RootImage for
    // node 0.
    chooser.state.choose(chooser.node(u"TERİMLER"_qs));
    QCOMPARE(chooser.state.caption(), u"TERİMLER"_qs);
    QCOMPARE(chooser.state.fieldImageIndex(), Catalogue::GroupImage);
    chooser.state.open();
    chooser.state.choose(0);
    QCOMPARE(chooser.state.caption(), u"TÜM KAVRELLER"_qs);
    QCOMPARE(chooser.state.fieldImageIndex(), Catalogue::RootImage);
}

void TestChooserState::toggleCollapsesAndOpeningExpandsAgain()
{
    Chooser chooser;
    chooser.state.open();
    const int kavreller = chooser.node(u"KAVRELLER"_qs);
    // Counts rowsChanged, which fires once for this collapse.
    QSignalSpy rows(&chooser.state, &ChooserState::rowsChanged);
    chooser.state.toggle(kavreller);
    QVERIFY(chooser.state.isOpen());
    QCOMPARE(rows.count(), 1);
    QCOMPARE(int(chooser.state.tree().visibleRows().size()), 49);
    // The highlight inside the collapsed group moves up to the group; nothing is chosen.
    QCOMPARE(chooser.highlightedCaption(), u"KAVRELLER"_qs);
    QCOMPARE(chooser.state.caption(), kDefault);
    // Toggling again expands the group; a third toggle collapses it before the accepting close.
    chooser.state.toggle(kavreller);
    QCOMPARE(int(chooser.state.tree().visibleRows().size()), 53);
    chooser.state.toggle(kavreller);
    chooser.state.close(true);
    // Accepting takes the chosen node, not the highlight the collapse moved to KAVRELLER, so the
    // caption stays.
    QCOMPARE(chooser.state.caption(), kDefault);
    // The collapse outlasts the close, but the next opening expands everything again and
    // highlights the caption's node.
    QCOMPARE(int(chooser.state.tree().visibleRows().size()), 49);
    chooser.state.open();
    QCOMPARE(int(chooser.state.tree().visibleRows().size()), 53);
    QCOMPARE(chooser.highlightedCaption(), kDefault);
}

void TestChooserState::completionOpensTheCollapsedGroup()
{
    Chooser chooser;
    chooser.state.open();
    // A reference into the state's own tree, so the checks below see the changes that typing
    // makes.
    const ChooserTree& tree = chooser.state.tree();
    const int kavreller = chooser.node(u"KAVRELLER"_qs);
    // The last child of KAVRELLER, hidden once the group is collapsed.
    const int inside = tree.node(kavreller).children.back();
    const QString caption = tree.node(inside).caption;
    chooser.state.toggle(kavreller);
    QCOMPARE(tree.rowOf(inside), -1);
    QSignalSpy rows(&chooser.state, &ChooserState::rowsChanged);
    chooser.state.selectAll();
    // Typing the hidden node's whole caption completes to it, expands its group with one
    // rowsChanged and highlights it, so all 53 rows show again.
    QVERIFY(chooser.state.typeText(caption));
    QCOMPARE(chooser.highlightedCaption(), caption);
    QCOMPARE(rows.count(), 1);
    QVERIFY(tree.node(kavreller).expanded);
    QVERIFY(tree.rowOf(inside) >= 0);
    QCOMPARE(int(tree.visibleRows().size()), 53);
}

void TestChooserState::tabClosesWithAcceptAndPassesOn()
{
    Chooser chooser;
    chooser.state.open();
    QVERIFY(chooser.key(Qt::Key_Down));
    // Tab closes accepting, keeping the node Down chose, but returns false so the key still moves
    // the focus.
    QVERIFY(!chooser.key(Qt::Key_Tab));
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), u"İngilizce - Türkçe"_qs);
    // With the popup already closed, Shift+Tab is passed on as well and leaves the caption alone.
    QVERIFY(!chooser.key(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(chooser.state.caption(), u"İngilizce - Türkçe"_qs);
}

void TestChooserState::captionThatIsNoNodes()
{
    Chooser chooser;
    // A caption that matches no node has no field image, and opening highlights nothing.
    chooser.state.setCaption(u"Başka Bir Şey"_qs);
    QCOMPARE(chooser.state.fieldImageIndex(), -1);
    chooser.state.open();
    QCOMPARE(chooser.state.highlighted(), -1);
    // Enter is taken even though there is no highlighted node to accept.
    QVERIFY(chooser.key(Qt::Key_Return));
    // Enter closes without a choice, then completes from the first node.
    QVERIFY(!chooser.state.isOpen());
    QCOMPARE(chooser.state.caption(), u"TÜM KAVRELLER"_qs);
}

// QTEST_GUILESS_MAIN runs the slots and their signal connections under a QCoreApplication; no
// widget is created.
QTEST_GUILESS_MAIN(TestChooserState)
#include "tst_chooserstate.moc"
