// Which damage the check at opening finds: single bits flipped at random
// inside the pages of a store of a real size (the full salary table and 40
// employees), each flip in a fresh copy. A flip whose store still reads but
// answers differently (a salary looked up or listed, an employee, the
// workbook's name) is silent damage; of those, how many SQLite's quick check
// and its integrity check (which the store runs) find.
//
//   bench_store_damage [FLIPS [SEED]]     300 flips, seed 1 by default
#include <SQLiteCpp/SQLiteCpp.h>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <string>

#include "app/db.h"
#include "bench/bench_store.h"

namespace hobong::bench {
namespace {

constexpr int EMPLOYEES = 40;
constexpr qint64 PAGE_BYTES = 4096;

// Everything the program reads: each salary by its job and step (through
// the index), every table listed in full, and the result of each check.
struct Reading {
    std::string answers;  // empty when a read failed
    bool quick_ok = false;
    bool integrity_ok = false;
};

std::string listing(SQLite::Database& db, const char* query) {
    SQLite::Statement rows(db, query);
    std::string text;
    while (rows.executeStep()) {
        for (int column = 0; column < rows.getColumnCount(); ++column) {
            text += rows.getColumn(column).getString() + '\t';
        }
        text += '\n';
    }
    return text;
}

bool check_ok(SQLite::Database& db, const char* pragma) {
    try {
        return db.execAndGet(pragma).getString() == "ok";
    } catch (const SQLite::Exception&) {
        return false;
    }
}

Reading read_store(const QString& path, const SalaryData& table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    Reading reading;
    try {
        SQLite::Statement lookup(db, "SELECT salary FROM salary WHERE job = ? AND step = ?");
        for (const auto& [key, salary] : table) {
            lookup.bind(1, key.first.toStdString());
            lookup.bind(2, key.second);
            reading.answers += lookup.executeStep() ? lookup.getColumn(0).getString() : "-";
            reading.answers += '\n';
            lookup.reset();
        }
        reading.answers += listing(db, "SELECT * FROM salary ORDER BY job, step");
        reading.answers += listing(db, "SELECT * FROM employee ORDER BY name, id");
        reading.answers += listing(db, "SELECT * FROM salary_file");
    } catch (const SQLite::Exception&) {
        reading.answers.clear();
    }
    reading.quick_ok = check_ok(db, "PRAGMA quick_check");
    reading.integrity_ok = check_ok(db, "PRAGMA integrity_check");
    return reading;
}

int run(int flips, unsigned seed) {
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("original.db"));
    const QString copy = folder.filePath(QStringLiteral("damaged.db"));
    if (!write_bench_store(original, EMPLOYEES)) {
        return 1;
    }
    const SalaryData table = full_salary_table();
    const Reading sound = read_store(original, table);
    const qint64 size = QFile(original).size();

    std::mt19937 random(seed);
    // Past the first page, which holds the file's header and the schema.
    std::uniform_int_distribution<qint64> offset_in_file(PAGE_BYTES, size - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    int failed_reads = 0, unchanged = 0, silent = 0, quick_found = 0, integrity_found = 0;
    for (int flip = 0; flip < flips; ++flip) {
        QFile::remove(copy);
        QFile::copy(original, copy);
        QFile file(copy);
        file.open(QIODevice::ReadWrite);
        const qint64 offset = offset_in_file(random);
        file.seek(offset);
        QByteArray byte = file.read(1);
        byte[0] = char(byte[0] ^ (1 << bit(random)));
        file.seek(offset);
        file.write(byte);
        file.close();

        const Reading damaged = read_store(copy, table);
        if (damaged.answers.empty()) {
            ++failed_reads;
        } else if (damaged.answers == sound.answers) {
            ++unchanged;
        } else {
            ++silent;
            quick_found += !damaged.quick_ok;
            integrity_found += !damaged.integrity_ok;
        }
    }
    std::printf(
        "%d flips in a store of %lld bytes (seed %u): %d failed a read, %d changed no answer, "
        "%d changed answers silently; of these, the quick check found %d, the integrity check "
        "%d\n",
        flips, static_cast<long long>(size), seed, failed_reads, unchanged, silent, quick_found,
        integrity_found);
    return 0;
}

}  // namespace
}  // namespace hobong::bench

int main(int argc, char** argv) {
    const int flips = argc > 1 ? std::stoi(argv[1]) : 300;
    const unsigned seed = argc > 2 ? unsigned(std::stoul(argv[2])) : 1;
    return hobong::bench::run(flips, seed);
}
