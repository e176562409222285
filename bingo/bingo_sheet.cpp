#include "bingo_sheet.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace BingoSheet {
namespace {

// The smallest square that reads well from the back seat: a code about a centimetre high.
constexpr double smallestSquareWidthMm = 30;
constexpr double smallestSquareHeightMm = 22;
// Between two cards, room to cut.
constexpr double gapMm = 8;
// The head above the squares: the title and the number, then the region and which card it is.
constexpr double headMm = 14;

class Units {
public:
    explicit Units(int dpi)
        : m_dotsPerMm(dpi / 25.4)
    {}
    double operator()(double mm) const { return mm * m_dotsPerMm; }
    double mm(double dots) const { return dots / m_dotsPerMm; }

private:
    double m_dotsPerMm;
};

QFont sized(const QFont& base, double pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(std::max(1, int(pixels)));
    font.setBold(bold);
    return font;
}

// The code font for a card: as large as the square's height allows, shrunk until its widest code fits.
QFont codeFont(const QFont& base, const BingoCards::Card& card, const QSizeF& square)
{
    QFont font = sized(base, square.height() * 0.46, true);
    double widest = 0;
    const QFontMetricsF metrics(font);
    for (const BingoCards::Square& at : card.squares)
        widest = std::max(widest, metrics.horizontalAdvance(at.code));
    const double room = square.width() * 0.86;
    if (widest > room)
        font = sized(base, font.pixelSize() * room / widest, true);
    return font;
}

void paintCard(QPainter& painter, const QRectF& area, const Content& content, int index, const Units& dots)
{
    const QFont base = painter.font();
    const QLocale german(QLocale::German, QLocale::Germany);
    const double line = dots(0.3);

    // The head: title and number on the first line, the region and the card's place on the second.
    const QFont title = sized(base, dots(5.5), true);
    const QFont small = sized(base, dots(3.6), false);
    const QRectF titleLine(area.left(), area.top(), area.width(), dots(7));
    const QRectF regionLine(area.left(), titleLine.bottom(), area.width(), dots(5.5));
    painter.setPen(Qt::black);
    painter.setFont(title);
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kennzeichen-Bingo"));
    const QString number = QStringLiteral("Nr. %1").arg(content.number);
    painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, number);
    painter.setFont(small);
    const QString which = QStringLiteral("Karte %1 von %2")
                                  .arg(german.toString(index + 1), german.toString(content.cards.size()));
    const QFontMetricsF smallMetrics(small);
    const double whichWidth = smallMetrics.horizontalAdvance(which);
    painter.drawText(regionLine, Qt::AlignRight | Qt::AlignVCenter, which);
    const QString region = smallMetrics.elidedText(
            content.region, Qt::ElideRight, regionLine.width() - whichWidth - dots(4));
    painter.drawText(regionLine, Qt::AlignLeft | Qt::AlignVCenter, region);

    // The squares, row by row.
    const int size = content.size;
    const QRectF grid(area.left(), area.top() + dots(headMm), area.width(), area.height() - dots(headMm));
    const QSizeF square(grid.width() / size, grid.height() / size);
    const BingoCards::Card& card = content.cards.at(index);
    const QFont code = codeFont(base, card, square);
    const QFont place = sized(base, std::min(square.height() * 0.15, dots(3.4)), false);
    const QFontMetricsF placeMetrics(place);
    painter.setPen(QPen(Qt::black, line));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < card.squares.size(); ++i) {
        const BingoCards::Square& at = card.squares.at(i);
        const QRectF cell(grid.left() + (i % size) * square.width(),
                grid.top() + (i / size) * square.height(), square.width(), square.height());
        painter.drawRect(cell);
        const QRectF codeArea(
                cell.left(), cell.top() + cell.height() * 0.12, cell.width(), cell.height() * 0.56);
        const QRectF placeArea(cell.left() + dots(1), codeArea.bottom(), cell.width() - dots(2),
                cell.bottom() - codeArea.bottom() - dots(1));
        if (at.free) {
            painter.fillRect(cell.adjusted(line, line, -line, -line), QColor(0xe8, 0xe8, 0xe8));
            painter.setFont(sized(base, square.height() * 0.28, true));
            painter.drawText(cell, Qt::AlignCenter, QStringLiteral("frei"));
            continue;
        }
        painter.setFont(code);
        painter.drawText(codeArea, Qt::AlignHCenter | Qt::AlignBottom, at.code);
        // A long name gets a smaller face, down to two thirds, before it is cut.
        QFont placeFont = place;
        const double placeWidth = placeMetrics.horizontalAdvance(at.place);
        if (placeWidth > placeArea.width()) {
            const double shrunk =
                    std::max(place.pixelSize() * placeArea.width() / placeWidth, place.pixelSize() * 2.0 / 3);
            placeFont = sized(base, shrunk, false);
        }
        painter.setFont(placeFont);
        painter.drawText(placeArea, Qt::AlignHCenter | Qt::AlignTop,
                QFontMetricsF(placeFont).elidedText(at.place, Qt::ElideRight, placeArea.width()));
    }
    painter.setFont(base);
}

} // namespace

Arrangement arrangementFor(int size, double widthMm, double heightMm)
{
    const double cardWidth = size * smallestSquareWidthMm;
    const double cardHeight = headMm + size * smallestSquareHeightMm;
    Arrangement arrangement;
    arrangement.across = std::max(1, int((widthMm + gapMm) / (cardWidth + gapMm)));
    arrangement.down = std::max(1, int((heightMm + gapMm) / (cardHeight + gapMm)));
    return arrangement;
}

void paint(QPainter& painter, QPagedPaintDevice& device, const Content& content)
{
    const Units dots(device.logicalDpiX());
    const QRectF page(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const Arrangement arrangement =
            arrangementFor(content.size, dots.mm(page.width()), dots.mm(page.height()));
    const int perPage = arrangement.across * arrangement.down;
    const double cardWidth = (page.width() - dots(gapMm) * (arrangement.across - 1)) / arrangement.across;
    const double cardHeight = (page.height() - dots(gapMm) * (arrangement.down - 1)) / arrangement.down;
    for (int index = 0; index < content.cards.size(); ++index) {
        const int onPage = index % perPage;
        if (index > 0 && onPage == 0)
            device.newPage();
        const QRectF area(page.left() + (onPage % arrangement.across) * (cardWidth + dots(gapMm)),
                page.top() + (onPage / arrangement.across) * (cardHeight + dots(gapMm)), cardWidth,
                cardHeight);
        paintCard(painter, area, content, index, dots);
    }
}

} // namespace BingoSheet
