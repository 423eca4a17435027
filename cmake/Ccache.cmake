# Builds on two cores are the slow part; reuse objects between clean clones when ccache is installed.
# Paths below the source folder are hashed relative to the build folder, so every clone (and every
# build folder beside `build/`) shares the objects of the others. The sanitizer and fuzz builds carry
# debug information, whose working folder ccache would otherwise hash too, so no clone would reuse
# another's objects there.
find_program(OSTREL_CCACHE ccache)
if(OSTREL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(OSTREL_CCACHE_LAUNCHER "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "CCACHE_NOHASHDIR=1" "${OSTREL_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${OSTREL_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${OSTREL_CCACHE_LAUNCHER})
endif()
