#include "current_codes_text.h"

#include <QLocale>
#include <QStringList>

namespace CurrentCodes {

QString issuersText(const Entry& entry)
{
    QStringList parts;
    parts.reserve(entry.issuers.size());
    for (const Issuer& issuer : entry.issuers)
        parts << QStringLiteral("%1 (%2)").arg(issuer.name, issuer.state);
    return parts.join(QStringLiteral("; "));
}

QString statusText(const Entry& entry)
{
    switch (entry.status) {
    case Status::Issued:
        return entry.reissued ? QStringLiteral("wieder ausgegeben seit %1").arg(entry.reissued)
                              : QStringLiteral("wird ausgegeben");
    case Status::Valid:
        return QStringLiteral("nicht mehr ausgegeben, aber gültig");
    case Status::Invalid:
        return QStringLiteral("nicht mehr gültig");
    }
    return {};
}

QString meaningText(const Entry& entry)
{
    const QString where = issuersText(entry);
    if (entry.status == Status::Issued) {
        // Who issues it says that it is issued; only a code that came back says more.
        return entry.reissued ? QStringLiteral("%1, %2").arg(where, statusText(entry)) : where;
    }
    return where.isEmpty() ? statusText(entry)
                           : QStringLiteral("%1; Gebiet heute: %2").arg(statusText(entry), where);
}

QString detailsText(const Entry& entry)
{
    QStringList issuers;
    for (const Issuer& issuer : entry.issuers)
        issuers << QStringLiteral("%1, %2 (%3)").arg(issuer.name, issuer.state, issuer.stateCode);
    if (issuers.isEmpty())
        return QStringLiteral("%1: %2.").arg(entry.code, statusText(entry));
    return QStringLiteral("%1: %2, %3.")
            .arg(entry.code, issuers.join(QStringLiteral("; ")), statusText(entry));
}

QString todayOnlyText()
{
    return QStringLiteral("Nur in der heutigen Liste, nicht im Register");
}

QString standText(QDate stand)
{
    // The German month name whatever the user's locale: the whole window is German.
    return QStringLiteral("Stand: %1")
            .arg(QLocale(QLocale::German, QLocale::Germany).toString(stand, u"MMMM yyyy"));
}

} // namespace CurrentCodes
