#pragma once

#include "tform.h"

#include <QPointer>

class SeenCollection;
class TBitBtn;
class TComboBox;
class TGroupBox;

// The main window: a code box and a place box that always show the same
// register row, a close button and an info button. Layout, texts and event
// bindings come from MainUnit.ui.
class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner = nullptr);

    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    TComboBox* kennzeichenCB;
    TComboBox* OrtCB;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    // The user's collection of seen codes, for the search window; owned by whoever made the window.
    void setCollection(SeenCollection* collection);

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
    QPointer<SeenCollection> m_collection;
};

// Empty before the start-up sequence creates the window and again once it is destroyed.
extern QPointer<TForm1> Form1;
