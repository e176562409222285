#include "answer_tables.h"

#include "quoted_csv.h"

namespace PlateAnswer {
namespace {

QString readQualifiers(QByteArrayView csv, QHash<QString, QString>& into)
{
    QuotedCsv::Reader reader(csv, u"\"qualifier\",\"reading\"");
    QString fields[2];
    while (reader.next() && reader.split(fields, 2)) {
        if (fields[0].isEmpty() || fields[0].contains(u'[') || fields[0].contains(u']'))
            reader.fail(QStringLiteral("the qualifier is empty or holds a bracket"));
        else if (fields[1].count(QStringLiteral("%1")) != 1)
            reader.fail(QStringLiteral("the reading must hold %1 once, where the name goes"));
        else if (into.contains(fields[0]))
            reader.fail(QStringLiteral("\"%1\" is there twice").arg(fields[0]));
        else
            into.insert(fields[0], fields[1]);
    }
    return reader.error();
}

QString readCompleted(QByteArrayView csv, QHash<QString, QString>& into)
{
    QuotedCsv::Reader reader(csv, u"\"code\",\"completed\",\"source\"");
    QString fields[3];
    while (reader.next() && reader.split(fields, 3)) {
        if (!isCode(fields[0]))
            reader.fail(QStringLiteral("\"%1\" is not a code").arg(fields[0]));
        else if (fields[1].size() <= 50 || !fields[1].endsWith(u' '))
            reader.fail(QStringLiteral("a completed label is longer than 50 characters and ends in a blank"));
        else if (fields[2].isEmpty())
            reader.fail(QStringLiteral("no source"));
        else if (into.contains(fields[0]))
            reader.fail(QStringLiteral("\"%1\" is there twice").arg(fields[0]));
        else
            into.insert(fields[0], fields[1]);
    }
    return reader.error();
}

// "1 12" -> {0, 11}, each position's letter checked against the code.
QString readOrigins(QByteArrayView csv, QHash<QString, Origin>& into)
{
    QuotedCsv::Reader reader(csv, u"\"code\",\"word\",\"letters\",\"source\"");
    QString fields[4];
    while (reader.next() && reader.split(fields, 4)) {
        const auto& [code, word, letters, source] = fields;
        Origin origin{word, {}};
        const QStringList numbers = letters.split(u' ', Qt::SkipEmptyParts);
        bool ok = isCode(code) && numbers.size() == (letters.isEmpty() ? 0 : code.size());
        for (int i = 0; ok && i < numbers.size(); ++i) {
            const int position = numbers[i].toInt(&ok) - 1;
            ok = ok && position >= 0 && position < word.size() &&
                 (origin.positions.isEmpty() || position > origin.positions.back()) &&
                 word[position].toUpper() == code[i];
            origin.positions.append(position);
        }
        if (!ok)
            reader.fail(QStringLiteral("the letters must be one position per letter of the code, in order, "
                                       "each the code's letter in the word (or none at all)"));
        else if (source.isEmpty())
            reader.fail(QStringLiteral("no source"));
        else if (into.contains(code))
            reader.fail(QStringLiteral("\"%1\" is there twice").arg(code));
        else
            into.insert(code, origin);
    }
    return reader.error();
}

} // namespace

bool isCode(QStringView text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (QChar c : text) {
        if (!(c >= u'A' && c <= u'Z') && c != u'Ä' && c != u'Ö' && c != u'Ü')
            return false;
    }
    return true;
}

const Tables& tables()
{
    static const Tables read = [] {
        Tables t;
        const auto load = [&](const char* file, auto reader, auto& into) {
            const QString path = QStringLiteral(":/answer/%1").arg(QLatin1StringView(file));
            const QString error = reader(QuotedCsv::embeddedFile(path, file), into);
            if (!error.isEmpty() && t.error.isEmpty())
                t.error = QStringLiteral("%1: %2").arg(QLatin1StringView(file), error);
        };
        load("qualifiers.csv", readQualifiers, t.qualifierReadings);
        load("completed_labels.csv", readCompleted, t.completedLabels);
        load("origin_exceptions.csv", readOrigins, t.originExceptions);
        QuotedCsv::requireIntact(t.error, "the answer pane's tables");
        return t;
    }();
    return read;
}

} // namespace PlateAnswer
