#include "SearchUnit.h"

#include "current_codes.h"
#include "current_codes_text.h"
#include "germany_map.h"
#include "plate_answer.h"
#include "plate_register.h"
#include "plate_search.h"
#include "result_export.h"
#include "safe_save.h"
#include "search_result_model.h"
#include "ui_SearchUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

QPointer<TSearchForm> SearchForm;

TSearchForm::TSearchForm(QWidget* owner)
    : TForm(owner)
    , m_results(new SearchResultModel(this))
{
    Ui::TSearchForm definition;
    definition.setupUi(this);
    SearchLabel = definition.SearchLabel;
    SearchEdit = definition.SearchEdit;
    HintLabel = definition.HintLabel;
    ResultView = definition.ResultView;
    DetailsLabel = definition.DetailsLabel;
    AnswerPane = definition.AnswerPane;
    CodeLabel = definition.CodeLabel;
    PlaceLabel = definition.PlaceLabel;
    NoteLabel = definition.NoteLabel;
    TodayLabel = definition.TodayLabel;
    OriginLabel = definition.OriginLabel;
    MapView = definition.MapView;
    MapCaption = definition.MapCaption;
    StandLabel = definition.StandLabel;
    StandLabel->setText(CurrentCodes::standText(CurrentCodes::stand()));
    MenuBar = definition.MenuBar;
    PrintAction = definition.PrintAction;
    SaveAction = definition.SaveAction;
    CloseAction = definition.CloseAction;
    // A form is no main window: the layout puts the menu bar above its margins, where a window's menu is.
    definition.SearchLayout->setMenuBar(MenuBar);
    definition.FileMenu->setToolTipsVisible(true);

    ResultView->setModel(m_results);
    connect(ResultView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showAnswer(current); });
    QHeaderView* header = ResultView->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        // The first click on a column sorts it ascending, the next one descending.
        const bool same = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const Qt::SortOrder order = same && header->sortIndicatorOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        m_results->sort(column, order);
    });
    // The arrow and page keys in the field move through the results.
    SearchEdit->installEventFilter(this);
    // Tab into the note goes on to its first link.
    NoteLabel->installEventFilter(this);
    SearchEditChange(QString());
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::SearchEditChange(const QString& text)
{
    m_results->setQuery(text);
    showDetails({});
    ResultView->header()->setSortIndicatorShown(false);
    ResultView->resizeColumnToContents(SearchResultModel::CodeColumn);
    const int count = m_results->rowCount({});
    if (m_results->hasReadings())
        HintLabel->setText(QStringLiteral("Mögliche Lesarten des Kennzeichens:"));
    else if (m_results->nearMisses())
        HintLabel->setText(QStringLiteral("Meinten Sie ...?"));
    else if (count == 0)
        HintLabel->setText(QStringLiteral("Keine Treffer"));
    else
        HintLabel->setText(
                count == 1 ? QStringLiteral("1 Treffer") : QStringLiteral("%1 Treffer").arg(count));
    updateExportActions(count);
    // The first result is the answer until the user moves on; no result, no answer.
    if (count > 0)
        ResultView->setCurrentIndex(m_results->index(0, 0));
    else
        showAnswer({});
}

void TSearchForm::NoteLabelLinkActivate(const QString& link)
{
    const QString code = link.mid(link.indexOf(u':') + 1);
    const int row = m_results->resultRowOf(int(PlateRegister::codes().indexOf(code)), code);
    if (row >= 0) {
        ResultView->setCurrentIndex(m_results->index(row, 0));
        ResultView->scrollTo(ResultView->currentIndex());
        return;
    }
    // A code the results lack: a search for it lists it among the first.
    SearchEdit->setText(code);
    const int found = m_results->resultRowOf(int(PlateRegister::codes().indexOf(code)), code);
    if (found >= 0)
        ResultView->setCurrentIndex(m_results->index(found, 0));
}

void TSearchForm::showAnswer(const QModelIndex& current)
{
    const PlateSearch::Hit* hit = m_results->hit(current.row());
    AnswerPane->setVisible(hit);
    if (!hit)
        return;
    const CurrentCodes::Entry* today = hit->today < 0 ? nullptr : &CurrentCodes::entries()[hit->today];
    const auto known = [](QStringView code) {
        return PlateRegister::codes().contains(code) || CurrentCodes::indexOf(code) >= 0;
    };
    const PlateAnswer::Answer answer = PlateAnswer::answerFor(hit->row, today, known);
    CodeLabel->setText(answer.code);
    PlaceLabel->setText(answer.place);
    NoteLabel->setText(answer.note.html);
    NoteLabel->setVisible(!answer.note.html.isEmpty());
    TodayLabel->setText(answer.today.plain);
    OriginLabel->setText(PlateAnswer::underlined(answer.origin));
    // Underlining is lost on the ear: the description names the letters.
    OriginLabel->setAccessibleDescription(PlateAnswer::originInWords(answer.origin));
    OriginLabel->setVisible(!answer.origin.positions.isEmpty());
    QList<GermanyMap::Mark> marks;
    for (const Places::Point& place : answer.places)
        marks.append({place.name, place.latitude, place.longitude});
    MapView->setSubject(answer.stateCodes, marks, answer.nationwide);
}

void TSearchForm::ResultViewActivate(const QModelIndex& index)
{
    const PlateSearch::Hit* hit = m_results->hit(index.row());
    if (!hit)
        return;
    if (hit->row < 0) {
        // The main window's boxes hold the register only, so a code of today's list alone is described here.
        showDetails(CurrentCodes::detailsText(CurrentCodes::entries()[hit->today]) +
                    QStringLiteral(" Nur in der heutigen Liste, nicht im Register."));
        return;
    }
    showDetails({});
    Q_EMIT rowChosen(hit->row);
}

void TSearchForm::showDetails(const QString& text)
{
    DetailsLabel->setText(text);
    // The line takes room only while it says something.
    DetailsLabel->setVisible(!text.isEmpty());
}

void TSearchForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    SearchEdit->setFocus(Qt::ShortcutFocusReason);
    SearchEdit->selectAll();
}

void TSearchForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // Enter in the field takes the highlighted result; the list reports its own Enter as activated.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SearchEdit->hasFocus() &&
            ResultView->currentIndex().isValid()) {
        ResultViewActivate(ResultView->currentIndex());
        return;
    }
    TForm::keyPressEvent(event);
}

bool TSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SearchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(ResultView, event);
            return true;
        }
    }
    if (watched == NoteLabel && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The label takes the focus first and its links only with the next Tab; one Tab should do.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const bool back = reason == Qt::BacktabFocusReason;
            QCoreApplication::postEvent(
                    NoteLabel, new QKeyEvent(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                       back ? Qt::ShiftModifier : Qt::NoModifier));
        }
    }
    return TForm::eventFilter(watched, event);
}

namespace {

const QList<SafeSave::FileType>& resultFileTypes()
{
    static const QList<SafeSave::FileType> types{
            {QStringLiteral("PDF-Dokument"), QStringLiteral("pdf")},
            {QStringLiteral("CSV-Tabelle für Tabellenkalkulationen"), QStringLiteral("csv")},
    };
    return types;
}

} // namespace

void TSearchForm::updateExportActions(int rowCount)
{
    const bool any = rowCount > 0;
    PrintAction->setEnabled(any);
    SaveAction->setEnabled(any);
    PrintAction->setToolTip(any ? QString() : QStringLiteral("Keine Treffer: nichts zu drucken"));
    SaveAction->setToolTip(any ? QString() : QStringLiteral("Keine Treffer: nichts zu speichern"));
}

ResultExport::Table TSearchForm::resultTable() const
{
    const QString head = ResultExport::headLine(
            SearchEdit->text(), m_results->rowCount({}), CurrentCodes::standText(CurrentCodes::stand()));
    return ResultExport::tableOf(*m_results, head);
}

bool TSearchForm::saveResults(const QString& fileName, int type)
{
    const ResultExport::Table table = resultTable();
    const bool saved = SafeSave::writeAndReport(this, fileName, [&table, type](QIODevice& device) {
        if (type == 1) {
            const QByteArray data = ResultExport::csv(table);
            return device.write(data) == data.size();
        }
        return ResultExport::writePdf(table, device);
    });
    if (saved)
        m_saveFolder = QFileInfo(fileName).absolutePath();
    return saved;
}

void TSearchForm::SaveActionExecute()
{
    if (m_results->rowCount({}) == 0)
        return;
    // The documents folder to begin with, or the home folder where there is none.
    if (m_saveFolder.isEmpty() || !QFileInfo(m_saveFolder).isDir())
        m_saveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(m_saveFolder).isDir())
        m_saveFolder = QDir::homePath();
    // The query names the file, as far as it makes a file name anywhere.
    QString name = SearchEdit->text().simplified();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|]+)")), QStringLiteral("-"));
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("Kennzeichen");
    const SafeSave::Target target = SafeSave::askTarget(this, QStringLiteral("Treffer speichern unter"),
            QDir(m_saveFolder).filePath(name + QStringLiteral(".pdf")), resultFileTypes());
    if (!target.fileName.isEmpty())
        saveResults(target.fileName, target.type);
}

void TSearchForm::printResults(const ResultExport::Table& table, QPrinter* printer)
{
    if (ResultExport::paint(table, *printer) && printer->printerState() != QPrinter::Error)
        return;
    const QString name = printer->outputFormat() == QPrinter::PdfFormat
                                 ? QDir::toNativeSeparators(printer->outputFileName())
                                 : printer->printerName();
    const QString which =
            name.isEmpty() ? QStringLiteral("Der Drucker") : QStringLiteral("Der Drucker „%1“").arg(name);
    QMessageBox::warning(this, QStringLiteral("Drucken nicht möglich"),
            which + QStringLiteral(
                            " hat die Seiten nicht angenommen. Prüfen Sie, ob er bereit ist, und versuchen "
                            "Sie es noch einmal; die Liste bleibt, wie sie ist."));
}

void TSearchForm::PrintActionExecute()
{
    if (m_results->rowCount({}) == 0)
        return;
    const ResultExport::Table table = resultTable();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ResultExport::pageLayout());
    printer.setDocName(table.headLine);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Druckvorschau: %1").arg(table.headLine));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, &table](QPrinter* target) { printResults(table, target); });
    preview.exec();
}
