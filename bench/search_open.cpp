// F3 to the painted search window, against a floor: the same key builds a
// window of the search window's size with a line edit and a table on a plain
// item model of the register instead. One run per process, because what the
// search window costs is its first opening (it is built and its data read
// then); bench/run.sh alternates the two and takes the medians.
//
// usage: bench_search_open program|floor
// Prints: milliseconds from the key to the painted window, peak resident set (KiB) before the key, after it.
#include "MainUnit.h"
#include "SearchUnit.h"
#include "bench_program.h"
#include "plate_register.h"
#include "tapplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

long peakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Notes the paints that must have happened before a window counts as shown: the results' rows and, in
// the search window, the answer pane and its map. Application-wide, because the window is built and may paint
// within the key's own delivery.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QStringList names)
        : m_waiting(std::move(names))
    {
        qApp->installEventFilter(this);
    }
    bool done() const { return m_waiting.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QObject* parent = watched->parent();
            m_waiting.removeAll(watched->objectName());
            // A view draws its rows in its viewport.
            if (parent && watched->objectName() == u"qt_scrollarea_viewport")
                m_waiting.removeAll(parent->objectName() + QStringLiteral("/rows"));
        }
        return false;
    }

private:
    QStringList m_waiting;
};

// The floor: what any window of the search window's size with a field and a filled table costs.
class FloorOnKey : public QObject {
public:
    QWidget* window = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F3 ||
                window)
            return false;
        window = new QWidget;
        window->setWindowTitle(QStringLiteral("Suche"));
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(new QLineEdit);
        auto* model = new QStandardItemModel(PlateRegister::rowCount(), 3, window);
        for (int row = 0; row < PlateRegister::rowCount(); ++row) {
            model->setItem(row, 0, new QStandardItem(PlateRegister::code(row)));
            model->setItem(row, 1, new QStandardItem(PlateRegister::place(row)));
            model->setItem(row, 2, new QStandardItem(PlateRegister::place(row)));
        }
        auto* table = new QTreeView;
        table->setObjectName(QStringLiteral("ResultView"));
        table->setModel(model);
        layout->addWidget(table);
        window->resize(SearchSize);
        window->show();
        return true;
    }

public:
    QSize SearchSize;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool floor = argc > 1 && std::strcmp(argv[1], "floor") == 0;
    if (argc < 2 || (!floor && std::strcmp(argv[1], "program") != 0)) {
        std::fprintf(stderr, "usage: bench_search_open program|floor\n");
        return 2;
    }
    TApplication application(argc, argv);
    showMainWindow();
    if (!QTest::qWaitForWindowExposed(Form1) || !QTest::qWaitForWindowActive(Form1)) {
        std::fprintf(stderr, "search_open: the main window did not come up\n");
        return 1;
    }
    QTest::qWait(50);

    PaintWatch paints(floor ? QStringList{QStringLiteral("ResultView/rows")}
                            : QStringList{QStringLiteral("ResultView/rows"), QStringLiteral("AnswerPane"),
                                      QStringLiteral("MapView")});
    FloorOnKey floorOnKey;
    floorOnKey.SearchSize = QSize(940, 600);
    if (floor)
        Form1->installEventFilter(&floorOnKey);
    const long before = peakRssKib();
    QElapsedTimer clock;
    clock.start();
    QTest::keyPress(Form1->windowHandle(), Qt::Key_F3);
    if (!floor && !SearchForm) {
        std::fprintf(stderr, "search_open: F3 did not open the search window\n");
        return 1;
    }
    while (!paints.done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!paints.done()) {
        std::fprintf(stderr, "search_open: the window was not painted\n");
        return 1;
    }
    if (!floor && SearchForm->size() != floorOnKey.SearchSize)
        std::fprintf(stderr, "search_open: the floor's size (%dx%d) is not the search window's (%dx%d)\n",
                floorOnKey.SearchSize.width(), floorOnKey.SearchSize.height(), SearchForm->width(),
                SearchForm->height());
    std::printf("%.2f %ld %ld\n", ms, before, peakRssKib());
    delete floorOnKey.window;
    return 0;
}
