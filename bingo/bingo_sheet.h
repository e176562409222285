#pragma once

#include "bingo_cards.h"

#include <QList>
#include <QString>

#include <cstdint>

class QPagedPaintDevice;
class QPainter;

// The printed bingo cards: one drawing routine for the preview, the printer and the PDF, laid out in the
// device's own units on whatever page it has. A card shows its number, the region and its squares, each
// code large with its place small beneath it; as many cards go on a page as leave every square at least
// 30 by 22 mm (on A4: two of 4x4 or 5x5, six of 3x3).
namespace BingoSheet {

struct Content {
    QList<BingoCards::Card> cards;
    int size = 5;
    std::uint32_t number = 0;
    QString region; // the region in words
};

// How many cards go across and down a page `widthMm` by `heightMm` (its printable area).
struct Arrangement {
    int across = 1;
    int down = 1;
};
Arrangement arrangementFor(int size, double widthMm, double heightMm);

// Draws every card on `device`, page after page, with `painter` active on it.
void paint(QPainter& painter, QPagedPaintDevice& device, const Content& content);

} // namespace BingoSheet
