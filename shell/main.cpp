#include "MainUnit.h"
#include "SearchUnit.h"
#include "infobox_unit.h"
#include "tapplication.h"

#include <QtGlobal>

int main(int argc, char* argv[])
{
    // With no session bus, D-Bus would start one of its own and leave its files in the home folder;
    // the program writes no file, so it does without a bus then.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    TApplication toolkit(argc, argv);
    // Lets the desktop match the window to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAFELWEISER_APP_ID));

    Application->Initialize();
    Application->setTitle(QStringLiteral("Tafelweiser"));
    Application->CreateForm(Form1);
    Application->CreateForm(AboutBox);
    // The main window shows the info box and, made on first use, the search window.
    Form1->setInfoBox(AboutBox);
    Form1->setSearchWindowSource(createSearchForm);
    Application->Run();
    return 0;
}
