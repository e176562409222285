#include "MainUnit.h"
#include "SearchUnit.h"
#include "tapplication.h"
#include "tbitbtn.h"
#include "tcombobox.h"
#include "widget_test.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

void pickWithMouse(TComboBox* box, int row)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QTRY_VERIFY(!list->isVisible());
}

class ThrowingForm : public TForm {
public:
    ThrowingForm() { throw std::runtime_error("construction failed"); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storedDefinition();
    void mirroredPair_data();
    void mirroredPair();
    void tabOrderStartsAtTheCodeBox();
    void hints_data();
    void hints();
    void closingEndsRun_data();
    void closingEndsRun();
    void showCommand_data();
    void showCommand();
    void exceptionFromAHandlerIsShown_data();
    void exceptionFromAHandlerIsShown();
    void failedConstructionEmptiesTheVariable();
    void qtsOwnMenusAreGerman_data();
    void qtsOwnMenusAreGerman();
    void accessibleNamesStayWhileBoxesShowRows_data();
    void accessibleNamesStayWhileBoxesShowRows();

private:
    QWindow* window() const { return Form1->windowHandle(); }
};

void TestMainWindow::init()
{
    QVERIFY(WidgetTest::createWindows(WidgetTest::Windows::MainOnly));
}

void TestMainWindow::cleanup()
{
    Application->destroyForms();
    QCOMPARE(Form1, nullptr);
}

void TestMainWindow::storedDefinition()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(Form1->windowTitle(), u"Tafelweiser"_s);
    QCOMPARE(Application->title(), u"Tafelweiser"_s);
    QCOMPARE(Form1->pos(), QPoint(192, 114));
    QCOMPARE(Form1->size(), QSize(440, 65));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(Form1->font().pixelSize(), 11);

    // FormCreate's start words, no row in either box.
    QCOMPARE(fieldOf(kennzeichenCB(Form1))->text(), u"Kennzeichen"_s);
    QCOMPARE(fieldOf(OrtCB(Form1))->text(), u"Ort"_s);
    QCOMPARE(kennzeichenCB(Form1)->itemIndex(), -1);
    QCOMPARE(OrtCB(Form1)->itemIndex(), -1);
    QCOMPARE(kennzeichenCB(Form1)->count(), 796);
    QCOMPARE(OrtCB(Form1)->count(), 796);
    QCOMPARE(OrtCB(Form1)->itemText(795), u"Zeitz {>1991,BLK} "_s);

    // Every caption and start word fits its control.
    const QFontMetrics metrics(Form1->font());
    QVERIFY(metrics.horizontalAdvance(u"Kennzeichen"_s) < fieldOf(kennzeichenCB(Form1))->width());
    QVERIFY(metrics.horizontalAdvance(u" Kennzeichen "_s) < GroupBox1(Form1)->width() - 16);
    QCOMPARE(GroupBox1(Form1)->title(), u" Kennzeichen "_s);
    QCOMPARE(GroupBox2(Form1)->title(), u" Ort "_s);
    QVERIFY(BitBtn1(Form1)->text().isEmpty());
    QCOMPARE(BitBtn1(Form1)->caption(), u" "_s);
    QVERIFY(!BitBtn1(Form1)->icon().isNull());
    QVERIFY(!BitBtn2(Form1)->icon().isNull());
}

// Real input into the window, step by step: "code pick:6" clicks row 6 in the code box's open list,
// "place type:S" types a letter, "bs" is Backspace, "arrow:1" is Down, "edit:TEXT" an edit the field makes on
// its own. Afterwards both boxes stand on the same row, showing these texts.
void TestMainWindow::mirroredPair_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("codeIndex");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("placeText");
    QTest::addColumn<bool>("placeListOpen");

    QTest::addRow("pick AB in the code list")
            << QStringList{u"code pick:6"_s} << 6 << u"AB"_s << u"Aschaffenburg "_s << false;
    QTest::addRow("pick Augsburg in the place list")
            << QStringList{u"place pick:4"_s} << 4 << u"A"_s << u"Augsburg "_s << false;
    QTest::addRow("second C from the list")
            << QStringList{u"code pick:105"_s} << 105 << u"C"_s << u"Chemnitz [Stadt] {>1991} "_s << false;
    QTest::addRow("twin label at 616 leads to SD")
            << QStringList{u"place pick:616"_s} << 616 << u"SD"_s << u"Stade {STD} "_s << false;
    QTest::addRow("twin label at 668 leads to ST")
            << QStringList{u"place pick:668"_s} << 668 << u"ST"_s << u"Stade {STD} "_s << false;
    QTest::addRow("c typed into the code box") << QStringList{u"code type:c"_s} << 104 << u"c"_s
                                               << u"Chemnitz [Landkreis] {>1991,GC,MW,STL,MEK} "_s << false;
    QTest::addRow("Stade typed into the place box")
            << QStringList{u"place type:S"_s, u"place type:t"_s, u"place type:a"_s, u"place type:d"_s,
                       u"place type:e"_s}
            << 616 << u"SD"_s << u"Stade {STD} "_s << true;
    QTest::addRow("9 before any row leaves the start word")
            << QStringList{u"code type:9"_s} << -1 << u"9"_s << u"Ort"_s << false;
    QTest::addRow("Backspace after typing AB")
            << QStringList{u"code type:A"_s, u"code type:B"_s, u"code bs"_s} << -1 << u"A"_s << QString()
            << false;
    QTest::addRow("Backspace after a pick empties both boxes")
            << QStringList{u"code pick:6"_s, u"code bs"_s} << -1 << QString() << QString() << false;
    QTest::addRow("Backspace in the place box")
            << QStringList{u"place type:A"_s, u"place type:u"_s, u"place type:g"_s, u"place bs"_s} << -1
            << QString() << u"Aug"_s << true;
    QTest::addRow("arrow moves the pair") << QStringList{u"code pick:6"_s, u"code arrow:1"_s} << 7 << u"ABG"_s
                                          << u"Altenburg {>1991} "_s << false;
    QTest::addRow("an edit in the place box clears the code box")
            << QStringList{u"code pick:6"_s, u"place edit:Aschaffenburg"_s} << -1 << QString()
            << u"Aschaffenburg"_s << false;
}

void TestMainWindow::mirroredPair()
{
    QFETCH(QStringList, script);
    QFETCH(int, codeIndex);
    QFETCH(QString, codeText);
    QFETCH(QString, placeText);
    QFETCH(bool, placeListOpen);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Each step is real input into the window: its own change handlers keep the pair in step.
    const TComboBox* entered = nullptr;
    for (const QString& line : script) {
        TComboBox* box = line.startsWith(u"code "_s) ? kennzeichenCB(Form1) : OrtCB(Form1);
        const QString step = line.section(u' ', 1);
        const QString verb = step.section(u':', 0, 0);
        const QString argument = step.section(u':', 1);
        if (verb == u"pick") {
            pickWithMouse(box, argument.toInt());
            continue;
        }
        // Entered by Tab, which highlights the whole field; an open list keeps the keyboard after that.
        if (box != entered)
            box->setFocus(Qt::TabFocusReason);
        entered = box;
        if (verb == u"type") {
            QTest::keyClick(window(), argument.at(0).toLatin1());
        } else if (verb == u"bs") {
            QTest::keyClick(window(), Qt::Key_Backspace);
        } else if (verb == u"arrow") {
            QTest::keyClick(window(), argument.toInt() > 0 ? Qt::Key_Down : Qt::Key_Up);
        } else if (verb == u"edit") {
            // An edit the field makes on its own, as its context menu's Paste does.
            auto* field = box->findChild<QLineEdit*>();
            field->selectAll();
            field->insert(argument);
        } else {
            QFAIL(qPrintable(u"unknown step "_s + line));
        }
    }
    QCOMPARE(kennzeichenCB(Form1)->itemIndex(), codeIndex);
    QCOMPARE(OrtCB(Form1)->itemIndex(), codeIndex);
    QCOMPARE(fieldOf(kennzeichenCB(Form1))->text(), codeText);
    QCOMPARE(fieldOf(OrtCB(Form1))->text(), placeText);
    // Typing opens the place box's list, never the code box's.
    QCOMPARE(OrtCB(Form1)->view()->isVisible(), placeListOpen);
    QVERIFY(!kennzeichenCB(Form1)->view()->isVisible());
}

void TestMainWindow::tabOrderStartsAtTheCodeBox()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), kennzeichenCB(Form1));
    QCOMPARE(fieldOf(kennzeichenCB(Form1))->selectedText(), u"Kennzeichen"_s);
    const QList<QWidget*> order{OrtCB(Form1), BitBtn1(Form1), BitBtn2(Form1), kennzeichenCB(Form1)};
    for (QWidget* next : order) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestMainWindow::hints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    QTest::addRow("close button") << u"BitBtn1"_s << u"Beenden"_s;
    QTest::addRow("info button") << u"BitBtn2"_s << u"Info"_s;
}

void TestMainWindow::hints()
{
    QFETCH(QString, button);
    QFETCH(QString, hint);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    auto* target = Form1->findChild<TBitBtn*>(button);
    QVERIFY(target);
    // The pause and the time the hint stays up are judged against reference timers, not a clock: timers
    // fire in the order of their deadlines however late a busy machine runs them, a precise one on its
    // millisecond and a coarse one (the hint's) at most 5 % early or late. So the wake-up, 500 ms, fires
    // between 475 ms after the move began and 525 ms after it ended, Qt's own pause, 700 ms, no earlier
    // than 665 ms; the hint's 2500 ms, counted from just before it shows, end between 2375 and 2625 ms
    // after, Qt's own rule keeps it up for ten seconds.
    struct Probe {
        explicit Probe(int interval)
        {
            timer.setTimerType(Qt::PreciseTimer);
            timer.setSingleShot(true);
            timer.setInterval(interval);
            QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
                visible = QToolTip::isVisible();
                text = QToolTip::text();
            });
        }
        bool visible = false;
        QString text;
        QTimer timer;
    };
    Probe early(450), late(600), stillUp(2200), gone(2700);
    // The hint's own timers start as it shows.
    struct ShowWatch : QObject {
        std::array<Probe*, 2> started;
        explicit ShowWatch(std::array<Probe*, 2> probes)
            : started(probes)
        {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == u"qtooltip_label"_s) {
                for (Probe* probe : started) {
                    if (!probe->timer.isActive() && !probe->visible)
                        probe->timer.start();
                }
            }
            return false;
        }
    } showWatch({&stillUp, &gone});
    qApp->installEventFilter(&showWatch);
    early.timer.start();
    QTest::mouseMove(window(), target->mapTo(Form1, target->rect().center()));
    late.timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(!early.timer.isActive() && !late.timer.isActive(), 120000);
    QVERIFY2(!early.visible, "the hint showed before its pause");
    QVERIFY2(late.visible, "no hint after the classic pause of 500 ms");
    QCOMPARE(late.text, hint);
    QTRY_VERIFY_WITH_TIMEOUT(!stillUp.timer.isActive() && !gone.timer.isActive(), 120000);
    qApp->removeEventFilter(&showWatch);
    QVERIFY2(stillUp.visible, "the hint went before its 2500 ms were up");
    QVERIFY2(!gone.visible, "the hint stayed up longer than 2500 ms");
    QTest::mouseMove(window(), QPoint(2, 2));
}

void TestMainWindow::closingEndsRun_data()
{
    QTest::addColumn<int>("way");
    QTest::addRow("close button clicked") << 0;
    QTest::addRow("close button by keyboard") << 1;
    QTest::addRow("Close from code") << 2;
    QTest::addRow("window system close request") << 3;
}

void TestMainWindow::closingEndsRun()
{
    QFETCH(int, way);
    const bool ended = runUntilEnded([way] {
        switch (way) {
        case 0:
            QTest::mouseClick(BitBtn1(Form1), Qt::LeftButton);
            break;
        case 1:
            BitBtn1(Form1)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
            break;
        case 2:
            Form1->close();
            break;
        default:
            Form1->windowHandle()->close();
            break;
        }
    });
    QVERIFY2(ended, "Run did not return after the main window closed");
    QVERIFY(!Form1->isVisible());
}

void TestMainWindow::showCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("state");
    QTest::addRow("3 maximised") << 3 << int(Qt::WindowMaximized);
    QTest::addRow("7 minimised") << 7 << int(Qt::WindowMinimized);
    QTest::addRow("1 normal") << 1 << int(Qt::WindowNoState);
    QTest::addRow("2 counts as normal") << 2 << int(Qt::WindowNoState);
}

void TestMainWindow::showCommand()
{
    QFETCH(int, command);
    QFETCH(int, state);
    Application->setStartupShowCommand(command);
    Qt::WindowStates seen;
    QSize seenSize;
    const bool ended = runUntilEnded([&] {
        seen = Form1->windowState();
        // The platform resizes a maximised window a moment after the state changes.
        if (seen == Qt::WindowMaximized)
            QTRY_VERIFY_WITH_TIMEOUT(Form1->width() > 440, 60000);
        seenSize = Form1->size();
        // Restoring gives the fixed window back at its stored size.
        Form1->showNormal();
        QCOMPARE(Form1->size(), QSize(440, 65));
        QCOMPARE(Form1->maximumSize(), QSize(440, 65));
        Form1->close();
    });
    QVERIFY(ended);
    QCOMPARE(int(seen), state);
    if (state == Qt::WindowMaximized)
        QVERIFY2(seenSize.width() > 440, "a maximised window is larger than its fixed size");
}

void TestMainWindow::exceptionFromAHandlerIsShown_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addRow("an error shows the error box") << false;
    QTest::addRow("the silent abort shows nothing") << true;
}

void TestMainWindow::exceptionFromAHandlerIsShown()
{
    QFETCH(bool, silent);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    const auto connection = connect(kennzeichenCB(Form1), &TComboBox::OnChange, this, [silent] {
        if (silent)
            throw EAbort();
        throw std::runtime_error("Testfehler");
    });
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(200, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    kennzeichenCB(Form1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), 'c');
    QTest::qWait(300);
    disconnect(connection);
    if (silent) {
        QCOMPARE(title, QString());
    } else {
        QCOMPARE(title, u"Tafelweiser"_s);
        QCOMPARE(text, u"Testfehler"_s);
        QCOMPARE(icon, QMessageBox::Critical);
    }
    // The program goes on: the next key is handled as usual.
    QTest::keyClick(window(), Qt::Key_Down);
    QCOMPARE(kennzeichenCB(Form1)->itemIndex(), 105);
    QCOMPARE(OrtCB(Form1)->itemIndex(), 105);
}

void TestMainWindow::failedConstructionEmptiesTheVariable()
{
    // Any non-empty value: CreateForm must leave the variable empty when construction fails.
    auto* form = reinterpret_cast<ThrowingForm*>(this);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Application->CreateForm(form));
    QCOMPARE(form, nullptr);
    QCOMPARE(Application->mainForm(), Form1);
}

void TestMainWindow::qtsOwnMenusAreGerman_data()
{
    QTest::addColumn<QString>("field");
    QTest::addRow("code box") << u"kennzeichenCB"_s;
    QTest::addRow("place box") << u"OrtCB"_s;
    QTest::addRow("search field") << u"SearchEdit"_s;
}

void TestMainWindow::qtsOwnMenusAreGerman()
{
    QFETCH(QString, field);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QWidget* target = nullptr;
    if (field == u"SearchEdit"_s) {
        Form1->SearchActionExecute();
        QVERIFY(QTest::qWaitForWindowActive(SearchForm));
        target = SearchEdit(SearchForm);
    } else {
        target = Form1->findChild<TComboBox*>(field)->findChild<QLineEdit*>();
        Form1->findChild<TComboBox*>(field)->setFocus(Qt::TabFocusReason);
    }
    // An edit to undo, so that the German menu must find its own "Rückgängig" to enable it.
    QTest::keyClick(target->window()->windowHandle(), 'x');
    // The menu the field opens itself on a right click, with the texts and shortcut names Qt gives it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    bool undoOffered = false;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
        undoOffered = undoOffered || (action->text().startsWith(u"&Rückgängig"_s) && action->isEnabled());
    }
    menu->close();
    QVERIFY2(undoOffered, "Rückgängig is greyed after typing");
    const QStringList german{u"&Rückgängig\tStrg+Z"_s, u"Wieder&herstellen\tStrg+Y"_s,
            u"&Ausschneiden\tStrg+X"_s, u"&Kopieren\tStrg+C"_s, u"Einf&ügen\tStrg+V"_s, u"Löschen"_s,
            u"Alles auswählen\tStrg+A"_s};
    QCOMPARE(texts, german);
}

void TestMainWindow::accessibleNamesStayWhileBoxesShowRows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rowText");
    QTest::addRow("code box") << u"kennzeichenCB"_s << u"Kennzeichen"_s << u"ASL"_s;
    QTest::addRow("place box") << u"OrtCB"_s << u"Ort"_s
                               << u"Aschersleben-Stassfurter Landkreis (Aschersleben) "_s;
}

void TestMainWindow::accessibleNamesStayWhileBoxesShowRows()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    QFETCH(QString, rowText);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    auto* target = Form1->findChild<TComboBox*>(box);
    Form1->showRow(31);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), rowText);
    Form1->showRow(-1);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), QString());
    // A screen reader opens and closes the list through the box's action.
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(target->view()->isVisible());
    QVERIFY(accessible->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(!target->view()->isVisible());
    QVERIFY(!accessible->state().expanded);
}

TAFELWEISER_WIDGET_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
