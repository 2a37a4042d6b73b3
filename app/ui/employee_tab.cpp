/*
 * Shows the stored employees in a list beside a form that adds, changes and deletes them. refresh
 * reads the store and fills the list together with _emp_by_id; selecting a row looks its record up
 * there, copies it into the form and keeps its id in selected_id. The buttons work from the form
 * and that id, write to the store and then call app.refresh_all, which comes back to refresh here.
 * The form's controls and buttons must exist before the commands are connected and before clear
 * runs.
 */
#include "app/ui/employee_tab.h"

#include <QColor>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/salary_table.h"
#include "app/text.h"
#include "app/ui/app.h"
#include "app/ui/choice_box.h"
#include "app/ui/command_guard.h"
#include "app/ui/dialogs.h"
#include "app/ui/display.h"
#include "app/ui/form_scroll_area.h"
#include "app/ui/look.h"
#include "app/ui/range_spin_box.h"
#include "app/ui/record_list.h"

namespace hobong {

namespace {

constexpr int LIST_ROWS = 7;

// A column of the employee list: its heading, its width at the start and the
// text it shows for an employee.
struct EmployeeColumn {
    ListColumn column;
    // A plain function pointer, so the lambdas in EMPLOYEE_COLUMNS can capture nothing and must
    // work from the record alone.
    QString (*cell)(const EmployeeRecord& employee);
};

// The one place that sets the columns and their order: list_columns takes the headings from it and
// list_cells the texts, so a column added here appears in both and they cannot drift apart.
const std::vector<EmployeeColumn> EMPLOYEE_COLUMNS = {
    {{QStringLiteral("이름"), 100}, [](const EmployeeRecord& e) { return e.name; }},
    {{QStringLiteral("직종"), 150}, [](const EmployeeRecord& e) { return e.job; }},
    {{QStringLiteral("승급월"), 60},
     [](const EmployeeRecord& e) { return QString::number(e.raise_month); }},
    {{QStringLiteral("기준연월"), 90},
     [](const EmployeeRecord& e) {
         // The month is padded to two digits, so year 2024 and month 3 show as 2024.03.
         return QString::number(e.base_year) + QLatin1Char('.') +
                QString::number(e.base_month).rightJustified(2, QLatin1Char('0'));
     }},
    {{QStringLiteral("현재호봉"), 70},
     [](const EmployeeRecord& e) { return QString::number(e.base_step); }},
};

std::vector<ListColumn> list_columns() {
    std::vector<ListColumn> columns;
    for (const EmployeeColumn& each : EMPLOYEE_COLUMNS) {
        columns.push_back(each.column);
    }
    return columns;
}

QStringList list_cells(const EmployeeRecord& employee) {
    QStringList cells;
    cells.reserve(qsizetype(EMPLOYEE_COLUMNS.size()));
    for (const EmployeeColumn& each : EMPLOYEE_COLUMNS) {
        cells << each.cell(employee);
    }
    return cells;
}

}  // namespace

EmployeeTab::EmployeeTab(QGroupBox* master, App& app) : QWidget(master), app(app), db(app.db) {
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(0);

    list = new RecordList(list_columns(), LIST_ROWS, this);
    auto* heading =
        new QLabel(QStringLiteral("직원 목록 (한 줄 클릭 → 오른쪽에서 수정/삭제)"), this);
    heading->setBuddy(list);
    // Item views take their accessible name from the widget only.
    list->setAccessibleName(heading->text());
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    left->addWidget(heading, 0, Qt::AlignLeft);
    left->addSpacing(4);
    left->addWidget(list, 1);
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    // This call also creates the three buttons, so it has to come before they are connected below.
    columns->addWidget(_build_form_box());

    connect_command(list, &RecordList::selection_changed, this, [this] { on_select(); });
    connect_command(add_button, &QPushButton::clicked, this, [this] { add(); });
    connect_command(update_button, &QPushButton::clicked, this, [this] { update_(); });
    connect_command(delete_button, &QPushButton::clicked, this, [this] { delete_(); });
    clear();
    // Called directly and not through connect_command, so a store failure at this point passes to
    // whoever builds the window instead of ending in the guard.
    refresh();
}

// Creates the form's controls and buttons, keeps them in the members the other methods use, and
// returns the box wrapped in its scroll area for the constructor to place.
QWidget* EmployeeTab::_build_form_box() {
    auto* box = new QGroupBox(QStringLiteral("직원 추가 / 수정"), this);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    name_entry = new QLineEdit(box);
    set_width_in_chars(name_entry, 20);
    job_box = new ChoiceBox(JOB_TYPES, box);
    set_width_in_chars(job_box, 18);
    raise_month_box = new ChoiceBox(month_texts(), box);
    set_width_in_chars(raise_month_box, 18);
    base_year_entry = new QLineEdit(box);
    set_width_in_chars(base_year_entry, 7);
    base_month_box = new ChoiceBox(month_texts(), box);
    set_width_in_chars(base_month_box, 4);
    base_step_box = new RangeSpinBox(1, MAX_STEP, box);
    set_width_in_chars(base_step_box, 18);

    // Each row: its label, the control the label names, and what stands in
    // the right-hand column with the gaps after each part. All of them are
    // children of the box, which is what ties a label to its buddy.
    struct FormRow {
        QString label;
        QWidget* buddy;
        std::vector<QWidget*> controls;
        std::vector<int> gaps;
    };
    // A row with one control needs no gaps. The row for the year and month has four controls and
    // three gaps: 2 after the year entry, 8 after its label and 2 after the month's drop-down.
    const std::vector<FormRow> rows = {
        {QStringLiteral("이름"), name_entry, {name_entry}, {}},
        {QStringLiteral("직종"), job_box, {job_box}, {}},
        {QStringLiteral("승급월"), raise_month_box, {raise_month_box}, {}},
        // "월" after the month's drop-down names it.
        {QStringLiteral("현재 연월"),
         base_year_entry,
         {base_year_entry, new QLabel(QStringLiteral("년"), box), base_month_box,
          buddy_label(QStringLiteral("월"), base_month_box, box)},
         {2, 8, 2}},
        {QStringLiteral("현재 호봉"), base_step_box, {base_step_box}, {}},
    };
    auto* form = new QGridLayout();
    form->setSpacing(0);
    int row = 0;
    for (const FormRow& each : rows) {
        form->addLayout(
            control_row({buddy_label(each.label, each.buddy, box)}, {}, QMargins(0, 5, 8, 5)), row,
            0);
        form->addLayout(control_row(each.controls, each.gaps, QMargins(0, 5, 0, 5)), row, 1);
        ++row;
    }
    auto* note = new QLabel(QStringLiteral("‘현재 호봉’ = 위 ‘현재 연월’ 시점의 호봉"), box);
    set_text_colour(note, QColor(QStringLiteral("#666")));
    // After the five rows above, row is 5, so the note lands directly below them and spans both
    // columns.
    form->addLayout(control_row({note}, {}, QMargins(0, 2, 0, 8)), row, 0, 1, 2);

    add_button = new QPushButton(QStringLiteral("추가"), box);
    update_button = new QPushButton(QStringLiteral("수정"), box);
    delete_button = new QPushButton(QStringLiteral("삭제"), box);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    // This stretch and the one after the last button share the spare width, which keeps the
    // buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(add_button);
    buttons->addWidget(update_button);
    buttons->addWidget(delete_button);
    buttons->addStretch(1);

    // The buttons stand along the box's bottom, at least 12 pixels below the
    // form.
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(0);
    inner->addLayout(form);
    inner->addSpacing(12);
    inner->addStretch(1);
    inner->addLayout(buttons);
    // Where the area is lower than the form, the form scrolls.
    return new FormScrollArea(box, this);
}

// Rebuilds the list and _emp_by_id from the same read of the store, so that the id carried by each
// row finds its record. It leaves selected_id and the form's controls alone; callers that want an
// empty form call clear as well.
void EmployeeTab::refresh() {
    list->clear();
    _emp_by_id.clear();
    std::vector<ListRow> rows;
    for (const EmployeeRecord& employee : sort_by_job(db.list_employees())) {
        _emp_by_id.insert(employee.id, employee);
        rows.push_back({list_cells(employee), employee.id});
    }
    list->add_rows(std::move(rows));
}

// Returns the form to its state for a new employee: today's year and month, step 1, and no name,
// job or raise month. Because those three are empty, _read_form refuses the form until they are
// filled in. With selected_id gone, update_ and delete_ ask for a selection first.
void EmployeeTab::clear() {
    selected_id.reset();
    const QDate today = QDate::currentDate();
    name_entry->clear();
    job_box->set_text(QString());
    raise_month_box->set_text(QString());
    base_year_entry->setText(QString::number(today.year()));
    base_month_box->set_text(QString::number(today.month()));
    base_step_box->set_text(QStringLiteral("1"));
    list->clearSelection();
}

void EmployeeTab::on_select() {
    const std::vector<std::int64_t> ids = list->selected_ids();
    // An empty selection changes nothing: the form and selected_id keep the last employee, so
    // clearing or refilling the list does not wipe what is being edited.
    if (ids.empty()) {
        return;
    }
    selected_id = ids.front();
    const auto found = _emp_by_id.constFind(*selected_id);
    if (found == _emp_by_id.constEnd()) {
        return;
    }
    // A reference into _emp_by_id, good only as long as the map is not changed; refresh empties
    // it.
    const EmployeeRecord& employee = found.value();
    show_from_start(name_entry, employee.name);
    job_box->set_text(employee.job);
    raise_month_box->set_text(QString::number(employee.raise_month));
    show_from_start(base_year_entry, QString::number(employee.base_year));
    base_month_box->set_text(QString::number(employee.base_month));
    base_step_box->set_text(QString::number(employee.base_step));
}

void EmployeeTab::_notice(const QString& text) {
    app.dialogs.info(QStringLiteral("안내"), text);
}

// Checks the form from the name to the months and stops at the first problem with one notice, so
// the caller gets either a complete set of fields or nothing. Callers write to the store only
// after it has succeeded.
std::optional<EmployeeFields> EmployeeTab::_read_form() {
    // Trimmed before the check, so a name made up only of spaces, ideographic ones included,
    // counts as empty, and outer white space is not passed on to the store.
    const QString name = trim_text(name_entry->text());
    const QString job = trim_text(job_box->text());
    if (name.isEmpty()) {
        _notice(QStringLiteral("이름을 입력하세요."));
        return std::nullopt;
    }
    if (job.isEmpty()) {
        _notice(QStringLiteral("직종을 선택하세요."));
        return std::nullopt;
    }
    const auto raise_month = read_whole_number(raise_month_box->text());
    const auto base_year = read_whole_number(base_year_entry->text());
    const auto base_month = read_whole_number(base_month_box->text());
    const auto base_step = read_whole_number(base_step_box->text());
    // An empty text reads as no number, so a form where only the name and job were filled in after
    // clear stops here for its missing raise month.
    if (!raise_month || !base_year || !base_month || !base_step) {
        _notice(QStringLiteral("승급월·현재 연월·현재 호봉을 숫자로 입력하세요."));
        return std::nullopt;
    }
    // A ChoiceBox can show a text that is none of its choices, so a record holding month 13 would
    // put 13 in the form and be stopped here. The year and step have no range check in this
    // method.
    if (*raise_month < 1 || *raise_month > 12) {
        _notice(QStringLiteral("승급월은 1~12 사이여야 합니다."));
        return std::nullopt;
    }
    if (*base_month < 1 || *base_month > 12) {
        _notice(QStringLiteral("현재 월은 1~12 사이여야 합니다."));
        return std::nullopt;
    }
    // The values are given by position, so their order must follow the members of EmployeeFields;
    // four of them are numbers of one type, and a swap among those would still compile.
    return EmployeeFields{name, job, *raise_month, *base_year, *base_month, *base_step};
}

// Does not look at selected_id: with an employee selected, the form's values still go to
// add_employee. The form is cleared last, so if the store throws, what was typed is still there.
void EmployeeTab::add() {
    const std::optional<EmployeeFields> values = _read_form();
    if (!values) {
        return;
    }
    db.add_employee(*values);
    app.refresh_all();
    clear();
}

// The selection is checked before the form, so nobody is asked to correct fields that have no
// employee to go to. The form and selected_id are kept afterwards, and the same employee can be
// changed again at once.
void EmployeeTab::update_() {
    if (!selected_id) {
        _notice(QStringLiteral("먼저 목록에서 수정할 직원을 선택하세요."));
        return;
    }
    const std::optional<EmployeeFields> values = _read_form();
    if (!values) {
        return;
    }
    db.update_employee(*selected_id, *values);
    app.refresh_all();
}

void EmployeeTab::delete_() {
    if (!selected_id) {
        _notice(QStringLiteral("먼저 목록에서 삭제할 직원을 선택하세요."));
        return;
    }
    if (!app.dialogs.ask_yes_no(QStringLiteral("삭제 확인"),
                                QStringLiteral("이 직원을 삭제할까요?"))) {
        return;
    }
    db.delete_employee(*selected_id);
    app.refresh_all();
    // Drops the id just deleted, so that a further press of the change or delete button asks for a
    // selection instead of using it again.
    clear();
}

}  // namespace hobong
