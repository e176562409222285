// Keystrokes: the selection box model over the real register, and the whole
// widget path of the main window on the offscreen platform, from a key event
// in one box until both boxes have repainted with the new row.
//
// Each model case restores its starting state inside the timed loop with a
// write from code (setText, setItemIndex), which costs a few nanoseconds and
// keeps the measured operation the one a user's key runs.

#include "MainUnit.h"
#include "SearchUnit.h"
#include "bench_program.h"
#include "plate_register.h"
#include "selection_box.h"
#include "tapplication.h"
#include "tcombobox.h"
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>

namespace {

struct List {
    const char* name;
    const QStringList& (*items)();
};

const List lists[] = {{"code", &PlateRegister::codes}, {"place", &PlateRegister::places}};

// The shortest prefix whose first match is the lowest row any prefix can reach first:
// every row above it is scanned and refused before the hit.
QString worstPrefix(const SelectionBox& box)
{
    for (int row = box.count() - 1; row >= 0; --row) {
        const QString& item = box.items()[row];
        for (qsizetype length = 1; length <= item.size(); ++length) {
            const QString prefix = item.left(length);
            if (box.findPrefix(prefix) == row)
                return prefix;
        }
    }
    return {};
}

// A character that completes nothing after `prefix`.
QString deadEnd(const SelectionBox& box, const QString& prefix)
{
    for (const QString& candidate : {QStringLiteral("9"), QStringLiteral("#"), QStringLiteral("~")}) {
        if (box.findPrefix(prefix + candidate) < 0)
            return candidate;
    }
    return {};
}

// The field after the user typed the first letter of `row`: the row shown, its rest highlighted.
void typedFirstLetter(SelectionBox& box, int row)
{
    box.setItemIndex(row);
    box.setEditSelection(int(box.text().size()), 1);
}

void registerModelCases(const List& list)
{
    const auto add = [&](const char* what, std::function<void(benchmark::State&)> body) {
        benchmark::RegisterBenchmark(
                ("model/" + std::string(list.name) + "/" + what).c_str(), std::move(body))
                ->Unit(benchmark::kNanosecond);
    };

    add("complete_first_letter", [list](benchmark::State& state) {
        SelectionBox box(list.items());
        const QString letter = box.items()[box.count() / 2].left(1);
        box.findPrefix(letter);
        for (auto _ : state) {
            box.setText(QString());
            benchmark::DoNotOptimize(box.typeCharacter(letter));
        }
        if (box.itemIndex() < 0)
            state.SkipWithError("the letter completed nothing");
    });

    add("no_match", [list](benchmark::State& state) {
        SelectionBox box(list.items());
        const int row = box.count() / 2;
        const QString character = deadEnd(box, box.items()[row].left(1));
        for (auto _ : state) {
            typedFirstLetter(box, row);
            benchmark::DoNotOptimize(box.typeCharacter(character));
        }
        if (box.itemIndex() != -1)
            state.SkipWithError("the character matched a row");
    });

    add("backspace", [list](benchmark::State& state) {
        SelectionBox box(list.items());
        const int row = box.count() / 2;
        for (auto _ : state) {
            typedFirstLetter(box, row);
            benchmark::DoNotOptimize(box.backspace());
        }
        if (box.text().size() != 1)
            state.SkipWithError("backspace did not remove the completion");
    });

    add("worst_last_row", [list](benchmark::State& state) {
        SelectionBox box(list.items());
        const QString prefix = worstPrefix(box);
        const QString typed = prefix.chopped(1);
        const QString last = prefix.right(1);
        const int expected = box.findPrefix(prefix);
        for (auto _ : state) {
            box.setText(typed);
            benchmark::DoNotOptimize(box.typeCharacter(last));
        }
        if (box.itemIndex() != expected)
            state.SkipWithError("the worst prefix did not land on its row");
        state.SetLabel(QStringLiteral("\"%1\" -> row %2").arg(prefix).arg(expected).toStdString());
    });
}

// Counts the paints of both boxes' fields, to prove the measured key repainted them.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The field widget itself, to count its paints; the box hands out only a read-only view of it.
QLineEdit* fieldOf(TComboBox* box)
{
    return box->findChild<QLineEdit*>();
}

struct WidgetCase {
    const char* name;
    // Which box gets the key, and the field it holds before the key.
    // The box by its object name in the main window.
    const char* box;
    bool listOpen;
    QString typed;
    char key;
};

void registerWidgetCase(const WidgetCase& widgetCase)
{
    benchmark::RegisterBenchmark(("widget/" + std::string(widgetCase.name)).c_str(),
            [widgetCase](benchmark::State& state) {
                TComboBox* box = Form1->findChild<TComboBox*>(QLatin1StringView(widgetCase.box));
                TComboBox* other = Form1->findChild<TComboBox*>(box->objectName() == u"kennzeichenCB"
                                                                        ? QStringLiteral("OrtCB")
                                                                        : QStringLiteral("kennzeichenCB"));
                box->setFocus(Qt::TabFocusReason);
                PaintCounter counter;
                fieldOf(box)->installEventFilter(&counter);
                fieldOf(other)->installEventFilter(&counter);
                const auto reset = [&] {
                    other->setItemIndex(-1);
                    box->setText(widgetCase.typed);
                    if (widgetCase.listOpen)
                        box->showPopup();
                    else
                        box->hidePopup();
                    QCoreApplication::processEvents();
                };
                int expected = -1;
                bool repainted = true;
                for (auto _ : state) {
                    state.PauseTiming();
                    reset();
                    counter.paints = 0;
                    QWindow* target = QGuiApplication::focusWindow();
                    state.ResumeTiming();
                    // The window system's route: focus window, popup or focus widget, the box; then
                    // the event loop runs until the repaints are done.
                    QTest::keyPress(target, widgetCase.key);
                    state.PauseTiming();
                    repainted = repainted && counter.paints >= 2;
                    expected = box->itemIndex();
                    QTest::keyRelease(QGuiApplication::focusWindow(), widgetCase.key);
                    state.ResumeTiming();
                }
                fieldOf(box)->removeEventFilter(&counter);
                fieldOf(other)->removeEventFilter(&counter);
                if (expected < 0 || other->itemIndex() != expected ||
                        fieldOf(other)->text() != other->items()[expected])
                    state.SkipWithError("the other box does not show the new row");
                else if (!repainted)
                    state.SkipWithError("the boxes were not repainted");
                else
                    state.SetLabel(QStringLiteral("row %1").arg(expected).toStdString());
                box->hidePopup();
                QCoreApplication::processEvents();
            })
            ->Unit(benchmark::kMicrosecond);
}

// A selection change in the search window: from the key in the search field that moves to the next result
// until the answer pane has repainted with that row's code. Alternates Down and Up, so each key changes the
// row.
void registerPaneCase()
{
    benchmark::RegisterBenchmark("pane/selection_change", [](benchmark::State& state) {
        // The library may call a case more than once; each call opens the window from the main window.
        Form1->activateWindow();
        QCoreApplication::processEvents();
        QTest::keyClick(Form1->windowHandle(), Qt::Key_F3);
        QCoreApplication::processEvents();
        if (!SearchForm || !SearchForm->isVisible()) {
            state.SkipWithError("F3 did not open the search window");
            return;
        }
        auto* edit = SearchForm->findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
        auto* view = SearchForm->findChild<QTreeView*>(QStringLiteral("ResultView"));
        auto* codeLabel = SearchForm->findChild<QLabel*>(QStringLiteral("CodeLabel"));
        edit->setText(QStringLiteral("kreis"));
        QCoreApplication::processEvents();
        if (QGuiApplication::focusWindow() != SearchForm->windowHandle()) {
            state.SkipWithError("the search window is not active");
            return;
        }
        QWindow* window = SearchForm->windowHandle();
        PaintCounter counter;
        codeLabel->installEventFilter(&counter);
        bool down = true;
        bool followed = true;
        bool repainted = true;
        for (auto _ : state) {
            state.PauseTiming();
            counter.paints = 0;
            const int row = view->currentIndex().row();
            const Qt::Key key = down ? Qt::Key_Down : Qt::Key_Up;
            state.ResumeTiming();
            QTest::keyPress(window, key);
            QCoreApplication::processEvents();
            state.PauseTiming();
            const QModelIndex now = view->currentIndex();
            followed = followed && now.row() == row + (down ? 1 : -1) &&
                       codeLabel->text() == now.siblingAtColumn(0).data().toString();
            repainted = repainted && counter.paints >= 1;
            QTest::keyRelease(window, key);
            down = !down;
            state.ResumeTiming();
        }
        codeLabel->removeEventFilter(&counter);
        if (!followed)
            state.SkipWithError("the pane did not follow the selection");
        else if (!repainted)
            state.SkipWithError("the pane was not repainted");
        SearchForm->hide();
        QCoreApplication::processEvents();
    })->Unit(benchmark::kMicrosecond);
}

// The quiz: from Enter in the answer field until the verdict has been painted, and from Enter on the verdict
// until the next question has been painted. Rounds of thirty "Kennzeichen -> Ort" questions over all of
// Germany, from a fixed number; a round at its end starts again, outside the timing.
void registerQuizCase(const char* name, bool toVerdict)
{
    benchmark::RegisterBenchmark(name, [toVerdict](benchmark::State& state) {
        Form1->QuizActionExecute();
        QCoreApplication::processEvents();
        if (!QuizForm || QGuiApplication::focusWindow() != QuizForm->windowHandle()) {
            state.SkipWithError("the quiz did not open as the active window");
            return;
        }
        QuizForm->setSeed(2026);
        QWindow* window = QuizForm->windowHandle();
        auto* pages = QuizForm->findChild<QStackedWidget*>(QStringLiteral("Pages"));
        auto* field = QuizForm->findChild<QLineEdit*>(QStringLiteral("AnswerEdit"));
        auto* verdict = QuizForm->findChild<QLabel*>(QStringLiteral("VerdictLabel"));
        auto* question = QuizForm->findChild<QLabel*>(QStringLiteral("QuestionLabel"));
        auto* start = QuizForm->findChild<QPushButton*>(QStringLiteral("StartButton"));
        auto* count = QuizForm->findChild<QSpinBox*>(QStringLiteral("CountSpin"));
        count->setValue(count->maximum());
        PaintCounter counter;
        QLabel* watched = toVerdict ? verdict : question;
        watched->installEventFilter(&counter);
        bool shown = true;
        for (auto _ : state) {
            state.PauseTiming();
            // Back to where the timed key begins: a question waiting for its answer, or the verdict of one
            // that is not the round's last, so that Enter shows a question.
            const auto restart = [&] {
                pages->setCurrentIndex(0);
                start->click();
            };
            if (pages->currentIndex() != 1)
                restart();
            const bool answered = !verdict->text().isEmpty();
            if (toVerdict && answered) {
                if (QuizForm->currentQuestion() + 1 >= QuizForm->round().size())
                    restart();
                else
                    QuizForm->NextButtonClick();
            }
            if (!toVerdict) {
                if (QuizForm->currentQuestion() + 1 >= QuizForm->round().size())
                    restart();
                if (verdict->text().isEmpty())
                    QuizForm->AnswerButtonClick();
            }
            // The round's own answer, typed beforehand: the key timed is Enter alone.
            if (toVerdict)
                field->setText(
                        QuizForm->pool()[QuizForm->round()[QuizForm->currentQuestion()].subject].places.value(
                                0));
            QCoreApplication::processEvents();
            counter.paints = 0;
            const QString before = watched->text();
            state.ResumeTiming();
            QTest::keyPress(window, Qt::Key_Return);
            QCoreApplication::processEvents();
            state.PauseTiming();
            shown = shown && counter.paints >= 1 &&
                    (toVerdict ? !verdict->text().isEmpty()
                               : watched->text() != before || pages->currentIndex() != 1);
            QTest::keyRelease(window, Qt::Key_Return);
            state.ResumeTiming();
        }
        watched->removeEventFilter(&counter);
        if (!shown)
            state.SkipWithError(toVerdict ? "the verdict was not shown" : "the next question was not shown");
        QuizForm->hide();
        QCoreApplication::processEvents();
    })->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Widgets draw into memory, so the figures do not depend on an X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    showMainWindow();
    QCoreApplication::processEvents();
    if (QGuiApplication::focusWindow() != Form1->windowHandle()) {
        std::fprintf(stderr, "keystrokes: the main window did not become active\n");
        return 1;
    }

    for (const List& list : lists)
        registerModelCases(list);

    SelectionBox codes(PlateRegister::codes());
    SelectionBox places(PlateRegister::places());
    const QString codeWorst = worstPrefix(codes);
    const QString placeWorst = worstPrefix(places);
    const auto lastKey = [](const QString& prefix) { return prefix.back().toLower().toLatin1(); };
    registerWidgetCase({"code_box_first_letter", "kennzeichenCB", false, QString(), 'm'});
    registerWidgetCase(
            {"code_box_worst_last_row", "kennzeichenCB", false, codeWorst.chopped(1), lastKey(codeWorst)});
    // The place box opens its list on the first letter, and keeps it open for the next ones.
    registerWidgetCase({"place_box_first_letter_opens_list", "OrtCB", false, QString(), 'm'});
    registerWidgetCase(
            {"place_box_worst_list_open", "OrtCB", true, placeWorst.chopped(1), lastKey(placeWorst)});

    registerPaneCase();
    registerQuizCase("quiz/enter_to_verdict", true);
    registerQuizCase("quiz/enter_to_next_question", false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
