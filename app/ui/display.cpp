#include "app/ui/display.h"

#include <QList>
#include <QStringBuilder>
#include <algorithm>
#include <array>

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

// Code-point order without converting the texts: UTF-16 keeps that order
// wherever the first differing code units are no surrogates (the halves of
// a code point beyond U+FFFF, which come after U+E000..U+FFFF).
bool code_point_less(const QString& a, const QString& b) {
    const auto [in_a, in_b] = std::mismatch(a.cbegin(), a.cend(), b.cbegin(), b.cend());
    if (in_a == a.cend() || in_b == b.cend()) {
        return in_a == a.cend() && in_b != b.cend();  // a proper prefix comes first
    }
    if (!in_a->isSurrogate() && !in_b->isSurrogate()) {
        return *in_a < *in_b;
    }
    const QList<uint> points_a = a.toUcs4();
    const QList<uint> points_b = b.toUcs4();
    return std::lexicographical_compare(points_a.begin(), points_a.end(), points_b.begin(),
                                        points_b.end());
}

}  // namespace

std::vector<EmployeeRecord> sort_by_job(std::vector<EmployeeRecord> employees) {
    struct Keyed {
        int job_position;
        EmployeeRecord employee;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(employees.size());
    for (EmployeeRecord& employee : employees) {
        keyed.push_back({job_position(employee.job), std::move(employee)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.job_position != b.job_position) {
            return a.job_position < b.job_position;
        }
        return code_point_less(a.employee.name, b.employee.name);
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
    // Written from the right, a comma before every third digit; the magnitude
    // as unsigned, so the lowest 64-bit value has one too. Built by hand, as
    // the monthly list writes thousands of them.
    const bool negative = *value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
    std::array<char16_t, 32> text;
    auto start = text.end();
    *--start = u'원';
    for (int digits = 0; digits == 0 || magnitude > 0; ++digits, magnitude /= 10) {
        if (digits > 0 && digits % 3 == 0) {
            *--start = u',';
        }
        *--start = static_cast<char16_t>(u'0' + magnitude % 10);
    }
    if (negative) {
        *--start = u'-';
    }
    return QString(reinterpret_cast<const QChar*>(start), text.end() - start);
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
    return decimal(before) % STEP_WORD % ARROW % decimal(after) % STEP_WORD;
}

QString salary_change(std::optional<std::int64_t> before, std::optional<std::int64_t> after) {
    return won(before) % ARROW % won(after);
}

}  // namespace hobong
