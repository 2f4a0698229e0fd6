// The reader helper process: extracts the text of one file sent on standard input.
#include "Murello/IsolatedReader.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    return Murello::runReaderHelper();
}
