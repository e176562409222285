// Marks codes in a loop, each written at once, and prints each code once its write was committed, so that
// a test killing it knows which marks must be in the file. Usage: seen_driver FILE FIRST
#include "seen_collection.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: seen_driver FILE FIRST\n");
        return 2;
    }
    SeenCollection collection(arguments[1]);
    const QDate today = QDate::currentDate();
    for (int number = arguments[2].toInt();; ++number) {
        const QString code = QStringLiteral("T%1").arg(number);
        collection.setSeen(code, today);
        if (!collection.save()) {
            std::fprintf(stderr, "not saved: %s\n", qPrintable(collection.stateText()));
            return 1;
        }
        std::printf("%s\n", qPrintable(code));
        std::fflush(stdout);
    }
}
