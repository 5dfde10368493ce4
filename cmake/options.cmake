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

# Hardening, as Debian builds its packages: checked string and memory functions where the
# compiler optimises (_FORTIFY_SOURCE needs it), a guard on stacks that hold arrays, and
# relocations resolved at start and then made read-only. The sanitizers bring checks of
# their own and do not mix with fortified functions; WebAssembly has neither stack guard
# nor relocations of this kind.
if(NOT PIECHART_SANITIZE AND NOT EMSCRIPTEN)
  target_compile_options(piechart_options INTERFACE -fstack-protector-strong
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  target_link_options(piechart_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

# The page's program is downloaded on every visit: optimised for size across its whole
# link. The C++ code keeps -ffp-contract=off through the link, and WebAssembly has no
# fused multiply-add to contract into anyway.
if(EMSCRIPTEN AND CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  target_compile_options(piechart_options INTERFACE -Oz -flto)
  target_link_options(piechart_options INTERFACE -Oz -flto)
endif()
