#include "app/xlsx/errors.h"

#include <QString>
#include <utility>

#include "app/xlsx/reader.h"

namespace hobong::xlsx {

namespace {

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
        case Fault::TooLarge:
            return "파일의 내용이 너무 커서 읽을 수 없습니다.";
        case Fault::NoWorksheet:
            return "통합문서에 워크시트가 없습니다.";
        case Fault::NotWorksheet:
            return "워크시트가 아닌 시트는 읽을 수 없습니다.";
    }
    return "파일을 읽을 수 없습니다.";
}

}  // namespace

Error error_of(Fault fault, std::string detail) {
    return Error(QString::fromUtf8(message_of(fault)), std::move(detail));
}

void fail(Fault fault, std::string detail) {
    throw error_of(fault, std::move(detail));
}

}  // namespace hobong::xlsx
