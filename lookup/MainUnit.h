#pragma once

#include "tform.h"

#include <QPointer>

#include <memory>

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

public Q_SLOTS:
    void FormCreate(QObject* Sender);
    void kennzeichenCBChange(QObject* Sender);
    void OrtCBChange(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void SearchActionExecute();
    // Shows register row `row` in both boxes, as a write from code: no change events, and brings
    // the window to the front. The search window's rowChosen ends here.
    void showRow(int row);

private:
    const std::unique_ptr<Ui::TForm1> ui;
};

// Empty before the start-up sequence creates the window and again once it is destroyed.
extern QPointer<TForm1> Form1;
