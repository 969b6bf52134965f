# Project-wide compile flags. Retail floating point is reproduced bit for bit,
# so nothing here may relax IEEE semantics (no -ffast-math, no contraction).
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(PLANKRUN_WERROR)
  add_compile_options(-Werror)
endif()
if(PLANKRUN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PLANKRUN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PLANKRUN_FUZZ needs clang (CXX=clang++)")
  endif()
  # Coverage for libFuzzer in every object; only the targets link its driver.
  # Any undefined behaviour ends the run as a finding.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
