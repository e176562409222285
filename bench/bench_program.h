#pragma once

// What the benchmarks of the program's own windows share: the main window, made as the start-up sequence
// makes it (handed its search window's and its quiz's sources), shown and activated.

#include "MainUnit.h"
#include "QuizUnit.h"
#include "SearchUnit.h"
#include "tapplication.h"

inline void showMainWindow()
{
    Application->setTitle(QStringLiteral("Tafelweiser"));
    Application->CreateForm(Form1);
    Form1->setSearchWindowSource(createSearchForm);
    Form1->setQuizWindowSource(createQuizForm);
    Form1->show();
    Form1->activateWindow();
}
