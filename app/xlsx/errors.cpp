/*
 * Turns a Fault into a thrown ReadError: message_of picks the Korean sentence for the clerk, and
 * fail pairs it with the caller's technical detail, which is kept apart from that sentence.
 */
#include "app/xlsx/errors.h"

#include <utility>

namespace hobong::xlsx {

namespace {

// The switch has no default, so a compiler's warning about unhandled enumerators can point out a
// Fault added without its message.
const char* message_of(Fault fault) {
    switch (fault) {
        case Fault::FileMissing:
            return "파일을 찾을 수 없습니다.";
        case Fault::FileUnreadable:
            return "파일을 읽을 수 없습니다. 다른 프로그램에서 열려 있거나 읽기 권한이 없는지 "
                   "확인해 주세요.";
        case Fault::NotZip:
            return "엑셀 파일(.xlsx)로 열 수 없습니다.";
        case Fault::CompoundFile:
            return "암호가 걸린 파일이거나 예전 형식(.xls)의 파일이라 열 수 없습니다. 암호를 "
                   "풀거나 .xlsx 형식으로 다시 저장해 주세요.";
        case Fault::NotWorkbook:
            return "엑셀 통합문서가 들어 있지 않은 파일입니다.";
        case Fault::Corrupt:
            return "파일이 손상되어 읽을 수 없습니다.";
        case Fault::Encrypted:
            return "파일 안의 내용이 암호로 잠겨 있어 읽을 수 없습니다. 암호를 풀고 .xlsx "
                   "형식으로 다시 저장해 주세요.";
        case Fault::UnsupportedCompression:
            return "지원하지 않는 압축 방식으로 저장된 파일입니다. 엑셀에서 .xlsx 형식으로 다시 "
                   "저장해 주세요.";
        case Fault::TooLarge:
            return "파일의 내용이 너무 커서 읽을 수 없습니다.";
        case Fault::OutOfMemory:
            return "메모리가 부족하여 파일을 읽지 못했습니다. 다른 프로그램을 닫고 다시 시도해 "
                   "주세요.";
        case Fault::NoWorksheet:
            return "통합문서에 워크시트가 없습니다.";
        case Fault::NotWorksheet:
            return "워크시트가 아닌 시트는 읽을 수 없습니다.";
    }
    // Reached only by a value that is no enumerator; without it, such a value would run off the
    // function's end.
    return "파일을 읽을 수 없습니다.";
}

}  // namespace

void fail(Fault fault, std::string detail) {
    // The literals must be compiled as UTF-8, or the clerk sees garbled text.
    throw ReadError(QString::fromUtf8(message_of(fault)), std::move(detail));
}

}  // namespace hobong::xlsx
