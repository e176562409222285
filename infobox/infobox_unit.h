#pragma once

#include "tform.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The info box: the maker's logo and credit line, a web link and a mail
// link. Created hidden at start-up and only shown and hidden afterwards.
// Enter presses OK wherever the focus is, and each showing starts on OK.
// Layout, texts and event bindings come from infobox_unit.ui.
class TAboutBox : public TForm {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner = nullptr);
    ~TAboutBox() override;

public Q_SLOTS:
    void Label1Click(QObject* Sender);
    void Label2Click(QObject* Sender);
    void OKButtonClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const std::unique_ptr<Ui::TAboutBox> ui;
};

// Empty before the start-up sequence creates the box and again once it is destroyed.
extern QPointer<TAboutBox> AboutBox;
