# Writes OUT, a C++ source that defines the bytes of the file IN as NAME (an array of
# unsigned char) and their count as NAME_size, both with C linkage.
#
#   cmake -DIN=file -DOUT=source.cpp -DNAME=name -P embed_file.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(from "${IN}" NAME)
file(WRITE "${OUT}.new"
  "// ${from}, made by embed_file.cmake.\n#include <cstddef>\n\n"
  "extern \"C\" const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "extern \"C\" const std::size_t ${NAME}_size = ${size};\n")
file(RENAME "${OUT}.new" "${OUT}")
