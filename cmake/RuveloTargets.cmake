# Build helpers shared by every subsystem.
#
# A subsystem is one static library made of every source file in its folder
# (files are picked up by glob so that adding a unit needs no edit here).
# Links are explicit: a lower subsystem never names a higher one.

set(RUVELO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(RUVELO_SANITIZE)
  set(RUVELO_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${RUVELO_SAN_FLAGS})
  add_link_options(${RUVELO_SAN_FLAGS})
endif()

# The sanitiser builds need file and line in their reports, not full debug
# information: line tables compile faster and make far smaller executables to
# link. (The last -g option given wins over the build type's -g.)
if(RUVELO_SANITIZE OR RUVELO_TSAN)
  add_compile_options(-gline-tables-only)
endif()

# The ThreadSanitizer build of the test command: it builds only the target
# threads_tests (tests/CMakeLists.txt) and the libraries it needs.
if(RUVELO_TSAN)
  if(RUVELO_SANITIZE)
    message(FATAL_ERROR "RUVELO_TSAN and RUVELO_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=thread)
endif()

# Precompiled headers. Most of a translation unit's compile time goes into
# parsing the same Qt, standard-library and GoogleTest headers again, so each
# library and test executable precompiles the stable system headers its units
# use most. Only system headers: a header of our own that changes would rebuild
# every unit of the target. A widget-free library gets no Qt Widgets header.
option(RUVELO_PCH "Precompile the common system headers per target" ON)
set(RUVELO_PCH_CORE
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <map>
  <memory> <mutex> <optional> <span> <stdexcept> <string> <vector>
  <QByteArray> <QColor> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont>
  <QHash> <QImage> <QList> <QObject> <QPainter> <QPoint> <QRect> <QString>
  <QStringList> <QThread> <QTimer> <QVariant>)
set(RUVELO_PCH_WIDGETS
  <QAbstractItemView> <QApplication> <QComboBox> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPointer> <QStyle> <QVBoxLayout> <QWidget>)
set(RUVELO_PCH_TESTS <gtest/gtest.h>)

# ruvelo_use_pch(<target> [WIDGETS] [TESTS])
function(ruvelo_use_pch target)
  if(NOT RUVELO_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  set(headers ${RUVELO_PCH_CORE})
  if(ARG_WIDGETS)
    list(APPEND headers ${RUVELO_PCH_WIDGETS})
  endif()
  if(ARG_TESTS)
    list(APPEND headers ${RUVELO_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# A faster linker where one is installed: the test executables and benchmarks
# link every library with sanitizers, and the default linker spends minutes on it.
find_program(RUVELO_LLD ld.lld)
if(RUVELO_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_link_options(-fuse-ld=lld)
endif()

# ruvelo_add_subsystem(<name> [WIDGET_FREE] [DEPS <targets>...])
# WIDGET_FREE marks a folder the layer table of docs/architecture.md keeps
# free of widgets: it may not name Qt Widgets, controls or chartview among its
# links (its includes are held by the include check).
function(ruvelo_add_subsystem name)
  cmake_parse_arguments(ARG "WIDGET_FREE" "" "DEPS" ${ARGN})
  if(ARG_WIDGET_FREE)
    foreach(dep ${ARG_DEPS})
      if(dep MATCHES "^(Qt6::Widgets|ruvelo_controls|ruvelo_chartview)$")
        message(FATAL_ERROR "ruvelo_${name} is widget-free and may not link ${dep}")
      endif()
    endforeach()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(ruvelo_${name} STATIC ${srcs})
    target_include_directories(ruvelo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(ruvelo_${name} PRIVATE ${RUVELO_WARNINGS})
    target_link_libraries(ruvelo_${name} PUBLIC ${ARG_DEPS})
    if(ARG_WIDGET_FREE)
      ruvelo_use_pch(ruvelo_${name})
    else()
      ruvelo_use_pch(ruvelo_${name} WIDGETS)
    endif()
  else()
    # A subsystem whose units are not written yet still takes part in the links.
    add_library(ruvelo_${name} INTERFACE)
    target_include_directories(ruvelo_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ruvelo_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ruvelo_add_tests(<name> [DEPS <targets>...])
# One GoogleTest executable per subsystem from every *_test.cpp in tests/<name>/
# and its subfolders (tests/chart/indicators/... mirror src/), so no test file
# is left unbuilt. Headers shared by a folder's tests sit in tests/<name>/ and
# are found from every subfolder.
function(ruvelo_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  if(NOT srcs)
    return()
  endif()
  list(FILTER srcs EXCLUDE REGEX "_fuzz\\.cpp$")
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ruvelo_testmain ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name}_tests PRIVATE ${RUVELO_WARNINGS})
  ruvelo_use_pch(${name}_tests WIDGETS TESTS)
  target_compile_definitions(${name}_tests PRIVATE
    RUVELO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    RUVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Every *_fuzz.cpp beside the tests is a libFuzzer target over the same libraries.
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(fsrc ${fuzzers})
    get_filename_component(fname ${fsrc} NAME_WE)
    ruvelo_add_fuzzer(${fname} ${fsrc} DEPS ${ARG_DEPS})
  endforeach()
  ruvelo_add_test_shards(${name}_tests)
endfunction()

# ruvelo_add_test_shards(<target> [LABELS <labels>...])
# A test executable runs as RUVELO_TEST_SHARDS CTest tests, each one process
# running its share of the GoogleTest cases (GoogleTest's own sharding). A
# sanitised Qt program takes far longer to start than most cases take to
# run, so one process per case made the test run several times longer on a
# small machine. A failing shard's output names the failing cases; run one
# case alone with --gtest_filter.
set(RUVELO_TEST_SHARDS 4 CACHE STRING "CTest tests (processes) per test executable")
function(ruvelo_add_test_shards target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  math(EXPR last "${RUVELO_TEST_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${target}.shard${i} COMMAND ${target})
    set_tests_properties(${target}.shard${i} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${RUVELO_TEST_SHARDS};GTEST_SHARD_INDEX=${i}"
      TIMEOUT 1800)
    if(ARG_LABELS)
      set_tests_properties(${target}.shard${i} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()

# ruvelo_add_fuzzer(<name> <source> DEPS <targets>... RUNS <n>)
# A libFuzzer target, built and run a bounded number of times when the
# compiler is clang; elsewhere it is skipped. Its seed corpus is
# data/<name>_corpus beside it. Each run ends with libFuzzer's statistics, and
# the test command prints the coverage each target reached.
#
# The units under fuzz are compiled into the target itself with the fuzzer's
# coverage instrumentation, so libFuzzer sees the code it drives and not only
# the harness; their objects come before the libraries at the link, so the
# plain copies in the libraries are never pulled in. The rest stays plain.
# Only these few units are compiled twice: instrumented twins of whole
# libraries had cost a tenth of the test build. The units are the variable
# <name>_UNITS (paths under src/, set beside the tests) or else the .cpp of
# each of our headers the harness includes, leaving out a header with
# Q_OBJECT (its meta-object lives in the library's moc unit, which would then
# be linked twice).
function(ruvelo_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "RUNS" "DEPS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  set(units)
  if(DEFINED ${name}_UNITS)
    foreach(unit ${${name}_UNITS})
      list(APPEND units ${PROJECT_SOURCE_DIR}/src/${unit})
    endforeach()
  else()
    file(STRINGS ${source} includes REGEX "^#include \"[a-z]+/[A-Za-z0-9_]+\\.h\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\\.h\".*" "\\1" stem "${line}")
      set(header ${PROJECT_SOURCE_DIR}/src/${stem}.h)
      set(unit ${PROJECT_SOURCE_DIR}/src/${stem}.cpp)
      if(EXISTS ${unit})
        file(STRINGS ${header} qobject REGEX "Q_OBJECT")
        if(NOT qobject)
          list(APPEND units ${unit})
        endif()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${source} ${units})
  # moc runs for the library that owns these units, not again here.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # New inputs go to a scratch folder in the build tree (libFuzzer writes into
  # the first corpus folder); the seed corpus of the source tree is only read.
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/data/${name}_corpus)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}_scratch)
  file(MAKE_DIRECTORY ${scratch})
  set(args -runs=${ARG_RUNS} -seed=1 -max_total_time=120 -print_final_stats=1 ${scratch})
  if(EXISTS ${corpus})
    list(APPEND args ${corpus})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
