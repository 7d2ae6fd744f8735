# BRINDLE_SANITIZE: address and undefined-behaviour sanitizers over the whole build, a report
# ending the program. BRINDLE_FUZZ (clang only) adds libFuzzer's coverage instrumentation and the
# fuzz targets; it implies the sanitizers.
option(BRINDLE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(BRINDLE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(BRINDLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRINDLE_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(BRINDLE_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(BRINDLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
