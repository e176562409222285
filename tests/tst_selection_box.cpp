#include "plate_register.h"
#include "selection_box.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One step of a key sequence and what the box must show afterwards. The field
// is written with its highlight in brackets ("Sta[dtsteinach ...]") or, with
// no highlight, with a bar at the caret ("AB9|").
struct Step {
    QString operation;
    int index;
    QString field;
    bool event;
};

QString fieldOf(const SelectionBox& box)
{
    QString field = box.text();
    if (box.hasSelection()) {
        field.insert(box.selectionEnd(), u']');
        field.insert(box.selectionStart(), u'[');
    } else {
        field.insert(box.caret(), u'|');
    }
    return field;
}

// Runs one operation given as "verb" or "verb:argument"; returns whether the
// box raised its change event, or nullopt for the operations from code.
std::optional<bool> run(SelectionBox& box, const QString& operation)
{
    const qsizetype colon = operation.indexOf(u':');
    const QString verb = operation.left(colon);
    const QString argument = colon < 0 ? QString() : operation.mid(colon + 1);
    if (verb == u"type")
        return box.typeCharacter(argument);
    if (verb == u"bs")
        return box.backspace();
    if (verb == u"del")
        return box.deleteForward();
    if (verb == u"paste")
        return box.paste(argument);
    if (verb == u"cut")
        return box.cut();
    if (verb == u"pick")
        return box.pick(argument.toInt());
    if (verb == u"arrow")
        return box.arrow(argument.toInt());
    if (verb == u"edit")
        return box.userEdit(argument, int(argument.size()));
    if (verb == u"undo")
        return box.undo();
    if (verb == u"redo")
        return box.redo();
    if (verb == u"set")
        box.setItemIndex(argument.toInt());
    else if (verb == u"text")
        box.setText(argument);
    else if (verb == u"caret")
        box.setEditSelection(argument.toInt(), argument.toInt());
    else if (verb == u"focus")
        box.focusIn(true);
    else if (verb == u"tab")
        box.tab();
    else
        qFatal("unknown operation %s", qPrintable(operation));
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestSelectionBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keySequences_data();
    void keySequences();
    void undoTakesBackTheLastEdit_data();
    void undoTakesBackTheLastEdit();
    void autoDropDown();
    void noOperationFromCodeRaisesTheEvent();
    void fieldLengthIsBounded();
};

void TestSelectionBox::keySequences_data()
{
    QTest::addColumn<bool>("places");
    QTest::addColumn<QList<Step>>("steps");

    // Both boxes start the way the window leaves them: start word, then the focus highlights it.
    const Step codeStart{u"text:Kennzeichen"_s, -1, u"Kennzeichen|"_s, false};
    const Step placeStart{u"text:Ort"_s, -1, u"Ort|"_s, false};
    const Step focus{u"focus"_s, -1, {}, false};

    QTest::addRow("c into a wholly highlighted code field keeps the small c")
            << false
            << QList<Step>{codeStart, {u"focus"_s, -1, u"[Kennzeichen]"_s, false},
                       {u"type:c"_s, 104, u"c|"_s, true}};
    QTest::addRow("c into an empty code field")
            << false << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:c"_s, 104, u"c|"_s, true}};
    QTest::addRow("Sta then de through the place list")
            << true
            << QList<Step>{placeStart, {u"focus"_s, -1, u"[Ort]"_s, false},
                       {u"type:S"_s, 54, u"S[teinfurt (Burgsteinfurt) {ST} ]"_s, true},
                       {u"type:t"_s, 54, u"St[einfurt (Burgsteinfurt) {ST} ]"_s, false},
                       {u"type:a"_s, 609, u"Sta[dtsteinach {KU,KC,HO} ]"_s, true},
                       {u"type:d"_s, 609, u"Stad[tsteinach {KU,KC,HO} ]"_s, false},
                       {u"type:e"_s, 616, u"Stade[ {STD} ]"_s, true}};
    QTest::addRow("typed part keeps the user's letters")
            << true
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:a"_s, 4, u"a[ugsburg ]"_s, true},
                       {u"type:S"_s, 6, u"aS[chaffenburg ]"_s, true}};
    QTest::addRow("9 begins no code and selects nothing")
            << false
            << QList<Step>{codeStart, {u"focus"_s, -1, u"[Kennzeichen]"_s, false},
                       {u"type:9"_s, -1, u"9|"_s, true}};
    QTest::addRow("a miss after a selection leaves no row")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"caret:2"_s, 6, u"AB|"_s, false},
                       {u"type:9"_s, -1, u"AB9|"_s, true}, {u"type:x"_s, -1, u"AB9x|"_s, true}};
    const int oehr = int(PlateRegister::codes().indexOf(u"ÖHR"_s));
    QTest::addRow("umlauts fold: ö finds ÖHR")
            << false << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:ö"_s, oehr, u"ö[HR]"_s, true}};
    QTest::addRow("Backspace in a box showing a row")
            << false << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"bs"_s, -1, u"|"_s, true}};
    QTest::addRow("Backspace before the caret")
            << false
            << QList<Step>{{u"set:7"_s, 7, u"[ABG]"_s, false}, {u"caret:2"_s, 7, u"AB|G"_s, false},
                       {u"bs"_s, -1, u"A|G"_s, true}, {u"bs"_s, -1, u"|G"_s, true},
                       {u"bs"_s, -1, u"|G"_s, true}};
    QTest::addRow("Backspace after completion removes the completed rest")
            << true
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false},
                       {u"type:S"_s, 54, u"S[teinfurt (Burgsteinfurt) {ST} ]"_s, true},
                       {u"bs"_s, -1, u"S|"_s, true}};
    QTest::addRow("Backspace in an empty field still raises the event")
            << false << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"bs"_s, -1, u"|"_s, true}};
    QTest::addRow("Backspace takes a whole surrogate pair")
            << false
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:😀"_s, -1, u"😀|"_s, true},
                       {u"bs"_s, -1, u"|"_s, true}};
    QTest::addRow("Delete of the completed rest leaves no row")
            << true
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false},
                       {u"type:S"_s, 54, u"S[teinfurt (Burgsteinfurt) {ST} ]"_s, true},
                       {u"del"_s, -1, u"S|"_s, true}, {u"del"_s, -1, u"S|"_s, false}};
    QTest::addRow("second twin only by list or arrow")
            << false
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:C"_s, 104, u"C|"_s, true},
                       {u"arrow:1"_s, 105, u"[C]"_s, true}, {u"arrow:-1"_s, 104, u"[C]"_s, true},
                       {u"pick:105"_s, 105, u"[C]"_s, true}, {u"pick:105"_s, 105, u"[C]"_s, true}};
    QTest::addRow("arrows from no row: Up stays, Down starts at the top")
            << false
            << QList<Step>{codeStart, {u"arrow:-1"_s, -1, u"Kennzeichen|"_s, false},
                       {u"arrow:1"_s, 0, u"[0]"_s, true}, {u"arrow:7"_s, 7, u"[ABG]"_s, true},
                       {u"arrow:-7"_s, 0, u"[0]"_s, true}, {u"arrow:-1"_s, 0, u"[0]"_s, false}};
    QTest::addRow("arrows stop at the last row")
            << false
            << QList<Step>{{u"set:794"_s, 794, u"[ZW]"_s, false}, {u"arrow:7"_s, 795, u"[ZZ]"_s, true},
                       {u"arrow:1"_s, 795, u"[ZZ]"_s, false}, {u"arrow:2147483647"_s, 795, u"[ZZ]"_s, false},
                       {u"arrow:-2147483647"_s, 0, u"[0]"_s, true}};
    QTest::addRow("paste takes the first line and leaves no row")
            << false
            << QList<Step>{codeStart, focus, {u"paste:AB\nCD"_s, -1, u"AB|"_s, true},
                       {u"paste:"_s, -1, u"AB|"_s, false}};
    QTest::addRow("paste that changes nothing raises nothing")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"paste:AB"_s, 6, u"[AB]"_s, false},
                       {u"paste:ABG"_s, -1, u"ABG|"_s, true}};
    QTest::addRow("cut needs a highlight")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"cut"_s, -1, u"|"_s, true},
                       {u"cut"_s, -1, u"|"_s, false}};
    QTest::addRow("an edit by the field itself leaves no row")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"edit:ABG"_s, -1, u"ABG|"_s, true},
                       {u"edit:ABG"_s, -1, u"ABG|"_s, false}};
    QTest::addRow("control characters are not typed")
            << false
            << QList<Step>{codeStart, {u"type:\t"_s, -1, u"Kennzeichen|"_s, false},
                       {u"type:\x01"_s, -1, u"Kennzeichen|"_s, false}};
    QTest::addRow("start word after a row: the field no longer shows it")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false},
                       {u"text:Kennzeichen"_s, -1, u"Kennzeichen|"_s, false}};
}

namespace {

void runSteps(bool places, const QList<Step>& steps)
{
    SelectionBox box(places ? PlateRegister::places() : PlateRegister::codes());
    for (const Step& step : steps) {
        const std::optional<bool> raised = run(box, step.operation);
        const QByteArray where = "after " + step.operation.toUtf8();
        QVERIFY2(box.itemIndex() == step.index,
                QByteArray(where + ": position " + QByteArray::number(box.itemIndex()) + ", expected " +
                           QByteArray::number(step.index))
                        .constData());
        if (!step.field.isEmpty()) {
            QVERIFY2(fieldOf(box) == step.field, QByteArray(where + ": field " + fieldOf(box).toUtf8() +
                                                            ", expected " + step.field.toUtf8())
                                                         .constData());
        }
        QVERIFY2(raised.value_or(false) == step.event,
                QByteArray(where + (step.event ? ": no event" : ": unexpected event")).constData());
    }
}

} // namespace

void TestSelectionBox::keySequences()
{
    QFETCH(bool, places);
    QFETCH(QList<Step>, steps);
    runSteps(places, steps);
}

void TestSelectionBox::undoTakesBackTheLastEdit_data()
{
    QTest::addColumn<bool>("places");
    QTest::addColumn<QList<Step>>("steps");

    QTest::addRow("a typed run goes back as one, to the row and highlight before it, and comes again")
            << true
            << QList<Step>{{u"set:6"_s, 6, u"[Aschaffenburg ]"_s, false},
                       {u"type:S"_s, 54, u"S[teinfurt (Burgsteinfurt) {ST} ]"_s, true},
                       {u"type:t"_s, 54, u"St[einfurt (Burgsteinfurt) {ST} ]"_s, false},
                       {u"type:a"_s, 609, u"Sta[dtsteinach {KU,KC,HO} ]"_s, true},
                       {u"undo"_s, 6, u"[Aschaffenburg ]"_s, true},
                       {u"undo"_s, 6, u"[Aschaffenburg ]"_s, false},
                       {u"redo"_s, 609, u"Sta[dtsteinach {KU,KC,HO} ]"_s, true},
                       {u"redo"_s, 609, u"Sta[dtsteinach {KU,KC,HO} ]"_s, false},
                       {u"undo"_s, 6, u"[Aschaffenburg ]"_s, true}};
    QTest::addRow("a paste goes back to the row it replaced")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"caret:2"_s, 6, u"AB|"_s, false},
                       {u"paste:XY"_s, -1, u"ABXY|"_s, true}, {u"undo"_s, 6, u"AB|"_s, true}};
    QTest::addRow("a cut and an edit by the field go back one at a time")
            << false
            << QList<Step>{{u"set:7"_s, 7, u"[ABG]"_s, false}, {u"cut"_s, -1, u"|"_s, true},
                       {u"edit:AB"_s, -1, u"AB|"_s, true}, {u"undo"_s, -1, u"|"_s, true},
                       {u"undo"_s, -1, u"|"_s, false}};
    QTest::addRow("Backspaces go back as one; after a caret move, Delete is an edit of its own")
            << false
            << QList<Step>{{u"set:7"_s, 7, u"[ABG]"_s, false}, {u"caret:3"_s, 7, u"ABG|"_s, false},
                       {u"bs"_s, -1, u"AB|"_s, true}, {u"bs"_s, -1, u"A|"_s, true},
                       {u"undo"_s, 7, u"ABG|"_s, true}, {u"redo"_s, -1, u"A|"_s, true},
                       {u"caret:0"_s, -1, u"|A"_s, false}, {u"del"_s, -1, u"|"_s, true},
                       {u"undo"_s, -1, u"|A"_s, true}};
    QTest::addRow("typing, then Backspace: the Backspace goes back alone")
            << false
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:A"_s, 4, u"A|"_s, true},
                       {u"type:B"_s, 6, u"AB|"_s, true}, {u"bs"_s, -1, u"A|"_s, true},
                       {u"undo"_s, 6, u"AB|"_s, true}};
    QTest::addRow("a key that changes nothing leaves the edit before it to undo")
            << false
            << QList<Step>{{u"set:6"_s, 6, u"[AB]"_s, false}, {u"paste:ABG"_s, -1, u"ABG|"_s, true},
                       {u"del"_s, -1, u"ABG|"_s, false}, {u"paste:"_s, -1, u"ABG|"_s, false},
                       {u"undo"_s, 6, u"[AB]"_s, true}};
    QTest::addRow("nothing to undo at the start, after a write from code, an arrow or a pick")
            << false
            << QList<Step>{{u"undo"_s, -1, u"|"_s, false},
                       {u"text:Kennzeichen"_s, -1, u"Kennzeichen|"_s, false},
                       {u"undo"_s, -1, u"Kennzeichen|"_s, false}, {u"type:x"_s, -1, u"Kennzeichenx|"_s, true},
                       {u"set:6"_s, 6, u"[AB]"_s, false}, {u"undo"_s, 6, u"[AB]"_s, false},
                       {u"type:9"_s, -1, u"9|"_s, true}, {u"arrow:1"_s, 0, u"[0]"_s, true},
                       {u"undo"_s, 0, u"[0]"_s, false}, {u"type:9"_s, -1, u"9|"_s, true},
                       {u"pick:104"_s, 104, u"[C]"_s, true}, {u"undo"_s, 104, u"[C]"_s, false},
                       {u"type:9"_s, -1, u"9|"_s, true},
                       {u"text:Kennzeichen"_s, -1, u"Kennzeichen|"_s, false},
                       {u"undo"_s, -1, u"Kennzeichen|"_s, false}};
    QTest::addRow("a new edit after an undo takes the redo away")
            << false
            << QList<Step>{{u"text:"_s, -1, u"|"_s, false}, {u"type:9"_s, -1, u"9|"_s, true},
                       {u"undo"_s, -1, u"|"_s, true}, {u"type:8"_s, -1, u"8|"_s, true},
                       {u"redo"_s, -1, u"8|"_s, false}, {u"undo"_s, -1, u"|"_s, true}};
}

void TestSelectionBox::undoTakesBackTheLastEdit()
{
    QFETCH(bool, places);
    QFETCH(QList<Step>, steps);
    runSteps(places, steps);
}

void TestSelectionBox::autoDropDown()
{
    SelectionBox places(PlateRegister::places());
    places.setAutoDropDown(true);
    places.backspace();
    QVERIFY2(!places.isDropped(), "Backspace must not open the list");
    places.typeCharacter(u"x");
    QVERIFY2(places.isDropped(), "a character that completes nothing opens the list too");
    places.tab();
    QVERIFY(!places.isDropped());
    places.typeCharacter(u"B");
    QVERIFY(places.isDropped());
    QVERIFY(places.pick(11));
    QVERIFY2(!places.isDropped(), "a pick closes the list");

    SelectionBox codes(PlateRegister::codes());
    codes.typeCharacter(u"c");
    QVERIFY2(!codes.isDropped(), "without AutoDropDown typing leaves the list closed");
}

void TestSelectionBox::noOperationFromCodeRaisesTheEvent()
{
    // Writing the current position changes nothing, not even the highlight or a typed field.
    SelectionBox box(PlateRegister::codes());
    box.setText(u"Kennzeichen"_s);
    box.setItemIndex(-1);
    QCOMPARE(box.text(), u"Kennzeichen"_s);
    box.setItemIndex(104);
    box.setEditSelection(1, 1);
    box.setItemIndex(104);
    QCOMPARE(fieldOf(box), u"C|"_s);
    // The row written from code is the row the next key is judged against: "c" over the whole field
    // completes to row 104 again, which is no change, so no event.
    box.selectAll();
    QVERIFY2(!box.typeCharacter(u"c"), "completing to the row set from code raised the event");
    QCOMPARE(box.itemIndex(), 104);
    box.setItemIndex(-1);
    QCOMPARE(fieldOf(box), u"|"_s);
    // And after a write of no row, the same key finds a row that differs: now the event is raised.
    QVERIFY2(box.typeCharacter(u"c"), "completing from no row to row 104 raised no event");
    QCOMPARE(box.itemIndex(), 104);
    box.setItemIndex(-1);
    // Outside the list counts as no row, as the Win32 control treats it.
    box.setItemIndex(6);
    box.setItemIndex(796);
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(box.text(), QString());
}

void TestSelectionBox::fieldLengthIsBounded()
{
    SelectionBox box(PlateRegister::places());
    QVERIFY(box.paste(QString(100000, u'x')));
    QCOMPARE(box.text().size(), SelectionBox::maxTextLength);
    QVERIFY2(!box.typeCharacter(u"y"), "a full field takes no more characters");
    QVERIFY2(!box.paste(u"more"_s), "a full field takes no more text");
    // A pair is never cut in half at the limit.
    box.setText(QString());
    QVERIFY(box.paste(QString(SelectionBox::maxTextLength - 1, u'x') + u"😀"_s));
    QCOMPARE(box.text().size(), SelectionBox::maxTextLength - 1);
}

QTEST_APPLESS_MAIN(TestSelectionBox)
#include "tst_selection_box.moc"
