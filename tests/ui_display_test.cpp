// The order of employees and the display of salaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/ui/display.h"
#include "tests/support/named_row.h"
#include "tests/support/qt_printers.h"

namespace hobong {
namespace {

// The case's name comes first in each brace list, because the NamedRow base is initialised before
// the fields declared here.
struct WonCase : test::NamedRow {
    std::optional<std::int64_t> value;
    QString expected;
};

class Won : public ::testing::TestWithParam<WonCase> {};

TEST_P(Won, FormatsWithCommasAndTheUnit) {
    EXPECT_EQ(won(GetParam().value), GetParam().expected);
}

// An absent value gives a dash, unlike zero, which is a real amount. -123 guards against a comma
// straight after the sign. The lowest 64-bit value has no positive counterpart, so a formatter
// that negates first would overflow on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Won,
    ::testing::Values(WonCase{"Absent", std::nullopt, "-"}, WonCase{"Zero", 0, "0원"},
                      WonCase{"ThreeDigits", 999, "999원"}, WonCase{"FourDigits", 1000, "1,000원"},
                      WonCase{"Millions", 1'500'000, "1,500,000원"},
                      WonCase{"Negative", -1234, "-1,234원"},
                      WonCase{"NegativeThreeDigits", -123, "-123원"},
                      WonCase{"Lowest", std::numeric_limits<std::int64_t>::min(),
                              "-9,223,372,036,854,775,808원"}),
    test::row_name);

// The number fields are the same for each employee, so name and job alone can decide the order;
// the id serves to recognise a record afterwards.
EmployeeRecord employee(std::int64_t id, const QString& name, const QString& job) {
    return EmployeeRecord{{name, job, 3, 2020, 3, 1}, id};
}

std::vector<std::int64_t> ids(const std::vector<EmployeeRecord>& employees) {
    std::vector<std::int64_t> result;
    for (const EmployeeRecord& e : employees) {
        result.push_back(e.id);
    }
    return result;
}

TEST(SortByJob, OrdersByJobTypeThenName) {
    const std::vector<EmployeeRecord> sorted = sort_by_job({
        employee(1, QStringLiteral("나"), QStringLiteral("기능직")),
        employee(2, QStringLiteral("다"), QStringLiteral("관장")),
        employee(3, QStringLiteral("가"), QStringLiteral("기능직")),
        employee(4, QStringLiteral("가"), QStringLiteral("사무국장")),
    });
    // Jobs follow the program's own order, not the alphabet: 사무국장 (4) precedes 기능직, though its
    // text sorts later. Within 기능직, 가 (3) precedes 나 (1).
    EXPECT_EQ(ids(sorted), (std::vector<std::int64_t>{2, 4, 3, 1}));
}

TEST(SortByJob, JobsNotListedComeLastOrderedByNameAlone) {
    const std::vector<EmployeeRecord> sorted = sort_by_job({
        employee(1, QStringLiteral("다"), QStringLiteral("가나")),
        employee(2, QStringLiteral("하"), QStringLiteral("기능직")),
        employee(3, QStringLiteral("가"), QStringLiteral("하하")),
        employee(4, QStringLiteral("나"), QStringLiteral("관장 ")),  // not the exact text
    });
    // The listed job leads although its name, 하, is the last of the four. The others follow as 가,
    // 나, 다; comparing their job texts would have put 가나 (1) ahead of them. The trailing blank
    // makes 관장 an unlisted job.
    EXPECT_EQ(ids(sorted), (std::vector<std::int64_t>{2, 3, 4, 1}));
}

TEST(SortByJob, EqualKeysKeepTheirOrder) {
    const std::vector<EmployeeRecord> sorted = sort_by_job({
        employee(5, QStringLiteral("가"), QStringLiteral("관리직")),
        employee(2, QStringLiteral("가"), QStringLiteral("관리직")),
        employee(9, QStringLiteral("가"), QStringLiteral("관리직")),
    });
    // The ids are neither rising nor falling, so a hidden tie-break by id would show up here.
    EXPECT_EQ(ids(sorted), (std::vector<std::int64_t>{5, 2, 9}));
}

TEST(SortByJob, ComparesNamesByCodePoint) {
    // U+FF5E (fullwidth tilde) is below U+1F600 as a code point, though its
    // UTF-16 unit is above the surrogate that starts U+1F600.
    const std::vector<EmployeeRecord> sorted = sort_by_job({
        employee(1, QString::fromUcs4(U"\U0001F600"), QStringLiteral("관장")),
        employee(2, QString::fromUcs4(U"\uFF5E"), QStringLiteral("관장")),
        employee(3, QStringLiteral("B"), QStringLiteral("관장")),
        employee(4, QStringLiteral("a"), QStringLiteral("관장")),
    });
    // B (U+0042) comes before a (U+0061), so case is not folded.
    EXPECT_EQ(ids(sorted), (std::vector<std::int64_t>{3, 4, 2, 1}));
}

// Names that share a beginning and then differ where surrogates, lone
// ones among them, meet other code units: the order must be that of their
// code points (a lone surrogate reads as U+FFFD), equal ones in their order.
TEST(SortByJob, OrdersNamesAsTheirCodePointsWhereverTheyDiffer) {
    // The bare 가 is a prefix of the others and sorts first. The expected ids are 6, 5, 7, 1, 2, 8,
    // 3, 9, 0, 4: entries 1, 2 and 8 all read as 가 plus U+FFFD, so they tie and keep their input
    // order, while entry 3 has a further x and follows them.
    const std::vector<QString> names = {
        QString::fromUcs4(U"가\U0001F600"),
        QStringLiteral("가\uFFFD"),
        QStringLiteral("가\xD83D"),
        QStringLiteral("가\xD83Dx"),
        QString::fromUcs4(U"가\U0001F601"),
        QStringLiteral("가\uE000"),
        QStringLiteral("가"),
        QStringLiteral("가\uFF5E"),
        QStringLiteral("가\xDE00"),
        QString::fromUcs4(U"가\U00010000z"),
    };
    std::vector<EmployeeRecord> employees;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The id is the index into names, so a failure message points at the names out of place.
        // One shared job leaves the name as the sole key.
        employees.push_back(employee(std::int64_t(i), names[i], QStringLiteral("관장")));
    }
    std::vector<EmployeeRecord> expected = employees;
    // A plain reference to compare against: it converts both names to code points at each
    // comparison. It must be a stable sort, or the tied names could come out in another order.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.name.toUcs4() < b.name.toUcs4();
    });
    EXPECT_EQ(ids(sort_by_job(employees)), ids(expected));
}

}  // namespace
}  // namespace hobong
