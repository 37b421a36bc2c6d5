// The smallest Qt command-line program: a QCoreApplication that starts and ends. The command
// line's own figures are read beside it.

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
