// The smallest Qt window program: a QApplication and an empty window, shown until the process is
// ended. The window's start-up figures are read beside it, as the floor.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
