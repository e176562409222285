#include "SearchUnit.h"

#include "current_codes.h"
#include "current_codes_text.h"
#include "germany_map.h"
#include "plate_answer.h"
#include "plate_register.h"
#include "plate_search.h"
#include "search_result_model.h"
#include "ui_SearchUnit.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>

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
    MapView->setSubject(answer.stateCodes, answer.places, answer.nationwide);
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
