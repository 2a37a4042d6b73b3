// make_seed SQL_FILE OUT_DB: builds the seed store that a packaged build
// carries. The store's own code creates the tables, then the SQL adds the data.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/db.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "make_seed: %s\n", message.c_str());
    return 1;
}

std::string read_sql(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    return file.readAll().toStdString();
}

// Runs the whole SQL text in one transaction: a failing statement leaves the
// new store with its empty tables only.
void run_sql(const QString& db_path, const std::string& sql) {
    SQLite::Database db(db_path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    db.exec(sql);
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the arguments as the system gives them (wide characters on
    // Windows): a build folder's name survives whatever the code page.
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        return fail("usage: make_seed SQL_FILE OUT_DB");
    }
    const QString& sql_path = arguments[1];
    const QString& db_path = arguments[2];
    // A seed is built from nothing; adding the sample rows to an existing
    // store would mix the two.
    if (QFileInfo(db_path).exists()) {
        return fail(db_path.toStdString() + " exists already; remove it first");
    }
    try {
        const std::string sql = read_sql(sql_path);
        hobong::Database(db_path).close();
        run_sql(db_path, sql);
    } catch (const hobong::StoreError& e) {
        return fail(e.name() + ": " + e.what());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
