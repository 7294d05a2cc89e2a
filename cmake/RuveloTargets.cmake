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

# The sanitiser build runs the widget-free libraries (the calculations, the
# file formats, the data store) at -O1, the level the sanitisers' own
# documentation advises: every check stays, and the indicator passes and
# simulations that most of the test run's time goes into run about twice as
# fast as at -O0. The widget libraries and the test programs' own units stay
# at -O0, where compile time matters more: the test units are most of the
# build. The precompiled header of each kind is built at its users' level.
set(RUVELO_SAN_CORE_OPT "")
if(RUVELO_SANITIZE)
  set(RUVELO_SAN_CORE_OPT -O1)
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
# parsing the same Qt, standard-library and GoogleTest headers again, so the
# stable system headers our units use most are precompiled. Only system
# headers: a header of our own that changes would rebuild every unit.
#
# One header is precompiled per kind of target (widget-free library, widget
# library, test program) and shared by every target of that kind: it takes
# as long to build as a whole unit, and one per target had cost a tenth of the
# build. A precompiled header may only be used with the flags it was built
# with (language, sanitisers, position-independent code), which are the same
# across our targets; compile definitions may differ between the owner and
# its users.
option(RUVELO_PCH "Precompile the common system headers" ON)
set(RUVELO_PCH_CORE
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <map>
  <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <vector>
  <QByteArray> <QColor> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile>
  <QFileInfo> <QFont> <QHash> <QImage> <QList> <QObject> <QPainter> <QPoint>
  <QRect> <QString> <QStringList> <QThread> <QTimer> <QVariant>)
set(RUVELO_PCH_WIDGETS
  <QAbstractItemView> <QAction> <QApplication> <QComboBox> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPointer> <QPushButton> <QStyle>
  <QVBoxLayout> <QWidget>)
set(RUVELO_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)

# The target that builds the shared header of one kind: an empty library with
# the links that give the headers' include folders.
function(ruvelo_pch_owner kind)
  set(owner ruvelo_pch_${kind})
  if(TARGET ${owner})
    return()
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// Anchors the shared precompiled header.\n")
  endif()
  add_library(${owner} STATIC ${anchor})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  set(headers ${RUVELO_PCH_CORE})
  if(kind STREQUAL "core")
    target_link_libraries(${owner} PRIVATE Qt6::Gui)
  else()
    target_link_libraries(${owner} PRIVATE Qt6::Widgets)
    list(APPEND headers ${RUVELO_PCH_WIDGETS})
  endif()
  if(kind STREQUAL "tests")
    target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers ${RUVELO_PCH_TESTS})
  endif()
  target_precompile_headers(${owner} PRIVATE ${headers})
  if(kind STREQUAL "core")
    target_compile_options(${owner} PRIVATE ${RUVELO_SAN_CORE_OPT})
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${owner} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# ruvelo_use_pch(<target> [WIDGETS] [TESTS])
function(ruvelo_use_pch target)
  if(NOT RUVELO_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  if(ARG_TESTS)
    set(kind tests)
  elseif(ARG_WIDGETS)
    set(kind widgets)
  else()
    set(kind core)
  endif()
  ruvelo_pch_owner(${kind})
  target_precompile_headers(${target} REUSE_FROM ruvelo_pch_${kind})
endfunction()

# A faster linker where one is installed: the test executables and benchmarks
# link every library with sanitizers, and the default linker spends minutes on it.
find_program(RUVELO_LLD ld.lld)
if(RUVELO_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_link_options(-fuse-ld=lld)
endif()

# Each function of a release build in a section of its own, so that the
# program's link can lay the code that runs at start side by side
# (src/app/CMakeLists.txt): the pages of code a start touches are then few.
if(NOT RUVELO_SANITIZE AND NOT RUVELO_TSAN)
  add_compile_options(-ffunction-sections)
endif()

# Unity builds: each library compiles its units in batches, one compiler run
# per batch, so our own large headers (the chart's records, the settings) are
# parsed once per batch instead of once per unit; it roughly halves the
# library build. A unit's file-local names must therefore be unique within
# its library. RUVELO_UNITY=OFF compiles unit by unit (useful to check that
# each unit includes what it uses).
option(RUVELO_UNITY "Compile each library's units in batches" ON)
set(RUVELO_UNITY_BATCH 8 CACHE STRING "Units per batch of a unity build")

# ruvelo_add_subsystem(<name> [WIDGET_FREE] [DEPS <targets>...])
# WIDGET_FREE marks a folder the layer table of docs/architecture.md keeps
# free of widgets: it links Qt Gui and never Qt Widgets, neither itself nor
# through any library it stands on, so a widget used there fails the build.
# Its links are checked when they are named and once more at the end of the
# configure step (ruvelo_check_widget_free), which also sees links added
# after the call; a widget link refuses the configure step.
set_property(GLOBAL PROPERTY RUVELO_WIDGET_FREE_TARGETS "")

# The first widget library that Lib links, directly or through the libraries
# it stands on, into <out> (empty when none). Our own libraries count as
# widget libraries unless they are declared widget-free; imported libraries
# (Qt's and the system's) are followed through their interface links.
function(ruvelo_find_widget_link lib out)
  set(seen "")
  set(queue ${lib})
  set(found "")
  while(queue AND NOT found)
    list(POP_FRONT queue item)
    # Generator expressions around a link ($<LINK_ONLY:...>) name it all the same.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR item MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^Qt[56]?::(Widgets|PrintSupport|OpenGLWidgets|QuickWidgets|SvgWidgets)$")
      set(found ${item})
      break()
    endif()
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    if(item MATCHES "^ruvelo_" AND NOT item STREQUAL lib)
      get_target_property(free ${item} RUVELO_WIDGET_FREE)
      if(NOT free)
        set(found ${item})
        break()
      endif()
    endif()
    get_target_property(type ${item} TYPE)
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    endif()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(ruvelo_check_widget_free)
  get_property(libs GLOBAL PROPERTY RUVELO_WIDGET_FREE_TARGETS)
  foreach(lib ${libs})
    ruvelo_find_widget_link(${lib} found)
    if(found)
      message(FATAL_ERROR "${lib} is widget-free and may not link ${found} (directly or through a library it stands on)")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ruvelo_check_widget_free)

function(ruvelo_add_subsystem name)
  cmake_parse_arguments(ARG "WIDGET_FREE" "" "DEPS" ${ARGN})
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
    set_target_properties(ruvelo_${name} PROPERTIES
      UNITY_BUILD ${RUVELO_UNITY} UNITY_BUILD_BATCH_SIZE ${RUVELO_UNITY_BATCH})
    if(ARG_WIDGET_FREE)
      target_compile_options(ruvelo_${name} PRIVATE ${RUVELO_SAN_CORE_OPT})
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
  if(ARG_WIDGET_FREE)
    set_target_properties(ruvelo_${name} PROPERTIES RUVELO_WIDGET_FREE ON)
    set_property(GLOBAL APPEND PROPERTY RUVELO_WIDGET_FREE_TARGETS ruvelo_${name})
    # Named links are checked at once, so the message points at this call.
    ruvelo_find_widget_link(ruvelo_${name} found)
    if(found)
      message(FATAL_ERROR "ruvelo_${name} is widget-free and may not link ${found} (directly or through a library it stands on)")
    endif()
  endif()
  set(headers ${srcs})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  ruvelo_add_header_check(${name} ${headers})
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
    file(STRINGS ${source} includes REGEX "^#include \"[a-z]+(/[a-z]+)*/[A-Za-z0-9_]+\\.h\"")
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
  # In a unity build the library's batch object holding a unit under fuzz
  # holds its neighbours too, and pulling it for them would define the unit
  # twice: the units under fuzz stay objects of their own in their library.
  foreach(unit ${units})
    string(REGEX REPLACE "^(${PROJECT_SOURCE_DIR}/src/[^/]+)/.*" "\\1" libdir "${unit}")
    set_source_files_properties(${unit} DIRECTORY ${libdir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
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
