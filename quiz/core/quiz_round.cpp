#include "quiz_round.h"

#include "plate_search.h"

#include <QSet>

namespace Quiz {
namespace {

// Words that name a district's kind rather than the place; people leave them out.
const QStringList kindWords = {
        QStringLiteral("freie und hansestadt "),
        QStringLiteral("freie hansestadt "),
        QStringLiteral("landeshauptstadt "),
        QStringLiteral("regionalverband "),
        QStringLiteral("hansestadt "),
        QStringLiteral("landkreis "),
        QStringLiteral("stadtkreis "),
        QStringLiteral("region "),
        QStringLiteral("kreis "),
        QStringLiteral("stadt "),
};

// The forms of a place name that count: the whole name and the name without its kind.
QStringList forms(const QString& place)
{
    const QString whole = PlateSearch::normalized(place);
    QStringList result = {whole};
    for (const QString& kind : kindWords) {
        if (whole.startsWith(kind)) {
            result.append(whole.sliced(kind.size()));
            break;
        }
    }
    return result;
}

// A code or state code as typed, without case, blanks or dots; umlauts stay, as MU and MÜ are two codes.
QString compact(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == u'-')
            out += c.toUpper();
    }
    return out;
}

// The codes of the pool that share a place with `subject`'s first one.
QStringList codesOfPlace(const QList<Subject>& pool, const QString& place)
{
    const QString key = PlateSearch::normalized(place);
    QStringList codes;
    for (const Subject& other : pool) {
        for (const QString& name : other.places) {
            if (PlateSearch::normalized(name) == key) {
                codes.append(other.code);
                break;
            }
        }
    }
    return codes;
}

} // namespace

QList<Question> makeRound(const QList<Subject>& pool, Kind kind, int count, std::uint32_t seed)
{
    QList<int> order;
    for (int i = 0; i < pool.size(); ++i) {
        const Subject& subject = pool[i];
        // A question needs something to answer with.
        const bool answerable =
                kind == Kind::WhereIsIt ? !subject.stateCodes.isEmpty() : !subject.places.isEmpty();
        if (answerable)
            order.append(i);
    }
    // Fisher-Yates, drawn from the end.
    Dice dice(seed);
    for (qsizetype i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[dice.below(int(i) + 1)]);
    order.resize(std::min<qsizetype>(order.size(), std::max(count, 0)));

    QList<Question> round;
    round.reserve(order.size());
    QSet<QString> shownPlaces;
    for (const int index : order) {
        const Subject& subject = pool[index];
        Question question{kind, index, subject.code, {}};
        switch (kind) {
        case Kind::CodeToPlace:
            question.accepted = subject.places;
            break;
        case Kind::PlaceToCode:
            question.shown = subject.places.first();
            // Two codes of one district would ask the same question twice.
            if (shownPlaces.contains(PlateSearch::normalized(question.shown)))
                continue;
            shownPlaces.insert(PlateSearch::normalized(question.shown));
            question.accepted = codesOfPlace(pool, question.shown);
            break;
        case Kind::WhereIsIt:
            question.accepted = subject.stateCodes;
            break;
        }
        round.append(question);
    }
    return round;
}

Verdict judge(const Question& question, QStringView answer)
{
    if (question.kind != Kind::CodeToPlace) {
        const QString typed = compact(answer);
        for (const QString& accepted : question.accepted) {
            if (!typed.isEmpty() && compact(accepted) == typed)
                return {Verdict::Result::Right, accepted};
        }
        return {};
    }
    const QString typed = PlateSearch::normalized(answer);
    if (typed.isEmpty())
        return {};
    for (const QString& accepted : question.accepted) {
        if (forms(accepted).contains(typed))
            return {Verdict::Result::Right, accepted};
    }
    // A slip in a short name makes another name ("Hof", "Hörde"), so only longer names forgive one.
    for (const QString& accepted : question.accepted) {
        for (const QString& form : forms(accepted)) {
            if (form.size() >= 4 && PlateSearch::withinOneEdit(typed, form))
                return {Verdict::Result::RightWithSlip, accepted};
        }
    }
    return {};
}

} // namespace Quiz
