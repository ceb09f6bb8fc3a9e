// Opens the address given as its one argument as the link banner does, in the environment
// that the test gives it; exits with 0 when a program took the address, 1 when not.
#include "openwebaddress.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() == 2 && OpenWebAddress(arguments[1]) ? 0 : 1;
}
