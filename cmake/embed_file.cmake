# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kSymbol -P embed_file.cmake: the file's bytes as a
# C++ array in namespace kaleidra, with its size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "#include <cstddef>\n#include <cstdint>\nnamespace kaleidra {\n"
     "extern const std::uint8_t ${NAME}[];\nextern const std::size_t ${NAME}Size;\n"
     "const std::uint8_t ${NAME}[] = {\n${bytes}\n};\n"
     "const std::size_t ${NAME}Size = ${size};\n}\n")
