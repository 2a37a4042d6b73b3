// Cell texts as OOXML stores them: UTF-8 with characters that XML cannot
// carry (such as a carriage return) written as _xHHHH_.
#pragma once

#include <QString>
#include <string_view>

namespace hobong::xlsx {

// Decodes the UTF-8 text and every _xHHHH_ escape in it; _x005F_ stands for
// an underscore, so "_x005F_x000D_" reads as the literal "_x000D_".
QString decode_text(std::string_view utf8);

}  // namespace hobong::xlsx
