// The main window: owns the three areas in their captioned boxes (in a
// scroll area as large as the window, for screens smaller than the minimum
// size) and the refresh that follows every change; may call the store and
// the areas.
#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QWidget>
#include <optional>

#include "app/ui/natural_share_layout.h"

namespace hobong {

class Database;
class Dialogs;
class EmployeeTab;
class QuerySection;
class SalaryTableTab;

// The icon read from a PNG file, or nothing when the file is missing or no
// readable image.
std::optional<QIcon> load_icon(const QString& path);

class App : public QWidget {
    Q_OBJECT

public:
    // Builds the window; each area reads the store once. Store failures pass
    // to the caller.
    App(Database& db, Dialogs& dialogs);

    Database& db;
    Dialogs& dialogs;
    SalaryTableTab* table = nullptr;
    QuerySection* query = nullptr;
    EmployeeTab* emp = nullptr;

    // Refreshes the query area, the employee area and the salary-table area,
    // in that order.
    void refresh_all();

private:
    void _set_icon();

    // A captioned box with an inner margin of 8, placed in the window with
    // the given outer margins.
    QGroupBox* _add_box(const QString& caption, NaturalShareLayout::Edge edge,
                        const QMargins& margins, bool grows);

    NaturalShareLayout* layout_;
    std::optional<QIcon> icon_;
};

}  // namespace hobong
