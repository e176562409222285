#pragma once

#include "tform.h"

#include <QPointer>

#include <functional>
#include <memory>

class TQuizForm;
class TSearchForm;

namespace Ui {
class TForm1;
}

// The main window: a code box and a place box that always show the same
// register row, a close button and an info button. Layout, texts and event
// bindings come from MainUnit.ui.
class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // What the window shows but does not make, handed over by whoever makes the windows: the info box, and
    // where the search window and the quiz come from on their first use (so that start-up does not pay for
    // them).
    void setInfoBox(TForm* box) { m_infoBox = box; }
    void setSearchWindowSource(std::function<TSearchForm*()> source)
    {
        m_searchWindowSource = std::move(source);
    }
    void setQuizWindowSource(std::function<TQuizForm*()> source) { m_quizWindowSource = std::move(source); }

public Q_SLOTS:
    void FormCreate(QObject* Sender);
    void kennzeichenCBChange(QObject* Sender);
    void OrtCBChange(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void SearchActionExecute();
    void QuizActionExecute();
    // Shows register row `row` in both boxes, as a write from code: no change events, and brings
    // the window to the front. The search window's rowChosen ends here.
    void showRow(int row);

private:
    const std::unique_ptr<Ui::TForm1> ui;
    QPointer<TForm> m_infoBox;
    std::function<TSearchForm*()> m_searchWindowSource;
    QPointer<TSearchForm> m_searchWindow;
    std::function<TQuizForm*()> m_quizWindowSource;
    QPointer<TQuizForm> m_quizWindow;
};

// Empty before the start-up sequence creates the window and again once it is destroyed.
extern QPointer<TForm1> Form1;
