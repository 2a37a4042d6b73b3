// The query area: the monthly list of raises and one employee's raise in a
// year; may call the store, the pay-step rules and the display functions.
#pragma once

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "app/db.h"
#include "app/ui/widgets/press_radio_button.h"

class QGroupBox;

namespace hobong {

class App;
class ChoiceBox;
class RangeSpinBox;
class RecordList;

class QuerySection : public QWidget {
    Q_OBJECT

public:
    inline static const QString PLACEHOLDER = QStringLiteral("직원 선택");

    QuerySection(QGroupBox* master, App& app);

    // Shows the bar and result list of the current mode; empties the hint.
    void _on_mode();
    // Rebuilds the employee selector from the store (see run_emp).
    void refresh();
    void run_emp();
    void run_month();

    QString mode = QStringLiteral("month");

    PressRadioButton* month_mode_button;
    PressRadioButton* emp_mode_button;
    QWidget* emp_bar;
    ChoiceBox* emp_selector;
    RangeSpinBox* emp_year;
    QPushButton* emp_lookup_button;
    QWidget* month_bar;
    RangeSpinBox* month_year;
    ChoiceBox* month_month;
    QPushButton* month_lookup_button;
    RecordList* emp_result;
    RecordList* month_result;
    QLabel* hint;

private:
    // The label's employee when the selector shows one.
    const EmployeeRecord* _chosen_employee() const;
    QWidget* _build_mode_bar();
    void _build_emp_bar();
    void _build_month_bar();
    void _set_mode(const QString& value);

    Database& db;
    // Employee label -> record; labels in order of their first appearance.
    QHash<QString, EmployeeRecord> _emp_map;
    QStringList _emp_labels;
};

}  // namespace hobong
