#pragma once

#include "tform.h"

#include <QPointer>

#include <memory>

class QModelIndex;
class SearchResultModel;
class TBingoForm;

namespace Ui {
class TSearchForm;
}

// The search window: every register row that matches a code, any word of a
// label or of what the code means today, an umlaut-free spelling or a whole
// plate, live as the user types, and the codes of today's list that the
// register lacks. Enter or a double-click on a register row reports it with
// rowChosen, for the main window to show; a code of today's list alone is
// described in the window itself. Beside the results, a pane says in words
// what the current result's code meant then and means now.
// Created on first use, then only hidden and shown; Escape hides it.
class TSearchForm : public TForm {
    Q_OBJECT

public:
    explicit TSearchForm(QWidget* owner = nullptr);
    ~TSearchForm() override;

Q_SIGNALS:
    // The user chose register row `row` (Enter or a double-click).
    void rowChosen(int row);

public Q_SLOTS:
    void SearchEditChange(const QString& text);
    void ResultViewActivate(const QModelIndex& index);
    // A code of the note ("code:UM") selects that code's row.
    void NoteLabelLinkActivate(const QString& link);
    // A state picked on the map lists its codes, as its name typed would.
    void MapViewStateActivate(const QString& stateCode);
    // The line under the map names the places it could only number.
    void MapViewLegendChange(const QString& legend);
    // "Kennzeichen-Bingo ...": the bingo dialog, made on first use and kept with this window.
    void BingoActionExecute();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showDetails(const QString& text);
    // The pane follows the current result.
    void showAnswer(const QModelIndex& current);

    const std::unique_ptr<Ui::TSearchForm> ui;
    SearchResultModel* m_results;
    TBingoForm* m_bingo = nullptr;
};

// Empty until the search window is first used, and again once it is destroyed.
extern QPointer<TSearchForm> SearchForm;

// The search window, which the application object makes on the first call: what the start-up sequence hands
// the main window as its search window's source.
TSearchForm* createSearchForm();
