#include "current_codes.h"
#include "plate_register.h"
#include "plate_search.h"

#include <QTest>

using namespace Qt::StringLiterals;
using PlateSearch::MatchKind;

namespace {

// "GÖ Göttingen" for each hit, so that a failing row reads like the screen.
QStringList describe(const QList<PlateSearch::Hit>& hits, qsizetype count)
{
    QStringList out;
    for (qsizetype i = 0; i < std::min(count, hits.size()); ++i) {
        const PlateSearch::Hit& hit = hits[i];
        out << (hit.code.toString() + u' ' + hit.label.trimmed().toString() +
                (hit.reading.isEmpty() ? QString() : u" = "_s + hit.reading));
    }
    return out;
}

} // namespace

class TestPlateSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstResults_data();
    void firstResults();
    void rankingOrder();
    void normalized_data();
    void normalized();
    void findsTodaysCodes_data();
    void findsTodaysCodes();
    void todayOnlyCodesComeAfterTheRegister_data();
    void todayOnlyCodesComeAfterTheRegister();
    void nearMissesOnlyForCodesOfNeitherList_data();
    void nearMissesOnlyForCodesOfNeitherList();

private:
    std::unique_ptr<PlateSearch::Index> m_index;
    std::unique_ptr<PlateSearch::Index> m_withToday;
};

void TestPlateSearch::initTestCase()
{
    m_index = std::make_unique<PlateSearch::Index>(PlateRegister::codes(), PlateRegister::places());
    m_withToday = std::make_unique<PlateSearch::Index>(
            PlateRegister::codes(), PlateRegister::places(), CurrentCodes::entries());
}

void TestPlateSearch::firstResults_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("kind");

    QTest::addRow("exact code first")
            << u"ab"_s << QStringList{u"AB Aschaffenburg"_s} << int(MatchKind::ExactCode);
    QTest::addRow("seat town in parentheses")
            << u"Aalen"_s << QStringList{u"AA Ostalbkreis (Aalen)"_s} << int(MatchKind::WordStart);
    QTest::addRow("umlaut as oe") << u"Goettingen"_s << QStringList{u"GÖ Göttingen"_s}
                                  << int(MatchKind::WordStart);
    QTest::addRow("umlaut left out") << u"gottingen"_s << QStringList{u"GÖ Göttingen"_s}
                                     << int(MatchKind::WordStart);
    QTest::addRow("umlaut code typed plainly")
            << u"ohr"_s << QStringList{u"ÖHR Öhringen {KÜN}"_s} << int(MatchKind::ExactCode);
    QTest::addRow("sharp s as ss") << u"fuessen"_s << QStringList{u"FÜS Füssen {OAL}"_s}
                                   << int(MatchKind::WordStart);
    QTest::addRow("twins both listed")
            << u"C"_s
            << QStringList{u"C Chemnitz [Landkreis] {>1991,GC,MW,STL,MEK}"_s, u"C Chemnitz [Stadt] {>1991}"_s}
            << int(MatchKind::ExactCode);
    QTest::addRow("one label, two codes")
            << u"stade"_s << QStringList{u"SD Stade {STD}"_s, u"ST Stade {STD}"_s}
            << int(MatchKind::WordStart);
    QTest::addRow("punctuation and blanks ignored")
            << u"  (Aalen)  "_s << QStringList{u"AA Ostalbkreis (Aalen)"_s} << int(MatchKind::WordStart);
    QTest::addRow("substring inside a word")
            << u"albkreis"_s << QStringList{u"AA Ostalbkreis (Aalen)"_s} << int(MatchKind::Substring);
    QTest::addRow("whole plate without separators")
            << u"BNO1234"_s << QStringList{u"B Berlin = B NO 1234"_s, u"BN Bonn = BN O 1234"_s}
            << int(MatchKind::PlateReading);
    QTest::addRow("whole plate with a hyphen")
            << u"b-no 1234"_s << QStringList{u"B Berlin = B NO 1234"_s} << int(MatchKind::PlateReading);
    QTest::addRow("whole plate with blanks")
            << u"M AB 123"_s << QStringList{u"M München = M AB 123"_s} << int(MatchKind::PlateReading);
    QTest::addRow("name's compound form: Erzgebirge in Erzgebirgskreis")
            << u"Erzgebirge"_s << QStringList{u"MEK Mittlerer Erzgebirgskreis (Marienberg) {>1994}"_s}
            << int(MatchKind::WordStart);
    QTest::addRow("near miss: letters swapped")
            << u"Gtötingen"_s << QStringList{u"GÖ Göttingen"_s} << int(MatchKind::NearMiss);
    QTest::addRow("near miss: wrong letter")
            << u"Hamburh"_s << QStringList{u"HH Hamburg"_s} << int(MatchKind::NearMiss);
    QTest::addRow("near miss: letter missing")
            << u"Gottngen"_s << QStringList{u"GÖ Göttingen"_s} << int(MatchKind::NearMiss);
    QTest::addRow("near miss: extra letter")
            << u"Uellzen"_s << QStringList{u"UE Uelzen"_s} << int(MatchKind::NearMiss);
}

void TestPlateSearch::firstResults()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(int, kind);
    const QList<PlateSearch::Hit> hits = m_index->search(query);
    QCOMPARE(describe(hits, expected.size()), expected);
    QCOMPARE(int(hits.front().kind), kind);
}

void TestPlateSearch::rankingOrder()
{
    // "bo": the code BO, then codes beginning with BO, then labels with a word "Bo...", then any other "bo".
    const QList<PlateSearch::Hit> hits = m_index->search(u"bo"_s);
    QVERIFY(!hits.isEmpty());
    QCOMPARE(PlateRegister::code(hits.front().row), u"BO"_s);
    int previousKind = 0;
    int previousRow = -1;
    for (const PlateSearch::Hit& hit : hits) {
        const int kind = int(hit.kind);
        QVERIFY2(kind >= previousKind, "kinds in order");
        if (kind == previousKind)
            QVERIFY2(hit.row > previousRow, "register order within a kind");
        previousKind = kind;
        previousRow = hit.row;
    }
    QVERIFY(m_index->search(u"   "_s).isEmpty());
    QVERIFY(m_index->search(u"xqzv"_s).isEmpty());
}

void TestPlateSearch::normalized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("umlauts and sharp s") << u"Öhringen Füssen Straße"_s << u"ohringen fussen strasse"_s;
    QTest::addRow("spelled-out umlauts") << u"Goettingen Muenchen Baernau"_s << u"gottingen munchen barnau"_s;
    QTest::addRow("punctuation as blanks")
            << u"Brake [Unterweser]-Nord, (x)"_s << u"brake unterweser nord x"_s;
}

void TestPlateSearch::normalized()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PlateSearch::normalized(text), expected);
}

void TestPlateSearch::findsTodaysCodes_data()
{
    // Facts about Germany's codes today, so that they hold for the whole list as for any sample of it.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("inRegister");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stateCode");
    QTest::addColumn<bool>("issued");

    QTest::addRow("code only today's list holds")
            << u"ERZ"_s << u"ERZ"_s << false << true << int(MatchKind::ExactCode) << u"DE-SN"_s << true;
    QTest::addRow("code only today's list holds, small letters")
            << u"lro"_s << u"LRO"_s << false << true << int(MatchKind::ExactCode) << u"DE-MV"_s << true;
    QTest::addRow("meaning changed: Herzberg then, Harz now")
            << u"HZ"_s << u"HZ"_s << true << true << int(MatchKind::ExactCode) << u"DE-ST"_s << true;
    QTest::addRow("brought back after 2012")
            << u"AIB"_s << u"AIB"_s << true << true << int(MatchKind::ExactCode) << u"DE-BY"_s << true;
    QTest::addRow("register code no longer issued")
            << u"AL"_s << u"AL"_s << true << true << int(MatchKind::ExactCode) << u"DE-NW"_s << false;
    QTest::addRow("special code") << u"THW"_s << u"THW"_s << true << true << int(MatchKind::ExactCode)
                                  << u"DE"_s << true;
    QTest::addRow("today's district by a word start") << u"Erzgebirge"_s << u"ERZ"_s << false << false
                                                      << int(MatchKind::TodayName) << u"DE-SN"_s << true;
    QTest::addRow("state name") << u"Mecklenburg-Vorpommern"_s << u"LRO"_s << false << false
                                << int(MatchKind::TodayName) << u"DE-MV"_s << true;
    QTest::addRow("state name spelled without umlaut")
            << u"thueringen"_s << u"J"_s << true << false << int(MatchKind::TodayName) << u"DE-TH"_s << true;
    QTest::addRow("whole plate with a code of today") << u"ERZ-AB 123"_s << u"ERZ"_s << false << true
                                                      << int(MatchKind::PlateReading) << u"DE-SN"_s << true;
    // BK is issued in Sachsen-Anhalt and in Baden-Württemberg: each state finds it, and it carries both.
    QTest::addRow("code of two states, by its first")
            << u"BK"_s << u"BK"_s << true << true << int(MatchKind::ExactCode) << u"DE-ST"_s << true;
    QTest::addRow("code of two states, by its second")
            << u"BK"_s << u"BK"_s << true << true << int(MatchKind::ExactCode) << u"DE-BW"_s << true;
    QTest::addRow("code of two states, by the first state's name")
            << u"Sachsen-Anhalt"_s << u"BK"_s << true << false << int(MatchKind::TodayName) << u"DE-ST"_s
            << true;
    QTest::addRow("code of two states, by the second state's name")
            << u"Baden-Württemberg"_s << u"BK"_s << true << false << int(MatchKind::TodayName) << u"DE-BW"_s
            << true;
    QTest::addRow("code of two states, by a district of the second")
            << u"Rems-Murr"_s << u"BK"_s << true << false << int(MatchKind::TodayName) << u"DE-BW"_s << true;
}

void TestPlateSearch::findsTodaysCodes()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    QFETCH(bool, inRegister);
    QFETCH(bool, first);
    QFETCH(int, kind);
    QFETCH(QString, stateCode); // the state of one of its issuers
    QFETCH(bool, issued);
    const QList<PlateSearch::Hit> hits = m_withToday->search(query);
    const auto found = std::find_if(hits.cbegin(), hits.cend(),
            [&](const PlateSearch::Hit& hit) { return hit.today && hit.today->code == code; });
    QVERIFY2(found != hits.cend(), qPrintable(code + u" not found"_s));
    if (first)
        QCOMPARE(found - hits.cbegin(), 0);
    QCOMPARE(found->row >= 0, inRegister);
    QCOMPARE(found->code.toString(), code);
    if (inRegister)
        QCOMPARE(PlateRegister::code(found->row), code);
    QCOMPARE(int(found->kind), kind);
    const CurrentCodes::Entry& entry = *found->today;
    QStringList states;
    for (const CurrentCodes::Issuer& issuer : entry.issuers)
        states << issuer.stateCode;
    QVERIFY2(states.contains(stateCode), qPrintable(states.join(u' ')));
    QCOMPARE(entry.status == CurrentCodes::Status::Issued, issued);
    if (kind == int(MatchKind::PlateReading))
        QCOMPARE(found->reading, u"ERZ AB 123"_s);
}

void TestPlateSearch::todayOnlyCodesComeAfterTheRegister_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("firstCode");
    QTest::addRow("code prefix: LRO after every register row of L") << u"L"_s << u"L"_s;
    QTest::addRow("exact code of today first, the register's rows next") << u"ERZ"_s << u"ERZ"_s;
    QTest::addRow("today's district after the register's label") << u"erzgebirgskreis"_s << u"MEK"_s;
}

void TestPlateSearch::todayOnlyCodesComeAfterTheRegister()
{
    QFETCH(QString, query);
    QFETCH(QString, firstCode);
    const QList<PlateSearch::Hit> hits = m_withToday->search(query);
    QVERIFY(!hits.isEmpty());
    const PlateSearch::Hit& front = hits.front();
    QCOMPARE(front.code.toString(), firstCode);
    // Past the exact codes, no register row follows a row of today's list alone.
    qsizetype i = 0;
    while (i < hits.size() && hits[i].kind == MatchKind::ExactCode)
        ++i;
    bool todayOnlySeen = false;
    for (; i < hits.size(); ++i) {
        if (hits[i].row < 0)
            todayOnlySeen = true;
        else
            QVERIFY2(!todayOnlySeen,
                    qPrintable(PlateRegister::code(hits[i].row) + u" after a code of today"_s));
    }
    QVERIFY2(std::any_of(hits.cbegin(), hits.cend(), [](const PlateSearch::Hit& hit) { return hit.row < 0; }),
            "a code of today's list alone is found");
}

void TestPlateSearch::nearMissesOnlyForCodesOfNeitherList_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("nearMisses");
    QTest::addColumn<QString>("offered"); // a code among the near misses, or empty
    QTest::addRow("code of today's list alone") << u"LRO"_s << false << QString();
    QTest::addRow("code of the register alone") << u"DB"_s << false << QString();
    QTest::addRow("slip next to a code of today") << u"LRQ"_s << true << u"LRO"_s;
    QTest::addRow("slip in today's district name") << u"Erzgebirgskries"_s << true << u"ERZ"_s;
}

void TestPlateSearch::nearMissesOnlyForCodesOfNeitherList()
{
    QFETCH(QString, query);
    QFETCH(bool, nearMisses);
    QFETCH(QString, offered);
    const QList<PlateSearch::Hit> hits = m_withToday->search(query);
    QVERIFY(!hits.isEmpty());
    QCOMPARE(hits.front().kind == MatchKind::NearMiss, nearMisses);
    if (!offered.isEmpty()) {
        QVERIFY(std::any_of(hits.cbegin(), hits.cend(),
                [&](const PlateSearch::Hit& hit) { return hit.row < 0 && hit.code == offered; }));
    }
}

QTEST_APPLESS_MAIN(TestPlateSearch)
#include "tst_plate_search.moc"
