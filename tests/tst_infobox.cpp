#include "MainUnit.h"
#include "infobox_unit.h"
#include "platform.h"
#include "tapplication.h"
#include "tbitbtn.h"
#include "tcontrols.h"
#include "widget_test.h"

#include <QAccessible>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

struct RecordingShell : Platform::Shell {
    QStringList opened;
    void open(const QString& address, QWidget*) override { opened << address; }
};

// Where the centred box's top-left corner goes on each screen these tests run with, worked out by
// hand: the offscreen platform frames a window with 2 px on each side, so the outer size is 302 x 168
// for the 298 x 164 client area, and the corner is the screen's plus ((width - 302) / 2,
// (height - 168) / 2).
QPoint expectedCentre(const QWidget* box, const QScreen* screen)
{
    if (box->frameGeometry().size() != QSize(302, 168))
        return QPoint(-1, -1);
    const struct {
        QRect screen;
        QPoint corner;
    } centres[] = {
            {QRect(0, 0, 1024, 768), QPoint(361, 300)},     // one-screen.json
            {QRect(0, 0, 1920, 1080), QPoint(809, 456)},    // two-screens.json, left
            {QRect(1920, 0, 1280, 1024), QPoint(2409, 428)} // two-screens.json, right
    };
    for (const auto& [area, corner] : centres) {
        if (screen->geometry() == area)
            return corner;
    }
    return QPoint(-1, -1);
}

} // namespace

class TestInfoBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storedDefinition();
    void infoButtonShowsTheBoxCentred();
    void secondClickChangesNothing();
    void movedBoxReappearsWhereItWasMoved();
    void keysAndCloseBox_data();
    void keysAndCloseBox();
    void linksHandTheirAddressToTheShell_data();
    void linksHandTheirAddressToTheShell();
    void keysOnAFocusedLink_data();
    void keysOnAFocusedLink();
    void everyShowingStartsOnOk();
    void closingTheMainWindowEndsRunWithTheBoxOpen();
    void showsOnTheActiveWindowsMonitor();
    void goesAndComesWithTheMainWindow_data();
    void goesAndComesWithTheMainWindow();
    void infoButtonBringsAnIconifiedBoxBack();

private:
    void clickInfo() { QTest::mouseClick(BitBtn2(Form1), Qt::LeftButton); }
    RecordingShell m_shell;
};

void TestInfoBox::init()
{
    QVERIFY(WidgetTest::createWindows(WidgetTest::Windows::MainAndInfoBox));
    QVERIFY(!AboutBox->isVisible());
    Platform::setShell(&m_shell);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestInfoBox::cleanup()
{
    Platform::setShell(nullptr);
    m_shell.opened.clear();
    Application->destroyForms();
    QCOMPARE(AboutBox, nullptr);
}

void TestInfoBox::storedDefinition()
{
    QCOMPARE(AboutBox->windowTitle(), u"Info"_s);
    QCOMPARE(AboutBox->size(), QSize(298, 164));
    QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
    QVERIFY(!(AboutBox->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(AboutBox->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(OKButton(AboutBox)->isDefault());
    QCOMPARE(OKButton(AboutBox)->text(), u"OK"_s);
    QCOMPARE(Copyright(AboutBox)->text(), QStringLiteral(TAFELWEISER_MAKER_CREDIT));
    QCOMPARE(Label1(AboutBox)->text(), QStringLiteral(TAFELWEISER_MAKER_WEB_HOST));
    QCOMPARE(Label2(AboutBox)->text(), QStringLiteral(TAFELWEISER_MAKER_MAIL));
    QCOMPARE(Label1(AboutBox)->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(Label2(AboutBox)->font().underline());
    QCOMPARE(Label1(AboutBox)->fontColor(), QColor(Qt::blue));
    // The links size themselves to their text, and every text stays inside the panel.
    for (const TLabel* label : {Copyright(AboutBox), Label1(AboutBox), Label2(AboutBox)}) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                qPrintable(label->text()));
        QVERIFY2(label->geometry().right() < Panel1(AboutBox)->width() - 2, qPrintable(label->text()));
    }
}

void TestInfoBox::infoButtonShowsTheBoxCentred()
{
    clickInfo();
    QVERIFY(AboutBox->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(AboutBox->frameGeometry().topLeft(), expectedCentre(AboutBox, QGuiApplication::primaryScreen()));
}

void TestInfoBox::secondClickChangesNothing()
{
    clickInfo();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    // The main window comes to the front, over the box; the info button leaves the box where it is.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    const QRect before = AboutBox->frameGeometry();
    clickInfo();
    QTest::qWait(50);
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->frameGeometry(), before);
    QVERIFY2(Form1->isActiveWindow(), "the box must not be brought to the front");
}

void TestInfoBox::movedBoxReappearsWhereItWasMoved()
{
    clickInfo();
    AboutBox->move(40, 50);
    QTest::mouseClick(OKButton(AboutBox), Qt::LeftButton);
    QVERIFY(!AboutBox->isVisible());
    clickInfo();
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->frameGeometry().topLeft(), QPoint(40, 50));
}

void TestInfoBox::keysAndCloseBox_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("hides");
    QTest::addRow("Enter presses OK") << 0 << true;
    QTest::addRow("Escape does nothing") << 1 << false;
    QTest::addRow("title-bar close box") << 2 << true;
    QTest::addRow("OK from the keyboard") << 3 << true;
}

void TestInfoBox::keysAndCloseBox()
{
    QFETCH(int, way);
    QFETCH(bool, hides);
    clickInfo();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    switch (way) {
    case 0:
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return);
        break;
    case 1:
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Escape);
        break;
    case 2:
        AboutBox->windowHandle()->close();
        break;
    default:
        OKButton(AboutBox)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Space);
        break;
    }
    QTRY_COMPARE(AboutBox->isVisible(), !hides);
    QTest::qWait(hides ? 0 : 100);
    QCOMPARE(AboutBox->isVisible(), !hides);
    // Hiding the box never ends the program.
    QVERIFY(Form1->isVisible());
    QVERIFY(AboutBox);
}

void TestInfoBox::linksHandTheirAddressToTheShell_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("byScreenReader"); // its press action rather than a click
    QTest::addColumn<QString>("address");
    const QString web = u"http://"_s + QStringLiteral(TAFELWEISER_MAKER_WEB_HOST);
    const QString mailTo = u"mailto:"_s + QStringLiteral(TAFELWEISER_MAKER_MAIL) + u"?subject=Wendelgrat"_s;
    QTest::addRow("web link") << false << false << web;
    QTest::addRow("mail link") << true << false << mailTo;
    QTest::addRow("web link, pressed by a screen reader") << false << true << web;
    QTest::addRow("mail link, pressed by a screen reader") << true << true << mailTo;
}

void TestInfoBox::linksHandTheirAddressToTheShell()
{
    QFETCH(bool, mail);
    QFETCH(bool, byScreenReader);
    QFETCH(QString, address);
    clickInfo();
    TLabel* link = mail ? Label2(AboutBox) : Label1(AboutBox);
    if (byScreenReader) {
        // A link to a screen reader, named by its text, with an action that follows it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Link);
        QCOMPARE(face->text(QAccessible::Name), link->text());
        QVERIFY(face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    QCOMPARE(m_shell.opened, QStringList{address});
    QVERIFY(AboutBox->isVisible());
}

void TestInfoBox::keysOnAFocusedLink_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opened");
    const QString web = u"http://"_s + QStringLiteral(TAFELWEISER_MAKER_WEB_HOST);
    const QString mail = u"mailto:"_s + QStringLiteral(TAFELWEISER_MAKER_MAIL) + u"?subject=Wendelgrat"_s;
    QTest::addRow("Enter on the web link presses OK") << 1 << int(Qt::Key_Return) << QString();
    QTest::addRow("keypad Enter on the mail link presses OK") << 2 << int(Qt::Key_Enter) << QString();
    QTest::addRow("Space follows the web link") << 1 << int(Qt::Key_Space) << web;
    QTest::addRow("Space follows the mail link") << 2 << int(Qt::Key_Space) << mail;
}

void TestInfoBox::keysOnAFocusedLink()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, opened);
    clickInfo();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    // The links are reached by Tab from OK, and a screen reader finds them focusable.
    TLabel* link = tabs == 1 ? Label1(AboutBox) : Label2(AboutBox);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    QVERIFY(accessible);
    QVERIFY(accessible->state().focusable);
    QVERIFY(accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Name), link->text());

    QTest::keyClick(AboutBox->windowHandle(), Qt::Key(key));
    const bool follows = !opened.isEmpty();
    QCOMPARE(m_shell.opened, follows ? QStringList{opened} : QStringList());
    QTRY_COMPARE(AboutBox->isVisible(), follows);
    QVERIFY(Form1->isVisible());
}

void TestInfoBox::everyShowingStartsOnOk()
{
    clickInfo();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    QCOMPARE(QApplication::focusWidget(), OKButton(AboutBox));
    // Left on the mail link, the box comes back with the focus on OK.
    QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Label2(AboutBox));
    AboutBox->windowHandle()->close();
    QTRY_VERIFY(!AboutBox->isVisible());
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    clickInfo();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    QCOMPARE(AboutBox->focusWidget(), OKButton(AboutBox));
    QCOMPARE(QApplication::focusWidget(), OKButton(AboutBox));
    // So Enter presses OK at once.
    QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!AboutBox->isVisible());
    QVERIFY(m_shell.opened.isEmpty());
}

void TestInfoBox::closingTheMainWindowEndsRunWithTheBoxOpen()
{
    const bool ended = runUntilEnded([] {
        QTest::mouseClick(BitBtn2(Form1), Qt::LeftButton);
        Form1->windowHandle()->close();
    });
    QVERIFY2(ended, "Run did not return");
    QVERIFY(AboutBox->isVisible());
}

void TestInfoBox::showsOnTheActiveWindowsMonitor()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs the offscreen platform with two screens (see tests/screens/two-screens.json)");
    // The main window on the second monitor: the first showing is centred there.
    Form1->move(screens[1]->geometry().topLeft() + QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    clickInfo();
    QCOMPARE(AboutBox->frameGeometry().topLeft(), expectedCentre(AboutBox, screens[1]));
    // Moved, closed, and opened again from the first monitor: same offset there.
    AboutBox->move(screens[1]->geometry().topLeft() + QPoint(30, 40));
    AboutBox->close();
    Form1->move(200, 200);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    clickInfo();
    QCOMPARE(AboutBox->frameGeometry().topLeft(), screens[0]->geometry().topLeft() + QPoint(30, 40));
}

void TestInfoBox::goesAndComesWithTheMainWindow_data()
{
    QTest::addColumn<bool>("open");
    QTest::addRow("open box") << true;
    QTest::addRow("hidden box") << false;
}

void TestInfoBox::goesAndComesWithTheMainWindow()
{
    QFETCH(bool, open);
    if (open)
        clickInfo();
    QCOMPARE(AboutBox->isVisible(), open);
    const QPoint place = AboutBox->pos();
    Form1->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!AboutBox->isVisible());
    Form1->setWindowState(Qt::WindowNoState);
    QTest::qWait(50);
    QCOMPARE(AboutBox->isVisible(), open);
    QCOMPARE(AboutBox->pos(), place);
}

void TestInfoBox::infoButtonBringsAnIconifiedBoxBack()
{
    clickInfo();
    // Iconified the way a window manager does it, through the window system.
    AboutBox->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(AboutBox->isMinimized());
    clickInfo();
    QVERIFY(AboutBox->isVisible());
    QVERIFY(!AboutBox->isMinimized());
}

TAFELWEISER_WIDGET_TEST_MAIN(TestInfoBox)

#include "tst_infobox.moc"
