#include "csv_writer.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCsvWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void field_data();
    void field();
    void wholeFile();
};

void TestCsvWriter::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("plain") << u"Aalen"_s << u"Aalen"_s;
    QTest::addRow("comma is no separator here") << u"Aachen, Stadt"_s << u"Aachen, Stadt"_s;
    QTest::addRow("umlauts stay as they are") << u"Göttingen Straße"_s << u"Göttingen Straße"_s;
    QTest::addRow("semicolon") << u"Bayern; Landkreis"_s << u"\"Bayern; Landkreis\""_s;
    QTest::addRow("quote is doubled") << u"der \"Kreis\""_s << u"\"der \"\"Kreis\"\"\""_s;
    QTest::addRow("line feed") << u"oben\nunten"_s << u"\"oben\nunten\""_s;
    QTest::addRow("carriage return") << u"oben\runten"_s << u"\"oben\runten\""_s;
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("blanks kept") << u" AB "_s << u" AB "_s;
}

void TestCsvWriter::field()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CsvWriter::field(text), expected);
}

void TestCsvWriter::wholeFile()
{
    CsvWriter writer({u"Kennzeichen"_s, u"Ort"_s});
    writer.addRow({u"MÜ"_s, u"Mühldorf a. Inn; Bayern"_s});
    writer.addRow({u"A"_s, u"Augsburg"_s});
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Kennzeichen;Ort\r\n"
                                "M\xC3\x9C;\"M\xC3\xBChldorf a. Inn; Bayern\"\r\n"
                                "A;Augsburg\r\n";
    QCOMPARE(writer.data(), expected);
}

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csv_writer.moc"
