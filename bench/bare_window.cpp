// The start-up benchmark's baseline: what Qt itself takes to show a window.
// A QApplication and a top-level widget with the program's title and size
// that shows one Korean label in the font the program's labels have (the
// application's), so the Korean font is loaded as the program loads it;
// started and shown as the program is, it ends when the window is closed.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main() {
    int argc = 1;
    char program_name[] = "bare_window";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("호봉·기본급 조회 프로그램"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("직원 관리"), &window));
    window.resize(1000, 780);
    window.show();
    return QApplication::exec();
}
