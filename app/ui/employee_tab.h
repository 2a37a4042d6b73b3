// The employee area: the list of employees and the form that adds, edits and
// deletes them; may call the store, the dialogs and refresh_all.
#pragma once

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/db.h"

class QGroupBox;

namespace hobong {

class App;
class ChoiceBox;
class RangeSpinBox;
class RecordList;

class EmployeeTab : public QWidget {
    Q_OBJECT

public:
    EmployeeTab(QGroupBox* master, App& app);

    // Rebuilds the list; the choice and the form stay.
    void refresh();
    // Empties the form and forgets the chosen employee.
    void clear();
    void on_select();
    // The form's values, or nothing after telling the user what is wrong.
    std::optional<EmployeeFields> _read_form();
    // The three commands of the form's buttons; _update and _delete carry an
    // underscore because QWidget::update and the keyword take the plain names.
    void add();
    void _update();
    void _delete();

    std::optional<std::int64_t> selected_id;

    RecordList* list;
    QLineEdit* name_entry;
    ChoiceBox* job_box;
    ChoiceBox* raise_month_box;
    QLineEdit* base_year_entry;
    ChoiceBox* base_month_box;
    RangeSpinBox* base_step_box;
    QPushButton* add_button;
    QPushButton* update_button;
    QPushButton* delete_button;

private:
    QWidget* _build_form_box();
    void _notice(const QString& text);

    App& app;
    Database& db;
    QHash<std::int64_t, EmployeeRecord> _emp_by_id;
};

}  // namespace hobong
