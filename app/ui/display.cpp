#include "app/ui/display.h"

#include <QList>
#include <algorithm>

#include "app/salary_table.h"

namespace hobong {

namespace {

// Jobs that are not among JOB_TYPES sort after all of them.
constexpr int UNKNOWN_JOB_POSITION = 999;

int job_position(const QString& job) {
    const qsizetype position = JOB_TYPES.indexOf(job);
    return position < 0 ? UNKNOWN_JOB_POSITION : static_cast<int>(position);
}

const QString ARROW = QStringLiteral(" → ");

}  // namespace

std::vector<EmployeeRecord> sort_by_job(std::vector<EmployeeRecord> employees) {
    struct Keyed {
        int job_position;
        QList<uint> name;  // code points: UTF-16 order differs beyond the BMP
        EmployeeRecord employee;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(employees.size());
    for (EmployeeRecord& employee : employees) {
        keyed.push_back({job_position(employee.job), employee.name.toUcs4(), std::move(employee)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.job_position != b.job_position) {
            return a.job_position < b.job_position;
        }
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(),
                                            b.name.end());
    });
    std::vector<EmployeeRecord> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& entry : keyed) {
        sorted.push_back(std::move(entry.employee));
    }
    return sorted;
}

QString won(std::optional<std::int64_t> value) {
    if (!value) {
        return QStringLiteral("-");
    }
    // The magnitude as unsigned, so the lowest 64-bit value has one too.
    const bool negative = *value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
    QString digits = QString::number(magnitude);
    for (qsizetype comma = digits.size() - 3; comma > 0; comma -= 3) {
        digits.insert(comma, QLatin1Char(','));
    }
    return (negative ? QStringLiteral("-") : QString()) + digits + QStringLiteral("원");
}

QStringList month_texts() {
    QStringList months;
    for (int month = 1; month <= 12; ++month) {
        months << QString::number(month);
    }
    return months;
}

QString employee_label(const EmployeeRecord& employee) {
    return QStringLiteral("%1 (%2)").arg(employee.name, employee.job);
}

QString step_change(const WholeNumber& before, const WholeNumber& after) {
    return QStringLiteral("%1호봉").arg(decimal(before)) + ARROW +
           QStringLiteral("%1호봉").arg(decimal(after));
}

QString salary_change(std::optional<std::int64_t> before, std::optional<std::int64_t> after) {
    return won(before) + ARROW + won(after);
}

}  // namespace hobong
