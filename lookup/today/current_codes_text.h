#pragma once

#include "current_codes.h"

// Today's list in German words, as the windows show it.
namespace CurrentCodes {

// The issuer with its state, "Landkreis Börde (Sachsen-Anhalt)"; a city that is a state at once stands alone,
// "Berlin", "Freie und Hansestadt Hamburg".
QString issuerText(const Issuer& issuer);

// Every issuer with its own state, in file order: "Landkreis Börde (Sachsen-Anhalt); Rems-Murr-Kreis
// (Baden-Württemberg)"; empty when no issuer is named.
QString issuersText(const Entry& entry);

// What the code means today in a few words: who issues it and where, since when again if it came back, or
// that it is no longer issued and which district covers its former area.
QString meaningText(const Entry& entry);

// One sentence on the code: "ERZ: Erzgebirgskreis, Sachsen (DE-SN), ausgegeben."
QString detailsText(const Entry& entry);

// The list's dates as a line, the day of the last check as "Stand" and the month of the newest change:
// "Stand: 17. Dezember 2026, zuletzt geändert im Januar 2026".
QString standText(QDate checked, QDate newestChange);

} // namespace CurrentCodes
