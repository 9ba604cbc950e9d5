# Sources of one folder (not its subfolders), found anew when files are added.
function(vlx_glob_sources out folder)
  file(GLOB found CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Precompiled headers. The standard library's most-used headers, for every
# target; the core adds its most-included headers, the window library and the
# window tests the Qt classes most of their files use. Test executables share
# one precompiled header per kind (REUSE_FROM), since their flags match.
set(VLX_PCH_STD
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
    <filesystem> <functional> <limits> <map> <memory> <optional> <span>
    <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>)
set(VLX_PCH_CORE
    ${CMAKE_SOURCE_DIR}/model/Workspace.h ${CMAKE_SOURCE_DIR}/model/MapObj.h
    ${CMAKE_SOURCE_DIR}/platform/Format.h ${CMAKE_SOURCE_DIR}/platform/Codes.h
    ${CMAKE_SOURCE_DIR}/platform/Services.h ${CMAKE_SOURCE_DIR}/platform/Archive.h
    ${CMAKE_SOURCE_DIR}/output/OutputDevice.h
    ${CMAKE_SOURCE_DIR}/drawing/GraphicContainer.h)
set(VLX_PCH_QT
    <QApplication> <QWidget> <QDialog> <QString> <QLabel> <QLineEdit>
    <QPushButton> <QCheckBox> <QRadioButton> <QComboBox> <QGroupBox>
    <QListWidget> <QPlainTextEdit> <QHBoxLayout> <QVBoxLayout> <QGridLayout>
    <QKeyEvent> <QPainter> <QFont> <QAction> <QTimer>)
set(VLX_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# One test executable per folder, labelled with the folder's name.
function(vlx_add_test_folder folder)
  cmake_parse_arguments(T "GUI;NOSUPPORT;PCH_QT" "PCH_FROM;BATCH" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/${folder}/*.h)
  if(NOT test_sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  add_executable(test_${name} ${test_sources})
  # Test files are compiled without optimisation: nearly all of their compile
  # time went to optimising the expanded assertions, which run in no time;
  # the code under test keeps the build's level. Same sanitizers and warning
  # flags (those that need the optimiser see only the code under test).
  target_compile_options(test_${name} PRIVATE -O0)
  if(VLX_UNITY_TESTS)
    # Test files share the heavy GoogleTest headers and instantiate the same
    # templates: compiling them in batches keeps a cold build of every test
    # affordable. A folder's files go into as few batches of at most
    # VLX_TEST_BATCH_MAX files as they need, of even sizes (larger batches
    # cost less processor time, but more memory and a longer wait for the
    # last one); BATCH <n> gives a folder batches of n files instead.
    set(test_files ${test_sources})
    list(FILTER test_files INCLUDE REGEX "\\.cpp$")
    list(LENGTH test_files file_count)
    math(EXPR batch_count "(${file_count} + ${VLX_TEST_BATCH_MAX} - 1) / ${VLX_TEST_BATCH_MAX}")
    math(EXPR batch_size "(${file_count} + ${batch_count} - 1) / ${batch_count}")
    if(T_BATCH)
      set(batch_size ${T_BATCH})
    endif()
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    # A batch includes the test files, so GCC takes a fixture in a file's
    # anonymous namespace for one in a header and warns about each test.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Every test program keeps the user's own folder in a temporary folder of
  # its run (alone, so that the batches stay as they were).
  set(private_config ${CMAKE_SOURCE_DIR}/tests/common/PrivateConfigFolder.cpp)
  set_source_files_properties(${private_config} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(test_${name} PRIVATE ${private_config})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_LIBS})
  if(NOT T_NOSUPPORT)
    target_link_libraries(test_${name} PRIVATE vlx_testsupport)
  endif()
  target_link_libraries(test_${name} PRIVATE GTest::gtest GTest::gmock)
  if(NOT T_GUI)
    # Window tests bring their own main, which creates the application first.
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(test_${name} PRIVATE
      VLX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VLX_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  # The first test executable of a kind precompiles the headers, the others
  # reuse them (system headers only: a test file sees no project name it did
  # not include).
  if(T_PCH_FROM)
    target_precompile_headers(test_${name} REUSE_FROM ${T_PCH_FROM})
  elseif(T_PCH_QT)
    target_precompile_headers(test_${name} PRIVATE ${VLX_PCH_STD} ${VLX_PCH_GTEST} ${VLX_PCH_QT})
  else()
    target_precompile_headers(test_${name} PRIVATE ${VLX_PCH_STD} ${VLX_PCH_GTEST})
  endif()
  add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${folder} TIMEOUT 900)
  if(T_GUI)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

# The build-time tools' programs and libraries reuse the core's precompiled
# header, their tests the test files' one (and, as those, without
# optimisation).
function(vlx_tool_target target)
  target_precompile_headers(${target} REUSE_FROM vlx_core)
endfunction()

function(vlx_tool_test target)
  target_compile_options(${target} PRIVATE -O0)
  target_compile_definitions(${target} PRIVATE
      VLX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VLX_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(TARGET test_model)
    target_precompile_headers(${target} REUSE_FROM test_model)
  endif()
endfunction()
