#include "MainUnit.h"

#include "SearchUnit.h"
#include "infobox_unit.h"
#include "plate_register.h"
#include "seen_collection.h"
#include "tapplication.h"
#include "tcombobox.h"
#include "ui_MainUnit.h"

#include <QAction>

QPointer<TForm1> Form1;

TForm1::TForm1(QWidget* owner)
    : TForm(owner)
{
    Ui::TForm1 definition;
    definition.setupUi(this);
    GroupBox1 = definition.GroupBox1;
    GroupBox2 = definition.GroupBox2;
    kennzeichenCB = definition.kennzeichenCB;
    OrtCB = definition.OrtCB;
    BitBtn1 = definition.BitBtn1;
    BitBtn2 = definition.BitBtn2;

    // The boxes' positions are the register's rows: both lists in register order, unsorted.
    kennzeichenCB->setItems(PlateRegister::codes());
    OrtCB->setItems(PlateRegister::places());

    // A screen reader in one box hears what the other box shows.
    connect(kennzeichenCB, &TComboBox::textShown, OrtCB, &QWidget::setAccessibleDescription);
    connect(OrtCB, &TComboBox::textShown, kennzeichenCB, &QWidget::setAccessibleDescription);
    kennzeichenCB->setAccessibleDescription(OrtCB->text());
    OrtCB->setAccessibleDescription(kennzeichenCB->text());
    // The definition holds one shortcut per action; Ctrl+F is the second way to search.
    definition.SearchAction->setShortcuts({definition.SearchAction->shortcut(), QKeySequence::Find});
}

void TForm1::FormCreate(QObject*)
{
    kennzeichenCB->setText(QStringLiteral("Kennzeichen"));
    OrtCB->setText(QStringLiteral("Ort"));
}

void TForm1::kennzeichenCBChange(QObject*)
{
    OrtCB->setItemIndex(kennzeichenCB->itemIndex());
}

void TForm1::OrtCBChange(QObject*)
{
    kennzeichenCB->setItemIndex(OrtCB->itemIndex());
}

void TForm1::BitBtn2Click(QObject*)
{
    // Shows the info box; one already open stays as it is, not even raised.
    AboutBox->setVisible(true);
}

void TForm1::SearchActionExecute()
{
    if (!SearchForm) {
        Application->CreateForm(SearchForm);
        connect(SearchForm, &TSearchForm::rowChosen, this, &TForm1::showRow);
        SearchForm->setCollection(m_collection);
    }
    SearchForm->show();
    SearchForm->raise();
    SearchForm->activateWindow();
}

void TForm1::setCollection(SeenCollection* collection)
{
    m_collection = collection;
    if (SearchForm)
        SearchForm->setCollection(collection);
}

void TForm1::showRow(int row)
{
    kennzeichenCB->setItemIndex(row);
    OrtCB->setItemIndex(row);
    raise();
    activateWindow();
}
