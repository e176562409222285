#include "SearchUnit.h"

#include "current_codes.h"
#include "current_codes_text.h"
#include "germany_map.h"
#include "plate_answer.h"
#include "plate_register.h"
#include "plate_search.h"
#include "search_result_model.h"
#include "seen_collection.h"
#include "ui_SearchUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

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
    SeenCheck = definition.SeenCheck;
    PlaceLabel = definition.PlaceLabel;
    NoteLabel = definition.NoteLabel;
    TodayLabel = definition.TodayLabel;
    OriginLabel = definition.OriginLabel;
    MapView = definition.MapView;
    MapCaption = definition.MapCaption;
    StandLabel = definition.StandLabel;
    SavedLabel = definition.SavedLabel;
    SeenAction = definition.SeenAction;
    UndoSeenAction = definition.UndoSeenAction;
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
    // Typing after a marking gives Ctrl+Z back to the field.
    connect(SearchEdit, &QLineEdit::textEdited, this, [this] { m_markedSinceEdit = false; });
    SearchEditChange(QString());
    setCollection(nullptr);
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::setCollection(SeenCollection* collection)
{
    if (m_collection)
        disconnect(m_collection, nullptr, this, nullptr);
    m_collection = collection;
    m_markings.clear();
    m_results->setCollection(collection);
    SeenCheck->setVisible(collection);
    SeenAction->setEnabled(collection);
    UndoSeenAction->setEnabled(false);
    if (collection) {
        connect(collection, &SeenCollection::changed, this, &TSearchForm::showSeen);
        connect(collection, &SeenCollection::stateChanged, this, &TSearchForm::showSaved);
    }
    showSeen();
    showSaved();
}

void TSearchForm::SeenActionExecute()
{
    const PlateSearch::Hit* hit = m_results->hit(ResultView->currentIndex().row());
    if (!m_collection || !hit) {
        showSeen();
        return;
    }
    const QString code = SearchResultModel::codeOf(*hit);
    const QDate before = m_collection->firstSeen(code);
    m_collection->setSeen(code, before.isValid() ? QDate() : QDate::currentDate());
    m_markings.append({code, before});
    m_markedSinceEdit = true;
    UndoSeenAction->setEnabled(true);
    showSeen();
    if (m_collection->state() == SeenCollection::State::Blocked)
        offerNewCollection();
}

void TSearchForm::UndoSeenActionExecute()
{
    if (!m_collection || m_markings.isEmpty())
        return;
    const Marking last = m_markings.takeLast();
    m_collection->setSeen(last.code, last.before);
    UndoSeenAction->setEnabled(!m_markings.isEmpty());
    showSeen();
}

void TSearchForm::showSeen()
{
    const PlateSearch::Hit* hit = m_results->hit(ResultView->currentIndex().row());
    SeenCheck->setChecked(m_collection && hit && m_collection->isSeen(SearchResultModel::codeOf(*hit)));
}

void TSearchForm::showSaved()
{
    const QString text = m_collection ? m_collection->stateText() : QString();
    SavedLabel->setText(text);
    // The line takes room only while it says something.
    SavedLabel->setVisible(!text.isEmpty());
}

void TSearchForm::offerNewCollection()
{
    if (m_offeredNewCollection)
        return;
    m_offeredNewCollection = true;
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Sammlung"), m_collection->stateText(),
            QMessageBox::Yes | QMessageBox::No, this);
    question.setInformativeText(
            QStringLiteral("Soll die Datei unter einem Namen mit dem heutigen Datum aufbewahrt und eine neue "
                           "Sammlung mit den Markierungen dieser Sitzung begonnen werden? Sonst bleiben die "
                           "Markierungen nur, solange das Programm läuft."));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("&Neue Sammlung beginnen"));
    question.button(QMessageBox::No)->setText(QStringLiteral("&Datei lassen, wie sie ist"));
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes || !m_collection)
        return;
    const QString kept = m_collection->startNew();
    if (!kept.isEmpty())
        QMessageBox::information(this, QStringLiteral("Sammlung"),
                QStringLiteral("Die alte Datei ist als „%1“ aufbewahrt.")
                        .arg(QDir::toNativeSeparators(kept)));
}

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
    showSeen();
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
    // The field claims Ctrl+Z for its own typing; right after a marking, it goes to the window's undo.
    if (watched == SearchEdit && event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && m_markedSinceEdit &&
            !m_markings.isEmpty()) {
        event->ignore();
        return true;
    }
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
