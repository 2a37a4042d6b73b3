#include "app/ui/query_section.h"

#include <QButtonGroup>
#include <QColor>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/calc.h"
#include "app/text.h"
#include "app/ui/app.h"
#include "app/ui/command_guard.h"
#include "app/ui/display.h"
#include "app/ui/widgets/choice_box.h"
#include "app/ui/widgets/look.h"
#include "app/ui/widgets/range_spin_box.h"
#include "app/ui/widgets/record_list.h"

namespace hobong {

namespace {

// The years bound only the arrows of the year boxes. A typed 1999 stays as it is and reaches the
// look-up, which reads the text.
constexpr int FIRST_YEAR = 2000;
constexpr int LAST_YEAR = 2100;
constexpr int RESULT_ROWS = 6;

const QString UPLOAD_FIRST = QStringLiteral("먼저 아래 [급여테이블]에서 엑셀을 업로드하세요.");

// A bar of controls laid out from the left (see control_row).
QWidget* make_bar(QWidget* parent, const std::vector<QWidget*>& controls,
                  const std::vector<int>& gaps, const QMargins& margins) {
    auto* bar = new QWidget(parent);
    bar->setLayout(control_row(controls, gaps, margins));
    return bar;
}

// The salary rows of each job that one look-up meets, read from the store
// when the job first comes up.
class SalariesByJob {
public:
    explicit SalariesByJob(Database& db) : _db(db) {}

    const JobSalaries& of(const QString& job) {
        auto found = _jobs.constFind(job);
        if (found == _jobs.constEnd()) {
            found = _jobs.insert(job, _db.job_salaries(job));
        }
        return found.value();
    }

private:
    Database& _db;
    QHash<QString, JobSalaries> _jobs;
};

// Steps and salaries of the employee's raise in the given year, capped at
// the job's highest step.
QStringList raise_cells(const EmployeeRecord& employee, const WholeNumber& year,
                        const JobSalaries& salaries) {
    // Gives two cells, step and then salary, matching the last two columns of both result lists;
    // reordering those columns means changing this too.
    const RaiseInfo info =
        raise_in_year(employee.base_year, employee.base_month, employee.base_step,
                      employee.raise_month, year, salaries.max_step());
    return {step_change(info.step_before, info.step_after),
            salary_change(salaries.salary(info.step_before), salaries.salary(info.step_after))};
}

RangeSpinBox* make_year_box() {
    auto* box = new RangeSpinBox(FIRST_YEAR, LAST_YEAR);
    box->set_text(QString::number(QDate::currentDate().year()));
    set_width_in_chars(box, 8);
    return box;
}

}  // namespace

QuerySection::QuerySection(QGroupBox* master, App& app) : QWidget(master), db(app.db) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    column->addWidget(_build_mode_bar());
    _build_emp_bar();
    _build_month_bar();
    emp_result = new RecordList({{QStringLiteral("연도"), 80},
                                 {QStringLiteral("승급월"), 70},
                                 {QStringLiteral("호봉"), 170},
                                 {QStringLiteral("기본급"), 280}},
                                RESULT_ROWS, this);
    month_result = new RecordList({{QStringLiteral("이름"), 120},
                                   {QStringLiteral("직종"), 170},
                                   {QStringLiteral("호봉"), 160},
                                   {QStringLiteral("기본급"), 240}},
                                  RESULT_ROWS, this);
    // The lists have no heading of their own; the box's caption names them.
    emp_result->setAccessibleName(master->title());
    month_result->setAccessibleName(master->title());

    hint = new QLabel(this);
    hint->setContentsMargins(0, 6, 0, 0);
    // One line of its messages high even while empty, so the area keeps its
    // height; and as high as it is empty (its font's line spacing) when a
    // message is lower, as where Hangul comes from a fallback font (Tahoma,
    // Windows' dialog font, has none).
    hint->setMinimumHeight(
        std::max(hint->sizeHint().height(), 6 + line_height(hint, UPLOAD_FIRST)));
    set_text_colour(hint, QColor(QStringLiteral("#a00")));

    column->addWidget(emp_bar);
    column->addWidget(month_bar);
    column->addWidget(emp_result, 1);
    column->addWidget(month_result, 1);
    column->addWidget(hint, 0, Qt::AlignLeft);

    _on_mode();
    refresh();
}

QWidget* QuerySection::_build_mode_bar() {
    month_mode_button = new PressRadioButton(QStringLiteral("월별 조회"));
    emp_mode_button = new PressRadioButton(QStringLiteral("직원별 조회"));
    // Matches the initial value of mode. setChecked emits no clicked signal, so the constructor
    // calls _on_mode itself.
    month_mode_button->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(month_mode_button);
    group->addButton(emp_mode_button);
    // clicked, not toggled: a press on the mode already chosen counts too,
    // and every kind of press clicks.
    connect_command(month_mode_button, &PressRadioButton::clicked, this,
                    [this] { _set_mode(QStringLiteral("month")); });
    connect_command(emp_mode_button, &PressRadioButton::clicked, this,
                    [this] { _set_mode(QStringLiteral("emp")); });
    return make_bar(this, {month_mode_button, emp_mode_button}, {12}, QMargins(0, 0, 0, 0));
}

void QuerySection::_build_emp_bar() {
    emp_selector = new ChoiceBox();
    set_width_in_chars(emp_selector, 26);
    // Stands for no choice: _chosen_employee looks the text up among the labels and finds no
    // record for it.
    emp_selector->set_text(PLACEHOLDER);
    emp_year = make_year_box();
    emp_lookup_button = new QPushButton(QStringLiteral("조회"));
    emp_bar = make_bar(this,
                       {buddy_label(QStringLiteral("직원"), emp_selector), emp_selector,
                        buddy_label(QStringLiteral("연도"), emp_year), emp_year, emp_lookup_button},
                       {4, 16, 4, 8}, QMargins(0, 8, 0, 8));
    connect_command(emp_lookup_button, &QPushButton::clicked, this, [this] { run_emp(); });
}

void QuerySection::_build_month_bar() {
    month_year = make_year_box();
    month_month = new ChoiceBox(month_texts());
    set_width_in_chars(month_month, 6);
    month_lookup_button = new QPushButton(QStringLiteral("조회"));
    month_bar =
        make_bar(this,
                 {buddy_label(QStringLiteral("연도"), month_year), month_year,
                  buddy_label(QStringLiteral("월"), month_month), month_month, month_lookup_button},
                 {4, 12, 4, 8}, QMargins(0, 8, 0, 8));
    connect_command(month_lookup_button, &QPushButton::clicked, this, [this] { run_month(); });
}

void QuerySection::_set_mode(const QString& value) {
    mode = value;
    _on_mode();
}

void QuerySection::_on_mode() {
    // The casts give the braced list a single element type, as the bars are QWidget pointers and
    // the lists RecordList pointers.
    for (QWidget* part : {emp_bar, month_bar, static_cast<QWidget*>(emp_result),
                          static_cast<QWidget*>(month_result)}) {
        part->hide();
    }
    // The hint belongs to the look-up just left. The lists keep their rows, so switching back
    // shows the earlier result again.
    hint->clear();
    const bool emp_mode = mode == QStringLiteral("emp");
    (emp_mode ? emp_bar : month_bar)->show();
    (emp_mode ? emp_result : month_result)->show();
}

// Labels A, B, A give the choices A, B, with A leading to the third record.
void QuerySection::refresh() {
    _emp_map.clear();
    _emp_labels.clear();
    for (const EmployeeRecord& employee : sort_by_job(db.list_employees())) {
        // A repeated label keeps its first place and takes the later record.
        const QString label = employee_label(employee);
        if (!_emp_map.contains(label)) {
            _emp_labels << label;
        }
        _emp_map.insert(label, employee);
    }
    emp_selector->set_choices(_emp_labels);
    // The shown employee may be gone or have a new label; the old result is then dropped with the
    // choice. Otherwise the look-up is repeated only in employee mode, since run_emp writes to the
    // hint that both modes share.
    if (_chosen_employee() == nullptr) {
        emp_selector->set_text(PLACEHOLDER);
        emp_result->clear();
    } else if (mode == QStringLiteral("emp")) {
        run_emp();
    }
}

// The pointer leads into _emp_map and is good only until refresh rebuilds the map.
const EmployeeRecord* QuerySection::_chosen_employee() const {
    const auto found = _emp_map.constFind(emp_selector->text());
    return found == _emp_map.constEnd() ? nullptr : &found.value();
}

void QuerySection::run_emp() {
    const EmployeeRecord* chosen = _chosen_employee();
    // Without a choice the list keeps its rows; the failures further down come after the clearing
    // and leave it empty.
    if (chosen == nullptr) {
        hint->setText(QStringLiteral("직원을 선택하세요."));
        return;
    }
    // A copy, so that the rest of the method does not depend on the map's entry.
    const EmployeeRecord employee = *chosen;
    emp_result->clear();
    const std::optional<WholeNumber> year = read_whole_number(emp_year->text());
    if (!year) {
        hint->setText(QStringLiteral("연도를 올바르게 입력하세요(예: 2026)."));
        return;
    }
    // The named object lives to the end of the method and so spans all the reads below; an unnamed
    // one would end at once.
    const Database::ReadTransaction reading = db.read_transaction();
    if (!db.has_table()) {
        hint->setText(UPLOAD_FIRST);
        return;
    }
    const JobSalaries salaries = db.job_salaries(employee.job);
    hint->clear();
    // For 2026 and raise month 3 the first cells are "2026" and "3월"; raise_cells adds the other
    // two of the four columns.
    emp_result->add_row(
        QStringList{decimal(*year), QStringLiteral("%1월").arg(employee.raise_month)} +
        raise_cells(employee, *year, salaries));
}

void QuerySection::run_month() {
    const std::optional<WholeNumber> year = read_whole_number(month_year->text());
    const std::optional<WholeNumber> month = read_whole_number(month_month->text());
    if (!year || !month) {
        hint->setText(QStringLiteral("연도와 월을 입력하세요."));
        return;
    }
    month_result->clear();
    const Database::ReadTransaction reading = db.read_transaction();
    if (!db.has_table()) {
        hint->setText(UPLOAD_FIRST);
        return;
    }
    hint->clear();
    // They come in the order of the whole list, which the stable sort keeps
    // among equal keys. The rows go into the list at once; when a look-up
    // fails, those made before it are shown, as if added one by one.
    SalariesByJob salaries(db);
    std::vector<ListRow> rows;
    try {
        for (const EmployeeRecord& employee : sort_by_job(db.list_employees_raising_in(*month))) {
            rows.push_back({QStringList{employee.name, employee.job} +
                                raise_cells(employee, *year, salaries.of(employee.job)),
                            std::nullopt});
        }
    } catch (...) {
        month_result->add_rows(std::move(rows));
        throw;
    }
    const bool none = rows.empty();
    month_result->add_rows(std::move(rows));
    if (none) {
        hint->setText(QStringLiteral("%1년 %2월에 승급(호봉 상승)하는 직원이 없습니다.")
                          .arg(decimal(*year), decimal(*month)));
    }
}

}  // namespace hobong
