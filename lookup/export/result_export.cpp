#include "result_export.h"

#include "csv_writer.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace ResultExport {

QString headLine(const QString& query, int rowCount, const QString& standText)
{
    const QString trimmed = query.simplified();
    const QString what = trimmed.isEmpty() ? QStringLiteral("Alle Kennzeichen")
                                           : QStringLiteral("Suche „%1“").arg(trimmed);
    const QString count =
            rowCount == 1 ? QStringLiteral("1 Treffer") : QStringLiteral("%1 Treffer").arg(rowCount);
    return standText.isEmpty() ? QStringLiteral("%1 · %2").arg(what, count)
                               : QStringLiteral("%1 · %2 · %3").arg(what, count, standText);
}

Table tableOf(const QAbstractItemModel& model, const QString& headLine)
{
    Table table;
    table.headLine = headLine;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.header.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const int rows = model.rowCount();
    table.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(model.index(row, column).data(Qt::DisplayRole).toString());
        table.rows.append(cells);
    }
    return table;
}

QByteArray csv(const Table& table)
{
    CsvWriter writer(table.header);
    for (const QStringList& row : table.rows)
        writer.addRow(row);
    return writer.data();
}

QPageLayout pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
            QPageLayout::Millimeter);
}

namespace {

// A cell's text broken into lines of its column's width; a word longer than the column breaks anywhere, so
// nothing runs into the next column or off the page.
class Cell {
public:
    Cell(const QString& text, const QFont& font, QPaintDevice* device, qreal width)
        : m_layout(text, font, device)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }
    qreal height() const { return m_height; }
    void draw(QPainter& painter, QPointF at) const { m_layout.draw(&painter, at); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

struct Row {
    std::vector<std::unique_ptr<Cell>> cells;
    qreal height = 0;
};

} // namespace

bool paint(const Table& table, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device's own units: a PDF at 1200 dpi and a printer at 600 dpi get the same page.
    const qreal dpi = device.logicalDpiY();
    const QRectF page(
            QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(device.logicalDpiX()).size()));
    const qreal millimetre = dpi / 25.4;
    const qreal padding = 1.2 * millimetre;

    QFont body(QStringLiteral("DejaVu Sans"));
    body.setStyleHint(QFont::SansSerif);
    body.setPointSizeF(9.5);
    // Without shaping Latin text keeps its letters: an "ff" ligature would make "Treffer" unfindable in the
    // PDF and garble it when copied out.
    body.setStyleStrategy(QFont::PreferNoShaping);
    body = QFont(body, &device);
    QFont bold = body;
    bold.setBold(true);
    QFont head = bold;
    head.setPointSizeF(12);
    QFont foot = body;
    foot.setPointSizeF(8.5);

    // The code column as wide as its widest entry; the others share the rest by how much text they hold.
    const int columns = int(table.header.size());
    std::vector<qreal> widths(columns, 0);
    if (columns > 0) {
        const QFontMetricsF bodyMetrics(body, &device);
        const QFontMetricsF boldMetrics(bold, &device);
        std::vector<qreal> amount(columns, 0);
        for (int column = 0; column < columns; ++column)
            amount[column] = boldMetrics.horizontalAdvance(table.header[column]);
        qreal first = amount[0];
        for (const QStringList& row : table.rows) {
            for (int column = 0; column < columns && column < row.size(); ++column) {
                const qreal advance = bodyMetrics.horizontalAdvance(row[column]);
                if (column == 0)
                    first = std::max(first, advance);
                else
                    amount[column] += advance;
            }
        }
        widths[0] = std::min(first + 2 * padding, page.width() / 4);
        qreal rest = 0;
        for (int column = 1; column < columns; ++column)
            rest += amount[column];
        for (int column = 1; column < columns; ++column) {
            // No column narrower than a sixth of the page, however little it holds.
            const qreal share = rest > 0 ? amount[column] / rest : 1.0 / (columns - 1);
            widths[column] = std::max(share, 1.0 / 6) * (page.width() - widths[0]);
        }
        qreal total = 0;
        for (int column = 1; column < columns; ++column)
            total += widths[column];
        for (int column = 1; column < columns; ++column)
            widths[column] *= (page.width() - widths[0]) / total;
    }

    const auto layoutRow = [&](const QStringList& texts, const QFont& font) {
        Row row;
        for (int column = 0; column < columns; ++column) {
            row.cells.push_back(std::make_unique<Cell>(column < texts.size() ? texts[column] : QString(),
                    font, &device, widths[column] - 2 * padding));
            row.height = std::max(row.height, row.cells.back()->height());
        }
        row.height += 2 * padding;
        return row;
    };
    const Row headerRow = layoutRow(table.header, bold);
    std::vector<Row> rows;
    rows.reserve(table.rows.size());
    for (const QStringList& texts : table.rows)
        rows.push_back(layoutRow(texts, body));

    const Cell headCell(table.headLine, head, &device, page.width());
    const qreal headHeight = headCell.height() + 3 * millimetre;
    const qreal footHeight = QFontMetricsF(foot, &device).height() + 4 * millimetre;
    const qreal bodyTop = headHeight + headerRow.height;
    const qreal bodyBottom = page.height() - footHeight;

    // Which rows go on which page: as many as fit, and at least one, so a long list always ends.
    std::vector<int> pageStarts{0};
    qreal y = bodyTop;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (y + rows[i].height > bodyBottom && i > pageStarts.back()) {
            pageStarts.push_back(i);
            y = bodyTop;
        }
        y += rows[i].height;
    }
    const int pageCount = int(pageStarts.size());

    const QPen rule(QColor(0x80, 0x80, 0x80), 0.2 * millimetre);
    const QPen faintRule(QColor(0xc8, 0xc8, 0xc8), 0.1 * millimetre);
    const auto drawRow = [&](const Row& row, qreal top) {
        qreal x = 0;
        for (int column = 0; column < columns; ++column) {
            row.cells[column]->draw(painter, QPointF(x + padding, top + padding));
            x += widths[column];
        }
    };
    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        if (pageIndex > 0 && !device.newPage())
            return false;
        painter.setPen(Qt::black);
        headCell.draw(painter, page.topLeft());
        drawRow(headerRow, headHeight);
        painter.setPen(rule);
        painter.drawLine(QPointF(0, bodyTop), QPointF(page.width(), bodyTop));
        const int end = pageIndex + 1 < pageCount ? pageStarts[pageIndex + 1] : int(rows.size());
        qreal top = bodyTop;
        for (int i = pageStarts[pageIndex]; i < end; ++i) {
            painter.setPen(Qt::black);
            drawRow(rows[i], top);
            top += rows[i].height;
            painter.setPen(faintRule);
            painter.drawLine(QPointF(0, top), QPointF(page.width(), top));
        }
        painter.setPen(Qt::black);
        painter.setFont(foot);
        painter.drawText(QRectF(0, page.height() - footHeight, page.width(), footHeight),
                Qt::AlignHCenter | Qt::AlignBottom,
                QStringLiteral("Seite %1 von %2").arg(pageIndex + 1).arg(pageCount));
    }
    return painter.end();
}

bool writePdf(const Table& table, QIODevice& device)
{
    QPdfWriter writer(&device);
    writer.setPageLayout(pageLayout());
    writer.setTitle(table.headLine);
    writer.setCreator(QStringLiteral("Tafelweiser"));
    return paint(table, writer);
}

} // namespace ResultExport
