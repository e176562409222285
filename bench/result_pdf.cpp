// The whole register as a PDF, as "Speichern unter ..." writes it, against a floor: the same rows as a plain
// QTextDocument table printed to a QPdfWriter. Both start from the rows' texts and end with the PDF's bytes
// in memory, so the disk is not timed; they alternate, after a warm-up round each, and the medians count.
//
// usage: bench_result_pdf [RUNS]
// Prints one row of bench/run.sh's Markdown table.
#include "current_codes.h"
#include "plate_register.h"
#include "result_export.h"
#include "search_result_model.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray programPdf(const ResultExport::Table& table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ResultExport::writePdf(table, buffer);
    return buffer.data();
}

QByteArray floorPdf(const ResultExport::Table& table)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertBlock();
    cursor.insertText(table.headLine);
    QTextTable* grid = cursor.insertTable(int(table.rows.size()) + 1, int(table.header.size()));
    for (int column = 0; column < table.header.size(); ++column)
        grid->cellAt(0, column).firstCursorPosition().insertText(table.header[column]);
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < table.rows[row].size(); ++column)
            grid->cellAt(row + 1, column).firstCursorPosition().insertText(table.rows[row][column]);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(ResultExport::pageLayout());
    document.print(&writer);
    return buffer.data();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    SearchResultModel model(
            PlateSearch::Index(PlateRegister::codes(), PlateRegister::places(), CurrentCodes::entries()));
    model.setQuery(QString());
    ResultExport::Table table = ResultExport::tableOf(model,
            ResultExport::headLine(QString(), PlateRegister::rowCount(), QStringLiteral("Stand: heute")));
    // The register's rows come first; today's other codes after them are not the register.
    table.rows.resize(PlateRegister::rowCount());

    std::vector<double> program;
    std::vector<double> floor;
    qsizetype programBytes = 0;
    for (int round = -1; round < runs; ++round) {
        QElapsedTimer clock;
        clock.start();
        programBytes = programPdf(table).size();
        const double programMs = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const qsizetype floorBytes = floorPdf(table).size();
        const double floorMs = double(clock.nsecsElapsed()) / 1e6;
        if (programBytes == 0 || floorBytes == 0) {
            std::fprintf(stderr, "result_pdf: a PDF came out empty\n");
            return 1;
        }
        if (round >= 0) {
            program.push_back(programMs);
            floor.push_back(floorMs);
        }
    }
    const double ratio = median(program) / median(floor);
    std::printf("| The whole register (%d rows) as a PDF, %lld KB (median of %d, min-max) | %.1f ms "
                "(%.1f-%.1f) | "
                "the same rows as a plain `QTextDocument` table to a `QPdfWriter` %.1f ms (%.1f-%.1f) | "
                "program / floor <= 1.5 | %.2f, %s |\n",
            int(table.rows.size()), static_cast<long long>(programBytes / 1024), runs, median(program),
            *std::min_element(program.begin(), program.end()),
            *std::max_element(program.begin(), program.end()), median(floor),
            *std::min_element(floor.begin(), floor.end()), *std::max_element(floor.begin(), floor.end()),
            ratio, ratio <= 1.5 ? "met" : "**not met**");
    return 0;
}
