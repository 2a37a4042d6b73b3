#include "app/ui/startup_failure.h"

#include <QDir>
#include <optional>
#include <string>
#include <vector>

#include "app/store_error.h"

namespace hobong {

namespace {

// The store errors that one piece of advice answers.
struct Advice {
    std::vector<std::string> error_names;
    QString text;
};

const std::vector<Advice> ADVICE = {
    // The clerk's employees may be in the file: moving it away would make
    // the next start a first one (the sample data of a packaged program), so
    // the advice keeps it where it is, or beside a backup copy put in place.
    {{"SQLITE_NOTADB", "SQLITE_CORRUPT", "SQLITE_FORMAT", "SQLITE_SCHEMA", "SQLITE_MISMATCH",
      "SQLITE_ERROR"},
     QStringLiteral("이 파일은 이 프로그램의 데이터 파일이 아니거나 손상되었습니다. 직원과 "
                    "급여테이블 자료가 들어 있을 수 있으니 파일을 지우지 마세요. 백업해 둔 사본이 "
                    "있으면 이 파일의 이름을 바꾸어 같은 폴더에 보관하고, 사본을 위의 이름으로 "
                    "복사해 넣은 뒤 다시 시작하세요. 사본이 없으면 파일을 그대로 두고 전산 "
                    "담당자에게 알려 주세요. 파일을 옮기거나 지우고 시작하면 처음 상태의 새 데이터 "
                    "파일이 만들어집니다.")},
    // A seed that could not be copied: the first start could not put the
    // starting data in place.
    {{"SQLITE_CANTOPEN", "SQLITE_READONLY", "SQLITE_PERM", "SQLITE_AUTH", SEED_COPY_ERROR},
     QStringLiteral("이 폴더에 쓸 수 없어 데이터 파일을 만들거나 고칠 수 없습니다. 프로그램 폴더를 "
                    "쓸 수 있는 곳(예: 문서 폴더)으로 옮기거나, 파일과 폴더의 읽기 전용 설정을 "
                    "풀고 다시 시작하세요.")},
    {{"SQLITE_BUSY", "SQLITE_LOCKED"},
     QStringLiteral("다른 프로그램이 이 파일을 쓰고 있습니다. 이 프로그램의 다른 창이 열려 있으면 "
                    "그 창을 닫고, 잠시 뒤 다시 시작하세요.")},
    {{"SQLITE_FULL"},
     QStringLiteral("디스크에 빈 공간이 없어 데이터 파일을 쓸 수 없습니다. 필요 없는 파일을 지워 "
                    "공간을 만든 뒤 다시 시작하세요.")},
};

const QString TRY_AGAIN =
    QStringLiteral("다시 시작해 보고, 같은 일이 되풀이되면 전산 담당자에게 알려 주세요.");
// Built from TRY_AGAIN, so it must stay below it: these constants are initialised in the order
// they are defined.
const QString OTHER_STORE_FAILURE = QStringLiteral("데이터 파일을 열지 못했습니다. ") + TRY_AGAIN;

QString advice_for_current_exception() {
    try {
        // Rethrows the active exception to learn its type; with none active, a bare throw ends the
        // program.
        throw;
    } catch (const StoreError& error) {
        for (const Advice& advice : ADVICE) {
            for (const std::string& name : advice.error_names) {
                if (name == error.name()) {
                    return advice.text;
                }
            }
        }
        return OTHER_STORE_FAILURE;
    } catch (...) {
    }
    return TRY_AGAIN;
}

}  // namespace

QString startup_failure_text(const std::optional<QString>& data_file) {
    QString text = QStringLiteral("프로그램을 시작하지 못했습니다.\n");
    if (data_file) {
        text += QStringLiteral("데이터 파일: ") + QDir::toNativeSeparators(*data_file) +
                QLatin1Char('\n');
    }
    return text + QLatin1Char('\n') + advice_for_current_exception();
}

}  // namespace hobong
