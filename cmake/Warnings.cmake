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
