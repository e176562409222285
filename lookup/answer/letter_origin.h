#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which letters of a name a code is made of.
namespace PlateAnswer {

// Positions into `word`, one per letter of the code, or empty where neither the rule nor the table of
// exceptions settles it.
struct Origin {
    QString word;
    QList<int> positions;
};
Origin letterOrigin(QStringView code, const QStringList& candidates);
// `word` with the letters at `positions` underlined, HTML-escaped.
QString underlined(const Origin& origin);
// The same for the ear: "A und B aus Aschaffenburg".
QString originInWords(const Origin& origin);

} // namespace PlateAnswer
