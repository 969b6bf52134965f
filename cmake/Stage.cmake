# The build stages a runnable installation: <build>/stage holds the launcher,
# <build>/stage/Build the runner, the game process and the two libraries.
set(PLANKRUN_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(PLANKRUN_STAGE_BUILD_DIR ${PLANKRUN_STAGE_DIR}/Build)
file(MAKE_DIRECTORY ${PLANKRUN_STAGE_BUILD_DIR})

# plankrun_stage_program(<target>): place a program in stage/Build.
function(plankrun_stage_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PLANKRUN_STAGE_BUILD_DIR})
endfunction()

# plankrun_stage_launcher(<target>): place the launcher at the stage root.
function(plankrun_stage_launcher target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PLANKRUN_STAGE_DIR})
endfunction()

# plankrun_stage_library(<target>): a loadable module named "<target>.so"
# (no "lib" prefix) in stage/Build, beside the programs that load it.
function(plankrun_stage_library target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${PLANKRUN_STAGE_BUILD_DIR})
endfunction()
