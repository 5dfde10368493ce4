# Flags every target of the project is built with, through the interface target
# piechart_options. -ffp-contract=off: a fused multiply-add rounds once where the
# drawing code rounds twice, and a single changed rounding can move a truncated pixel.
add_library(piechart_options INTERFACE)
target_compile_features(piechart_options INTERFACE cxx_std_20)
target_compile_options(piechart_options INTERFACE
  -Wall -Wextra -Wpedantic -Wimplicit-fallthrough -Wmissing-declarations
  -ffp-contract=off -fno-fast-math)
if(PIECHART_WERROR)
  target_compile_options(piechart_options INTERFACE -Werror)
endif()
if(PIECHART_SANITIZE)
  target_compile_options(piechart_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(piechart_options INTERFACE -fsanitize=address,undefined)
endif()
