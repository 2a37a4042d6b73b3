// What lies below a folder, to check that an operation left every file as
// it was, or left nothing.
#pragma once

#include <QString>
#include <map>
#include <string>

namespace hobong::test {

// Every file and folder below root (hidden ones too), by its path relative
// to root: "(folder)" for a folder; a file's bytes when they are short,
// else its size and digest.
std::map<QString, std::string> file_tree(const QString& root);

}  // namespace hobong::test
