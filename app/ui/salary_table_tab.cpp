/*
 * Saves an empty salary workbook for the clerk and loads a filled one into the store, where it
 * replaces the table kept there. A workbook is read completely before the store is changed, so a
 * cancelled dialog, a failed read or a refused overwrite leaves the stored table as it was. Both
 * commands turn a workbook failure into a dialog text through workbook_failure_text, while an
 * exception from the store leaves them for their caller.
 */
#include "app/ui/salary_table_tab.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/db.h"
#include "app/report.h"
#include "app/salary_table.h"
#include "app/ui/app.h"
#include "app/ui/busy_cursor.h"
#include "app/ui/command_guard.h"
#include "app/ui/dialogs.h"
#include "app/ui/look.h"

namespace hobong {

namespace {

const QString EXCEL_FILTER = QStringLiteral("엑셀 파일 (*.xlsx)");

// Shown for a failure that is no WorkbookError (a fault of the program, not
// of the file): the clerk still learns that the step failed.
const QString UNEXPECTED_FAILURE =
    QStringLiteral("예상하지 못한 오류입니다. 프로그램을 다시 시작해 보세요.");

}  // namespace

QString workbook_failure_text() {
    try {
        // Raises the caller's current exception again so that it can be sorted by type here; with
        // none being handled, this would end the program through std::terminate.
        throw;
    } catch (const WorkbookError& failure) {
        if (!failure.detail().empty()) {
            write_report("hobong: " + failure.detail() + "\n");
        }
        return failure.message();
    } catch (...) {
        print_failure(describe_current_exception());
        return UNEXPECTED_FAILURE;
    }
}

// db is bound from app.db and the closing refresh already reads through it, so app.db must be
// ready before the tab is built.
SalaryTableTab::SalaryTableTab(QGroupBox* master, App& app)
    : QFrame(master), file_label(new QLabel(this)), app(app), db(app.db) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addWidget(new QLabel(QStringLiteral("① [양식 다운로드] → 기본급을 채운 뒤  "
                                                "② [엑셀 업로드].  (새로 올리면 기존 표를 "
                                                "지우고 덮어씁니다 — 표는 항상 1개)"),
                                 this),
                      0, Qt::AlignLeft);
    column->addSpacing(8);

    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    auto* download_button = new QPushButton(QStringLiteral("양식 다운로드"), this);
    auto* upload_button = new QPushButton(QStringLiteral("엑셀 업로드"), this);
    auto* file_heading = new QLabel(QStringLiteral("업로드된 파일:"), this);
    // With QLabel's default format, a file name that looks like markup would be rendered as rich
    // text.
    file_label->setTextFormat(Qt::PlainText);
    set_text_colour(file_label, QColor(QStringLiteral("#0a0")));
    row->addWidget(download_button);
    row->addSpacing(8);
    row->addWidget(upload_button);
    row->addSpacing(16);
    row->addWidget(file_heading);
    row->addSpacing(4);
    row->addWidget(file_label);
    row->addStretch(1);
    column->addLayout(row);

    connect_command(download_button, &QPushButton::clicked, this, [this] { download_template(); });
    connect_command(upload_button, &QPushButton::clicked, this, [this] { upload(); });
    refresh();
}

void SalaryTableTab::refresh() {
    const std::optional<QString> name = db.get_salary_file();
    file_label->setText(name && !name->isEmpty() ? *name : QStringLiteral("(없음)"));
}

void SalaryTableTab::download_template() {
    const std::optional<QString> path =
        app.dialogs.ask_save_path(QStringLiteral("빈 양식 저장 위치 선택"), QStringLiteral(".xlsx"),
                                  QStringLiteral("급여테이블_양식.xlsx"), EXCEL_FILTER);
    if (!path) {
        return;
    }
    try {
        // Ends with the try block, also when make_template throws, so it is gone before either
        // dialog opens.
        const BusyCursor busy;
        make_template(*path);
    } catch (...) {
        app.dialogs.error(QStringLiteral("오류"),
                          QStringLiteral("양식을 만들지 못했습니다.\n") + workbook_failure_text());
        return;
    }
    app.dialogs.info(QStringLiteral("완료"),
                     QStringLiteral("빈 양식을 저장했습니다.\n%1\n\n기본급을 채운 뒤 [엑셀 "
                                    "업로드]로 저장하세요.")
                         .arg(QDir::toNativeSeparators(*path)));
}

void SalaryTableTab::upload() {
    const std::optional<QString> path =
        app.dialogs.ask_open_path(QStringLiteral("급여테이블 엑셀 선택"), EXCEL_FILTER);
    if (!path) {
        return;
    }
    // Declared outside the try block because the replacement and the closing message still need
    // them.
    QStringList jobs;
    SalaryData salaries;
    try {
        const BusyCursor busy;
        std::tie(jobs, salaries) = read_table(*path);
    } catch (...) {
        app.dialogs.error(QStringLiteral("읽기 오류"),
                          QStringLiteral("엑셀을 읽지 못했습니다.\n") + workbook_failure_text());
        return;
    }
    // Asked only after the workbook has been read, so the clerk never confirms an overwrite for a
    // file that then fails to load.
    if (db.has_table()) {
        const std::optional<QString> recorded = db.get_salary_file();
        const QString old_name =
            recorded && !recorded->isEmpty() ? *recorded : QStringLiteral("기존 표");
        if (!app.dialogs.ask_yes_no(
                QStringLiteral("덮어쓰기 확인"),
                QStringLiteral("이미 저장된 급여테이블이 있습니다.\n(%1)\n\n기존 표를 지우고 새 "
                               "파일로 덮어쓸까요?")
                    .arg(old_name))) {
            return;
        }
    }
    {
        // The braces end busy before the message opens. If the replacement throws, neither the
        // success message nor refresh_all is reached.
        const BusyCursor busy;
        // Only the name goes to the store, without its folder: /docs/pay.xlsx is recorded as
        // pay.xlsx.
        db.replace_salary_table(salaries, QFileInfo(*path).fileName());
    }
    app.dialogs.info(QStringLiteral("완료"), QStringLiteral("급여테이블을 저장했습니다.\n직종 "
                                                            "%1개, 값 %2칸.")
                                                 .arg(jobs.size())
                                                 .arg(salaries.size()));
    // Reached only after a replacement; the earlier returns changed nothing that would need
    // showing.
    app.refresh_all();
}

}  // namespace hobong
