#include "today_words.h"

#include "current_codes_text.h"

namespace PlateAnswer {

Text todayInWords(const CurrentCodes::Entry* today)
{
    QStringList lines;
    if (!today) {
        lines.append(QStringLiteral("Nicht in der heutigen Liste."));
    } else {
        QString status;
        switch (today->status) {
        case CurrentCodes::Status::Issued:
            status = today->reissued ? QStringLiteral("wieder ausgegeben seit %1").arg(today->reissued)
                                     : QStringLiteral("wird ausgegeben");
            break;
        case CurrentCodes::Status::Valid:
            status = QStringLiteral("nicht mehr ausgegeben");
            break;
        case CurrentCodes::Status::Invalid:
            status = QStringLiteral("nicht mehr gültig");
            break;
        }
        QStringList issuers;
        for (const CurrentCodes::Issuer& issuer : today->issuers)
            issuers.append(CurrentCodes::issuerText(issuer));
        if (issuers.isEmpty()) {
            lines.append(status);
        } else if (today->status == CurrentCodes::Status::Issued) {
            lines.append(issuers);
            lines.back() += u',';
            lines.append(status);
            // One issuer: "Landkreis Uckermark (Brandenburg), wieder ausgegeben seit 2014" on one line.
            if (issuers.size() == 1)
                lines = QStringList{lines.join(u' ')};
        } else {
            lines.append(
                    QStringLiteral("%1; Gebiet heute: %2").arg(status, issuers.join(QStringLiteral(", "))));
        }
    }
    const QString plain = lines.join(u'\n');
    return {plain.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")), plain};
}

} // namespace PlateAnswer
