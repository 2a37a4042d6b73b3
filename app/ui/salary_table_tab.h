// The salary-table area: saves the empty template and uploads a filled
// workbook; may call the workbook unit, the store, the dialogs and refresh_all.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

class QGroupBox;

namespace hobong {

class App;
class Database;

// The clerk's description of the failure being handled, shown after the
// step's own first line; call only inside a catch block. A WorkbookError
// gives its Korean message (its technical cause goes to a report); any other
// failure gives a plain Korean sentence and is reported with its kind and
// trace, as the command guard reports it.
QString workbook_failure_text();

class SalaryTableTab : public QFrame {
    Q_OBJECT

public:
    SalaryTableTab(QGroupBox* master, App& app);

    // Shows the recorded workbook name, or "(없음)".
    void refresh();
    void download_template();
    void upload();

    QLabel* file_label;

private:
    App& app;
    Database& db;
};

}  // namespace hobong
