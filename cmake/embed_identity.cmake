# cmake -DAPP_ID=<id> -DICON=<png> -DOUTPUT=<header> -P embed_identity.cmake: writes a header with
# the program's id and the icon's bytes.
file(READ ${ICON} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " array "${array}")
file(WRITE ${OUTPUT} "// Made at build time from the program's icon; not to be edited.
#pragma once
#include <cstddef>

namespace identity {

inline constexpr char kAppId[] = \"${APP_ID}\";
inline constexpr unsigned char kIcon[${size}] = {
    ${array}};

}  // namespace identity
")
