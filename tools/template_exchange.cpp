// template_exchange write PATH | read PATH: writes the program's empty
// template to PATH, or reads the workbook at PATH back and prints what the
// program sees in it: each sheet, each stored cell, and what reading it as
// the salary table gives (lines in UTF-8). The same file must print the same
// on every platform; the Windows check exchanges templates between builds.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "app/salary_table.h"
#include "app/xlsx/reader.h"

namespace {

void print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

QString cell_text(const hobong::xlsx::CellValue& cell) {
    using hobong::xlsx::CellKind;
    switch (cell.kind) {
        case CellKind::Text:
            return QStringLiteral("text ") + cell.text;
        case CellKind::Number:
            return QStringLiteral("number ") + QString::number(cell.number, 'g', 17);
        default:
            return QStringLiteral("kind ") + QString::number(static_cast<int>(cell.kind));
    }
}

void print_workbook(const QString& path) {
    const hobong::xlsx::Workbook workbook(path);
    for (std::size_t i = 0; i < workbook.sheets().size(); ++i) {
        print(QStringLiteral("sheet ") + workbook.sheets()[i].name);
        const auto extent = workbook.read_cells(
            i, [](std::uint32_t row, std::uint32_t col, const hobong::xlsx::CellValue& cell) {
                print(QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(cell_text(cell)));
            });
        print(QStringLiteral("extent %1,%2").arg(extent.last_row).arg(extent.last_col));
    }
    try {
        const auto [jobs, salaries] = hobong::read_table(path);
        print(QStringLiteral("table: %1 jobs, %2 salaries").arg(jobs.size()).arg(salaries.size()));
    } catch (const hobong::ReadError& e) {
        print(QStringLiteral("table: ") + e.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the arguments as the system gives them (wide characters on
    // Windows), so a path in any script survives whatever the code page.
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.size() == 3 ? arguments[1] : QString();
    if (command != QLatin1String("write") && command != QLatin1String("read")) {
        std::fputs("usage: template_exchange write|read PATH\n", stderr);
        return 2;
    }
    const QString& path = arguments[2];
    try {
        if (command == "write") {
            hobong::make_template(path);
        } else {
            print_workbook(path);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "template_exchange: %s\n", e.what());
        return 1;
    }
    return 0;
}
